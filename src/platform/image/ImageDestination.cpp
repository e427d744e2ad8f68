// Writing pictures with OpenImageIO and their metadata with Exiv2, through a temporary file in
// the target's folder that replaces the target only once it is complete, readable and flushed to
// disk. A target without write permission is refused, even for root, whom the permission bits do
// not stop; a link is written through; the replaced file's permissions (and owner, for root) are
// kept. Failures say what happened (a full disk, a file too large, a denied permission) with the
// library's text as detail.
#include "platform/image/ImageDestination.h"

#include "platform/image/ImageErrors.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/PictureBuffers.h"
#include "platform/image/TemporaryPictureFile.h"
#include "platform/image/UniformType.h"

#include <OpenImageIO/imagebufalgo.h>
#include <OpenImageIO/imageio.h>

#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// The JPEG 2000 encoder splits a picture into six resolution levels and writes no usable file
// for a side shorter than 2^5 pixels.
constexpr int kSmallestJpeg2000Side = 32;
// The JPEG format holds at most this many pixels on a side; the encoder ends the whole program
// when asked for more, so larger pictures are refused before it is called.
constexpr int kLargestJpegSide = 65500;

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
    constexpr double kDefaultQuality = 0.85;
    bool ok = false;
    double quality = properties.value(ImageProperties::lossyCompressionQualityKey).toDouble(&ok);
    if (!ok)
        quality = kDefaultQuality;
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

// Why the type cannot hold a picture of this size; empty when it can.
QString sizeProblem(const QString& type, const Picture& picture)
{
    if (type == UniformType::jpeg2000 &&
        std::min(picture.width(), picture.height()) < kSmallestJpeg2000Side)
        return QStringLiteral(
                   "Pictures smaller than %1 pixels on a side cannot be saved as JPEG 2000.")
            .arg(kSmallestJpeg2000Side);
    if (type == UniformType::jpeg && std::max(picture.width(), picture.height()) > kLargestJpegSide)
        return QStringLiteral("Pictures larger than %1 pixels on a side cannot be saved as JPEG.")
            .arg(kLargestJpegSide);
    return {};
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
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
// owner and readable for everyone. Root also hands the replaced file's owner and group on.
void takeOverAttributes(const QString& temporaryPath, const QString& targetPath)
{
    struct stat existing {};
    const QByteArray target = QFile::encodeName(targetPath);
    const QByteArray temporary = QFile::encodeName(temporaryPath);
    if (::stat(target.constData(), &existing) != 0) {
        ::chmod(temporary.constData(), S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
        return;
    }
    if (::geteuid() == 0 && ::chown(temporary.constData(), existing.st_uid, existing.st_gid) != 0)
        (void)::chown(temporary.constData(), existing.st_uid, gid_t(-1));
    ::chmod(temporary.constData(), existing.st_mode & 07777);
}

// Whether an existing file may be replaced: someone may write it, and so may we.
bool isWritable(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return true; // nothing to replace
    const bool anyWriteBit = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return anyWriteBit && ::access(name.constData(), W_OK) == 0;
}

// Why writing the file failed, found from the disk and the process's limits: the writer's own
// text does not say it in a user's words.
int writeFailureReason(const QString& temporaryPath)
{
    const QByteArray name = QFile::encodeName(temporaryPath);
    struct statvfs disk {};
    if (::statvfs(name.constData(), &disk) == 0 && disk.f_bavail == 0)
        return ENOSPC;
    struct stat written {};
    rlimit fileSize{};
    if (::stat(name.constData(), &written) == 0 && ::getrlimit(RLIMIT_FSIZE, &fileSize) == 0 &&
        fileSize.rlim_cur != RLIM_INFINITY && rlim_t(written.st_size) >= fileSize.rlim_cur)
        return EFBIG;
    return EIO;
}

bool isReadablePicture(const QString& path, const Picture& picture)
{
    const auto input = OIIO::ImageInput::open(QFile::encodeName(path).toStdString());
    return input && input->spec().width == picture.width() &&
           input->spec().height == picture.height();
}

} // namespace

ImageDestination::ImageDestination(QString path, QString typeIdentifier)
    : path_(std::move(path)), typeIdentifier_(std::move(typeIdentifier))
{
    if (!UniformType::isWritable(typeIdentifier_))
        error_ = QStringLiteral("Pictures cannot be saved as “%1”.")
                     .arg(UniformType::displayName(typeIdentifier_));
}

void ImageDestination::addImage(const Picture& picture, const QVariantMap& properties)
{
    picture_ = picture;
    properties_ = properties;
}

bool ImageDestination::finalize()
{
    if (!isValid())
        return false;
    if (picture_.isNull()) {
        error_ = QStringLiteral("There is no picture to save.");
        return false;
    }
    error_ = sizeProblem(typeIdentifier_, picture_);
    if (!error_.isEmpty())
        return false;
    const QString target = resolvedTarget(path_);
    const QString folder = folderOf(target);
    if (!QFileInfo(folder).isDir()) {
        error_ = QStringLiteral("The picture could not be saved because the folder “%1” does not "
                                "exist.")
                     .arg(folder);
        return false;
    }
    if (!isWritable(target)) {
        error_ = failureMessage(ImageErrors::reasonOf(EACCES) +
                                QStringLiteral(" (the file is read-only)"));
        return false;
    }
    TemporaryPictureFile::removeStale(folder);
    TemporaryPictureFile temporary(folder, UniformType::preferredExtension(typeIdentifier_));
    if (!temporary.isOpen()) {
        error_ = QStringLiteral("The picture could not be saved in the folder “%1”: %2.")
                     .arg(folder, ImageErrors::reasonOf(temporary.error()));
        return false;
    }
    if (!writeTemporary(temporary.path()))
        return false;
    takeOverAttributes(temporary.path(), target);
    if (!temporary.replace(target)) {
        error_ = failureMessage(ImageErrors::reasonOf(temporary.error()));
        return false;
    }
    return true;
}

QString ImageDestination::failureMessage(const QString& reason, const std::string& detail) const
{
    return ImageErrors::withDetail(QStringLiteral("The picture could not be saved as “%1”: %2.")
                                       .arg(QFileInfo(path_).fileName(), reason),
                                   detail);
}

bool ImageDestination::writeTemporary(const QString& temporaryPath)
{
    const WriteOptions options = optionsFor(typeIdentifier_, picture_, properties_);
    OIIO::ImageBuf pixels = PictureBuffers::wrap(picture_);
    if (!options.withAlpha)
        pixels = OIIO::ImageBufAlgo::channels(pixels, 3, {0, 1, 2});
    const OIIO::ImageSpec spec = outputSpec(pixels, options, picture_.colorSpace(), properties_);

    const std::string name = QFile::encodeName(temporaryPath).toStdString();
    auto output =
        OIIO::ImageOutput::create(UniformType::preferredExtension(typeIdentifier_).toStdString());
    if (!output) {
        error_ = failureMessage(QStringLiteral("this type cannot be written"), OIIO::geterror());
        return false;
    }
    const bool written = output->open(name, spec) && pixels.write(output.get()) && output->close();
    if (!written) {
        error_ = failureMessage(ImageErrors::reasonOf(writeFailureReason(temporaryPath)),
                                output->geterror() + " " + pixels.geterror());
        return false;
    }
    QString metadataError;
    if (ImageProperties::typeHoldsMetadata(typeIdentifier_) &&
        !ImageProperties::writeToFile(temporaryPath, properties_, picture_.size(),
                                      picture_.colorSpace().iccProfile(), &metadataError)) {
        error_ = failureMessage(QStringLiteral("its information could not be written"),
                                metadataError.toStdString());
        return false;
    }
    if (!isReadablePicture(temporaryPath, picture_)) {
        error_ = failureMessage(QStringLiteral("the written file could not be read back"));
        return false;
    }
    return true;
}
