// Reading and writing the image properties dictionary through Exiv2.
#include "platform/image/ImageProperties.h"

#include "platform/image/ExifConversion.h"
#include "platform/image/IptcConversion.h"
#include "platform/image/UniformType.h"

#include <exiv2/exiv2.hpp>

#include <QFile>

#include <mutex>

namespace ImageProperties {
namespace {

// Exiv2's XMP parser must be set up once before threads use it; its warnings would only clutter
// the program's output, since every failure that matters comes back as an exception.
void prepareExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::XmpParser::initialize();
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    });
}

Exiv2::Image::AutoPtr openImage(const QString& path)
{
    prepareExiv2();
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    return image;
}

QString messageOf(const Exiv2::AnyError& error)
{
    return QString::fromStdString(error.what());
}

} // namespace

QVariantMap readFromFile(const QString& path, QString* errorString)
{
    QVariantMap properties;
    try {
        const Exiv2::Image::AutoPtr image = openImage(path);
        ExifConversion::read(image->exifData(), properties);
        IptcConversion::read(image->iptcData(), properties);
    } catch (const Exiv2::AnyError& error) {
        // A type Exiv2 does not know simply has no metadata for us.
        if (error.code() != Exiv2::kerFileContainsUnknownImageType && errorString)
            *errorString = messageOf(error);
    } catch (const std::exception& error) {
        // Damaged metadata can also surface as a standard exception from the library.
        if (errorString)
            *errorString = QString::fromStdString(error.what());
    }
    return properties;
}

bool writeToFile(const QString& path, const QVariantMap& properties, QSize pixelSize,
                 const QByteArray& iccProfile, QString* errorString)
{
    try {
        const Exiv2::Image::AutoPtr image = openImage(path);
        Exiv2::ExifData exif = image->exifData();
        ExifConversion::write(properties, pixelSize, exif);
        image->setExifData(exif);
        Exiv2::IptcData iptc = image->iptcData();
        IptcConversion::write(properties, iptc);
        image->setIptcData(iptc);
        if (!image->iccProfileDefined() && !iccProfile.isEmpty()) {
            Exiv2::DataBuf profile(reinterpret_cast<const Exiv2::byte*>(iccProfile.constData()),
                                   long(iccProfile.size()));
            image->setIccProfile(profile);
        }
        image->writeMetadata();
        return true;
    } catch (const Exiv2::AnyError& error) {
        if (errorString)
            *errorString = messageOf(error);
        return false;
    } catch (const std::exception& error) {
        if (errorString)
            *errorString = QString::fromStdString(error.what());
        return false;
    }
}

bool typeHoldsMetadata(const QString& typeIdentifier)
{
    return typeIdentifier == UniformType::jpeg || typeIdentifier == UniformType::png ||
           typeIdentifier == UniformType::tiff || typeIdentifier == UniformType::jpeg2000;
}

} // namespace ImageProperties
