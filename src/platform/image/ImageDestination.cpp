// Writing pictures with OpenImageIO and their metadata with Exiv2, through a temporary file in
// the target's folder that replaces the target only once it is complete and readable.
#include "platform/image/ImageDestination.h"

#include "platform/image/ImageProperties.h"
#include "platform/image/PictureBuffers.h"
#include "platform/image/UniformType.h"

#include <OpenImageIO/imagebufalgo.h>
#include <OpenImageIO/imageio.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// The JPEG 2000 encoder splits a picture into six resolution levels and writes no usable file
// for a side shorter than 2^5 pixels.
constexpr int smallestJpeg2000Side = 32;

// What is written, resolved from the type, the picture and the properties.
struct WriteOptions {
    int bitsPerComponent = 8;
    bool withAlpha = true;
    std::string compression; // the writer's "Compression" attribute, empty for its default
};

int requestedDepth(const QVariantMap& properties)
{
    return properties.value(ImageProperties::depthKey).toInt();
}

// The depth a type is written at: the request when the type allows it, else the picture's own
// depth within what the type allows.
int depthForType(const QString& type, int requested, int pictureDepth)
{
    const int wanted =
        requested == 8 || requested == 16 || requested == 32 ? requested : pictureDepth;
    if (type == UniformType::jpeg || type == UniformType::bmp)
        return 8;
    if (type == UniformType::openExr)
        return 32;
    if (type == UniformType::tiff)
        return wanted;
    return wanted >= 16 ? 16 : 8; // PNG, JPEG 2000
}

std::string tiffCompression(const QVariantMap& properties)
{
    const QVariant code =
        properties.value(ImageProperties::tiffGroup).toMap().value(ImageProperties::compressionKey);
    if (!code.isValid())
        return "none";
    switch (code.toInt()) {
    case ImageProperties::compressionNone:
        return "none";
    case ImageProperties::compressionPackBits:
        return "packbits";
    case ImageProperties::compressionDeflate:
    case 32946: // the older code for deflate
        return "zip";
    default:
        return "lzw";
    }
}

std::string jpegCompression(const QVariantMap& properties)
{
    constexpr double defaultQuality = 0.85;
    bool ok = false;
    double quality = properties.value(ImageProperties::lossyCompressionQualityKey).toDouble(&ok);
    if (!ok)
        quality = defaultQuality;
    const int percent = std::clamp(int(quality * 100 + 0.5), 1, 100);
    return "jpeg:" + std::to_string(percent);
}

bool isOpaque(const Picture& picture)
{
    const OIIO::ImageBuf pixels = PictureBuffers::wrap(picture);
    const auto stats = OIIO::ImageBufAlgo::computePixelStats(pixels);
    return stats.min.size() == 4 && stats.min[3] >= 1.0f;
}

WriteOptions optionsFor(const QString& type, const Picture& picture, const QVariantMap& properties)
{
    WriteOptions options;
    options.bitsPerComponent =
        depthForType(type, requestedDepth(properties), picture.bitsPerComponent());
    options.withAlpha = type != UniformType::jpeg && !isOpaque(picture);
    if (type == UniformType::tiff)
        options.compression = tiffCompression(properties);
    else if (type == UniformType::jpeg)
        options.compression = jpegCompression(properties);
    return options;
}

OIIO::ImageSpec outputSpec(const OIIO::ImageBuf& pixels, const WriteOptions& options,
                           const ColorSpace& colorSpace, const QVariantMap& properties)
{
    OIIO::ImageSpec spec = pixels.spec();
    spec.set_format(PictureBuffers::componentType(options.bitsPerComponent));
    if (!options.compression.empty())
        spec.attribute("Compression", options.compression);
    bool hasDpi = false;
    const float dpiWidth = properties.value(ImageProperties::dpiWidthKey).toFloat(&hasDpi);
    const float dpiHeight = properties.value(ImageProperties::dpiHeightKey).toFloat();
    if (hasDpi && dpiWidth > 0 && dpiHeight > 0) {
        spec.attribute("XResolution", dpiWidth);
        spec.attribute("YResolution", dpiHeight);
        spec.attribute("ResolutionUnit", "in");
    }
    const QByteArray& icc = colorSpace.iccProfile();
    if (!icc.isEmpty())
        spec.attribute("ICCProfile", OIIO::TypeDesc(OIIO::TypeDesc::UINT8, int(icc.size())),
                       icc.constData());
    return spec;
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// Removes a temporary file unless it was moved into place.
class TemporaryFileGuard {
public:
    explicit TemporaryFileGuard(QString path) : m_path(std::move(path)) {}
    ~TemporaryFileGuard()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;
    void release() { m_path.clear(); }

private:
    QString m_path;
};

// A fresh empty file next to the target, or an empty string with a message.
QString createTemporaryFile(const QString& targetPath, const QString& extension, QString& error)
{
    const QString folder = folderOf(targetPath);
    if (!QFileInfo(folder).isDir()) {
        error = QStringLiteral("The picture could not be saved because the folder “%1” does not "
                               "exist.")
                    .arg(folder);
        return {};
    }
    QTemporaryFile file(folder + QStringLiteral("/.saving-XXXXXX.") + extension);
    file.setAutoRemove(false);
    if (!file.open()) {
        error = QStringLiteral("The picture could not be saved in the folder “%1”: %2")
                    .arg(folder, file.errorString());
        return {};
    }
    return file.fileName();
}

// The file a save replaces: the target of a symbolic link rather than the link itself.
QString resolvedTarget(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() && info.exists())
        return info.canonicalFilePath();
    return info.absoluteFilePath();
}

// The permissions the saved file gets: those of the file it replaces, else read-write for the
// owner and readable for everyone.
QFileDevice::Permissions permissionsFor(const QString& targetPath)
{
    const QFileInfo existing(targetPath);
    if (existing.exists())
        return existing.permissions();
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
           QFileDevice::ReadOther;
}

bool isReadablePicture(const QString& path, const Picture& picture)
{
    const auto input = OIIO::ImageInput::open(QFile::encodeName(path).toStdString());
    return input && input->spec().width == picture.width() &&
           input->spec().height == picture.height();
}

} // namespace

ImageDestination::ImageDestination(QString path, QString typeIdentifier)
    : m_path(std::move(path)), m_typeIdentifier(std::move(typeIdentifier))
{
    if (!UniformType::isWritable(m_typeIdentifier))
        m_error = QStringLiteral("Pictures cannot be saved as “%1”.")
                      .arg(UniformType::displayName(m_typeIdentifier));
}

void ImageDestination::addImage(const Picture& picture, const QVariantMap& properties)
{
    m_picture = picture;
    m_properties = properties;
}

bool ImageDestination::finalize()
{
    if (!isValid())
        return false;
    if (m_picture.isNull()) {
        m_error = QStringLiteral("There is no picture to save.");
        return false;
    }
    if (m_typeIdentifier == UniformType::jpeg2000 &&
        std::min(m_picture.width(), m_picture.height()) < smallestJpeg2000Side) {
        m_error = QStringLiteral("Pictures smaller than %1 pixels on a side cannot be saved as "
                                 "JPEG 2000.")
                      .arg(smallestJpeg2000Side);
        return false;
    }
    const QString target = resolvedTarget(m_path);
    const QString temporary =
        createTemporaryFile(target, UniformType::preferredExtension(m_typeIdentifier), m_error);
    if (temporary.isEmpty())
        return false;
    TemporaryFileGuard guard(temporary);
    if (!writeTemporary(temporary) || !commit(temporary, target))
        return false;
    guard.release();
    return true;
}

bool ImageDestination::writeTemporary(const QString& temporaryPath)
{
    const QString failure = QStringLiteral("The picture could not be saved as “%1”: %2")
                                .arg(QFileInfo(m_path).fileName());
    const WriteOptions options = optionsFor(m_typeIdentifier, m_picture, m_properties);
    OIIO::ImageBuf pixels = PictureBuffers::wrap(m_picture);
    if (!options.withAlpha)
        pixels = OIIO::ImageBufAlgo::channels(pixels, 3, {0, 1, 2});
    const OIIO::ImageSpec spec = outputSpec(pixels, options, m_picture.colorSpace(), m_properties);

    const std::string name = QFile::encodeName(temporaryPath).toStdString();
    auto output =
        OIIO::ImageOutput::create(UniformType::preferredExtension(m_typeIdentifier).toStdString());
    if (!output) {
        m_error = failure.arg(QString::fromStdString(OIIO::geterror()));
        return false;
    }
    const bool written = output->open(name, spec) && pixels.write(output.get()) && output->close();
    if (!written) {
        m_error =
            failure.arg(QString::fromStdString(output->geterror() + pixels.geterror()).trimmed());
        return false;
    }
    QString metadataError;
    if (ImageProperties::typeHoldsMetadata(m_typeIdentifier) &&
        !ImageProperties::writeToFile(temporaryPath, m_properties, m_picture.size(),
                                      m_picture.colorSpace().iccProfile(), &metadataError)) {
        m_error = failure.arg(metadataError);
        return false;
    }
    if (!isReadablePicture(temporaryPath, m_picture)) {
        m_error = failure.arg(QStringLiteral("the written file could not be read back"));
        return false;
    }
    return true;
}

bool ImageDestination::commit(const QString& temporaryPath, const QString& targetPath)
{
    QFile::setPermissions(temporaryPath, permissionsFor(targetPath));
    std::error_code failure;
    std::filesystem::rename(QFile::encodeName(temporaryPath).toStdString(),
                            QFile::encodeName(targetPath).toStdString(), failure);
    if (failure) {
        m_error =
            QStringLiteral("The picture could not be saved as “%1”: %2")
                .arg(QFileInfo(targetPath).fileName(), QString::fromStdString(failure.message()));
        return false;
    }
    return true;
}
