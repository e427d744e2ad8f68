// Reading pictures with OpenImageIO (camera raw through its LibRaw reader) and their metadata
// with Exiv2. Camera raw files are turned upright by LibRaw itself, so their orientation is
// reported but not applied a second time here.
#include "platform/image/ImageSource.h"

#include "platform/image/ImageProperties.h"
#include "platform/image/PictureBuffers.h"
#include "platform/image/UniformType.h"

#include <OpenImageIO/imageio.h>

#include <QColorSpace>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <memory>
#include <stdexcept>

namespace {

// Readers OpenImageIO has that do not read still pictures.
const std::array nonPictureReaders = {"ffmpeg", "null", "term", "openvdb"};

// LibRaw's flip codes 0-7 as EXIF orientations.
constexpr std::array<int, 8> orientationOfRawFlip{1, 2, 4, 3, 5, 8, 6, 7};

bool isPictureReader(const std::string& format)
{
    for (const char* reader : nonPictureReaders)
        if (format == reader)
            return false;
    return true;
}

// Whether the problems a reader reported while decoding mean the picture is damaged. JPEG
// decoding only warns, and most of its warnings (stray bytes between markers, common in camera
// files) leave a good picture; but a truncated file is filled with grey and only warned about,
// and must fail. Every other reader reports only real failures.
bool isDamaged(const std::string& readerFormat, const std::string& problems)
{
    if (problems.empty())
        return false;
    return readerFormat != "jpeg" || problems.find("Premature end") != std::string::npos;
}

bool isValidOrientation(int orientation)
{
    return orientation >= 1 && orientation <= 8;
}

OIIO::ImageSpec readerConfig(bool halfSize)
{
    OIIO::ImageSpec config;
    if (halfSize)
        config.attribute("raw:half_size", 1);
    return config;
}

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

QString notAPictureMessage(const QString& path, const std::string& detail)
{
    QString message = QStringLiteral("The file “%1” could not be opened because it is not a "
                                     "picture in a format that can be read.")
                          .arg(fileName(path));
    if (!detail.empty())
        message += QStringLiteral(" (%1)").arg(QString::fromStdString(detail).trimmed());
    return message;
}

QString damagedMessage(const QString& path, const std::string& detail)
{
    return QStringLiteral("The picture in “%1” could not be read; the file may be damaged or "
                          "incomplete. (%2)")
        .arg(fileName(path), QString::fromStdString(detail).trimmed());
}

std::unique_ptr<OIIO::ImageInput> openReader(const QString& path, const OIIO::ImageSpec& config,
                                             QString& error)
{
    const std::string name = QFile::encodeName(path).toStdString();
    auto input = OIIO::ImageInput::open(name, &config);
    if (!input) {
        error = notAPictureMessage(path, OIIO::geterror());
        return nullptr;
    }
    if (!isPictureReader(input->format_name())) {
        error = notAPictureMessage(path, {});
        return nullptr;
    }
    const OIIO::ImageSpec& spec = input->spec();
    if (spec.width <= 0 || spec.height <= 0 || spec.nchannels <= 0) {
        error = notAPictureMessage(path, "no pixels");
        return nullptr;
    }
    return input;
}

double dotsPerInch(float resolution, const std::string& unit)
{
    if (unit == "in" || unit == "inch")
        return resolution;
    if (unit == "cm")
        return resolution * 2.54;
    if (unit == "m")
        return resolution * 0.0254;
    return 0;
}

ColorSpace colorSpaceOf(const OIIO::ImageSpec& spec)
{
    const OIIO::ParamValue* icc = spec.find_attribute("ICCProfile");
    if (!icc || icc->type().basetype != OIIO::TypeDesc::UINT8)
        return {};
    const auto* bytes = static_cast<const char*>(icc->data());
    return ColorSpace::fromIccProfile(QByteArray(bytes, qsizetype(icc->type().size())));
}

// The facts about the picture that the top level of the properties holds.
void addPictureFacts(const OIIO::ImageSpec& spec, const ColorSpace& colorSpace,
                     QVariantMap& properties)
{
    properties.insert(ImageProperties::pixelWidthKey, spec.width);
    properties.insert(ImageProperties::pixelHeightKey, spec.height);
    const int bitsPerSample =
        spec.get_int_attribute("oiio:BitsPerSample", int(spec.format.size() * 8));
    properties.insert(ImageProperties::depthKey, bitsPerSample);
    if (spec.format.is_floating_point())
        properties.insert(ImageProperties::isFloatKey, true);
    properties.insert(ImageProperties::hasAlphaKey, spec.alpha_channel >= 0);
    properties.insert(ImageProperties::colorModelKey,
                      spec.nchannels < 3 ? QStringLiteral("Gray") : QStringLiteral("RGB"));
    const std::string unit = spec.get_string_attribute("ResolutionUnit");
    const double dpiWidth = dotsPerInch(spec.get_float_attribute("XResolution"), unit);
    const double dpiHeight = dotsPerInch(spec.get_float_attribute("YResolution"), unit);
    if (dpiWidth > 0 && dpiHeight > 0) {
        properties.insert(ImageProperties::dpiWidthKey, dpiWidth);
        properties.insert(ImageProperties::dpiHeightKey, dpiHeight);
    }
    const QString profileName = colorSpace.toQColorSpace().description();
    if (!profileName.isEmpty())
        properties.insert(ImageProperties::profileNameKey, profileName);
}

} // namespace

ImageSource::ImageSource(QString path) : m_path(std::move(path))
{
    const QFileInfo info(m_path);
    if (!info.exists())
        m_error = QStringLiteral("The file “%1” does not exist.").arg(info.fileName());
    else if (info.isDir())
        m_error = QStringLiteral("“%1” is a folder, not a picture file.").arg(info.fileName());
    else
        readHeader();
}

void ImageSource::readHeader()
{
    const auto input = openReader(m_path, readerConfig(false), m_error);
    if (!input)
        return;
    const OIIO::ImageSpec& spec = input->spec();
    const bool isRaw = input->format_name() == std::string("raw");
    m_typeIdentifier = UniformType::forReaderFormat(QString::fromLatin1(input->format_name()),
                                                    QFileInfo(m_path).suffix());
    m_bitsPerComponent = PictureBuffers::depthForSampleType(spec.format);
    m_colorSpace = colorSpaceOf(spec);

    QString metadataError; // metadata that cannot be read does not stop the picture
    m_properties = ImageProperties::readFromFile(m_path, &metadataError);
    addPictureFacts(spec, m_colorSpace, m_properties);

    if (isRaw) {
        m_orientation = orientationOfRawFlip[spec.get_int_attribute("raw:flip", 0) & 7];
        m_readerTurnsPicture = true;
    } else {
        const int fromReader = spec.get_int_attribute("Orientation", 0);
        const int fromMetadata = m_properties.value(ImageProperties::orientationKey).toInt();
        m_orientation = isValidOrientation(fromReader)     ? fromReader
                        : isValidOrientation(fromMetadata) ? fromMetadata
                                                           : 1;
    }
    if (m_orientation != 1 || m_properties.contains(ImageProperties::orientationKey))
        m_properties.insert(ImageProperties::orientationKey, m_orientation);
    m_uprightSize = QSize(spec.width, spec.height);
    if (m_orientation > 4 && !m_readerTurnsPicture)
        m_uprightSize.transpose();
}

Picture ImageSource::createImage(QString* errorString) const
{
    return decode(0, errorString);
}

Picture ImageSource::createThumbnail(int maxPixelSize, QString* errorString) const
{
    return decode(std::max(1, maxPixelSize), errorString);
}

Picture ImageSource::decode(int maxPixelSize, QString* errorString) const
{
    QString error = m_error;
    Picture picture;
    if (error.isEmpty()) {
        try {
            picture = decodePixels(maxPixelSize, error);
        } catch (const std::exception& failure) {
            error = damagedMessage(m_path, failure.what());
        }
    }
    if (errorString)
        *errorString = error;
    return picture;
}

Picture ImageSource::decodePixels(int maxPixelSize, QString& error) const
{
    // A thumbnail of a camera raw file needs no more than LibRaw's half-size decoding.
    const auto input = openReader(m_path, readerConfig(maxPixelSize > 0), error);
    if (!input)
        return {};
    OIIO::ImageSpec spec = input->spec();
    spec.set_format(PictureBuffers::componentType(m_bitsPerComponent));
    OIIO::ImageBuf stored(spec);
    const bool complete =
        input->read_image(0, 0, 0, spec.nchannels, spec.format, stored.localpixels());
    const std::string problems = input->geterror();
    if (!complete || isDamaged(input->format_name(), problems)) {
        error = damagedMessage(m_path, problems);
        return {};
    }
    OIIO::ImageBuf rgba = PictureBuffers::toRgba(stored);
    rgba = PictureBuffers::upright(rgba, m_readerTurnsPicture ? 1 : m_orientation);
    if (maxPixelSize > 0)
        rgba = PictureBuffers::fittedInto(rgba, maxPixelSize);
    return PictureBuffers::toPicture(rgba, m_bitsPerComponent, m_colorSpace);
}
