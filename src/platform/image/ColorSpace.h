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

    bool isUntagged() const { return m_iccProfile.isEmpty(); }
    const QByteArray& iccProfile() const { return m_iccProfile; }

    // The Qt colour space for display; invalid when untagged or when Qt cannot parse the profile.
    QColorSpace toQColorSpace() const;

    friend bool operator==(const ColorSpace&, const ColorSpace&) = default;

private:
    explicit ColorSpace(QByteArray iccProfile) : m_iccProfile(std::move(iccProfile)) {}

    QByteArray m_iccProfile; // implicitly shared, so copies are cheap
};
