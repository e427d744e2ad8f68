// The colour-space tag a picture carries: the ICC profile of the file it came from, kept so that
// saving writes it back. No colour management happens here; an untagged picture is plain RGB.
#pragma once

#include <QByteArray>
#include <QColorSpace>

class ColorSpace {
public:
    // Untagged: device RGB, treated as sRGB on display.
    ColorSpace() = default;

    static ColorSpace fromIccProfile(QByteArray iccProfile);
    static ColorSpace fromQColorSpace(const QColorSpace& colorSpace);

    bool isUntagged() const { return iccProfile_.isEmpty(); }
    const QByteArray& iccProfile() const { return iccProfile_; }

    // The Qt colour space for display; invalid when untagged or when Qt cannot parse the profile.
    QColorSpace toQColorSpace() const;

    friend bool operator==(const ColorSpace&, const ColorSpace&) = default;

private:
    explicit ColorSpace(QByteArray iccProfile) : iccProfile_(std::move(iccProfile)) {}

    QByteArray iccProfile_; // implicitly shared, so copies are cheap
};
