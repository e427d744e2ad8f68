#pragma once
// Real devices for tests, made of the libraries' own stand-ins: a memory card is a folder served
// by the camera library's "Directory Browse" camera on port "disk:<folder>", and scanners are the
// scanner library's "test" backend, configured from a private folder.
#include "platform/devices/CameraDeviceInfo.h"
#include "support/TestData.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

namespace devicetest {

// The test scanner's picture: colour, 50 dpi over 80 x 100 mm (157 x 196 pixels), sent in small
// slow reads so that a scan lasts long enough to be cancelled midway.
constexpr int kScanWidth = 157;
constexpr int kScanHeight = 196;

// Points the scanner library at a private configuration with only the "test" backend. The library
// reads it once per process, so every test of a process shares this one configuration; call it
// before the first scanner call.
inline void useTestScanners()
{
    static QTemporaryDir* folder = [] {
        auto* dir = new QTemporaryDir; // kept for the life of the process, like the library's state
        QFile dll(dir->filePath(QStringLiteral("dll.conf")));
        dll.open(QIODevice::WriteOnly);
        dll.write("test\n");
        QFile test(dir->filePath(QStringLiteral("test.conf")));
        test.open(QIODevice::WriteOnly);
        test.write(
            "number_of_devices 2\nmode Color\ndepth 8\nhand-scanner false\nthree-pass false\n"
            "three-pass-order RGB\nresolution_min 1.0\nresolution_max 1200.0\nresolution_quant "
            "1.0\n"
            "resolution 50.0\ntest-picture \"Color pattern\"\ninvert-endianess false\n"
            "read-limit true\nread-limit-size 4096\nread-delay true\nread-delay-duration 2000\n"
            "read-status-code \"Default\"\nfuzzy-parameters false\nppl-loss 0\nnon-blocking false\n"
            "select-fd false\nenable-test-options false\ngeometry_min 0.0\ngeometry_max 200.0\n"
            "geometry_quant 1.0\ntl_x 0.0\ntl_y 0.0\nbr_x 80.0\nbr_y 100.0\n");
        return dir;
    }();
    qputenv("SANE_CONFIG_DIR", folder->path().toUtf8());
}

// A memory card in a scratch folder, with a DCIM folder as cameras write it.
class MemoryCard {
public:
    MemoryCard() { QDir(root()).mkpath(QStringLiteral("DCIM/100TEST")); }

    QString root() const { return QString::fromStdString(dir_.path().string()); }
    // The camera folder of the photos, as the camera library names it.
    static QString photoFolder() { return QStringLiteral("/DCIM/100TEST"); }
    CameraDeviceInfo device() const
    {
        return {QStringLiteral("Directory Browse"), QStringLiteral("disk:") + root()};
    }

    // A JPEG photo made now: a colour gradient of the given size.
    QString addPhoto(const QString& name, int width = 64, int height = 48) const
    {
        QImage photo(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                photo.setPixelColor(x, y, QColor(x * 255 / width, y * 255 / height, 128));
        const QString path = filePath(name);
        photo.save(path, "JPEG", 90);
        return path;
    }
    // Any other file (the camera library lists sounds and films beside photos).
    QString addFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    QString filePath(const QString& name) const
    {
        return root() + photoFolder() + QLatin1Char('/') + name;
    }

private:
    testsupport::ScratchDir dir_;
};

} // namespace devicetest
