// Reading pictures with OpenImageIO (camera raw through its LibRaw reader) and their metadata
// with Exiv2. Camera raw files are turned upright by LibRaw itself, so their orientation is
// reported but not applied a second time here.
//
// Hostile files: the path must be a readable regular file before anything opens it; the declared
// size is checked against the decoding budget before any pixel memory is allocated, and that
// allocation is checked; any problem a decoder reports (a JPEG's corrupt data segments included)
// makes the picture damaged, and a file a reader recognises but cannot open is damaged rather
// than of an unknown format. Thumbnails of large photos are read a band of rows at a time and
// averaged down, never decoded whole.
#include "platform/image/ImageSource.h"

#include "platform/image/DecodingBudget.h"
#include "platform/image/ImageErrors.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/PhotoFileCheck.h"
#include "platform/image/PictureBuffers.h"
#include "platform/image/UniformType.h"

#include <OpenImageIO/imageio.h>

#include <QColorSpace>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>

namespace {

// Readers OpenImageIO has that do not read still pictures.
const std::array kNonPictureReaders = {"ffmpeg", "null", "term", "openvdb"};

// Readers asked whether they recognise a file that no reader could open.
const std::array kRecognisingReaders = {"jpeg",     "png",  "tiff", "bmp",  "openexr",
                                        "jpeg2000", "webp", "gif",  "heif", "psd"};

// LibRaw's flip codes 0-7 as EXIF orientations.
constexpr std::array<int, 8> kOrientationOfRawFlip{1, 2, 4, 3, 5, 8, 6, 7};

// A thumbnail is read whole when the photo is less than this many times its size.
constexpr int kSmallestReduction = 2;

bool isPictureReader(const std::string& format)
{
    for (const char* reader : kNonPictureReaders)
        if (format == reader)
            return false;
    return true;
}

// Whether a reader of a still-picture format takes the file for one of its own.
bool isRecognisedPicture(const std::string& name)
{
    for (const char* format : kRecognisingReaders) {
        const auto reader = OIIO::ImageInput::create(format);
        if (reader && reader->valid_file(name))
            return true;
    }
    return false;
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

// The decoding budget is the one size limit: OpenImageIO's own, which some readers apply when
// opening, would report an oversized picture as a damaged file.
void leaveSizeLimitsToTheBudget()
{
    static std::once_flag lifted;
    std::call_once(lifted,
                   [] { OIIO::attribute("limits:imagesize_MB", std::numeric_limits<int>::max()); });
}

std::unique_ptr<OIIO::ImageInput> openReader(const QString& path, const OIIO::ImageSpec& config,
                                             QString& error)
{
    leaveSizeLimitsToTheBudget();
    error = PhotoFileCheck::problemWith(path);
    if (!error.isEmpty())
        return nullptr;
    const std::string name = QFile::encodeName(path).toStdString();
    auto input = OIIO::ImageInput::open(name, &config);
    if (!input) {
        const std::string detail = OIIO::geterror();
        error = isRecognisedPicture(name) ? ImageErrors::damaged(path, detail)
                                          : ImageErrors::notAPicture(path, detail);
        return nullptr;
    }
    if (!isPictureReader(input->format_name())) {
        error = ImageErrors::notAPicture(path, {});
        return nullptr;
    }
    const OIIO::ImageSpec& spec = input->spec();
    if (spec.width <= 0 || spec.height <= 0 || spec.nchannels <= 0) {
        error = ImageErrors::notAPicture(path, "no pixels");
        return nullptr;
    }
    return input;
}

// Empty when a picture of the file's declared size fits the decoding budget at the given depth.
QString sizeProblem(const OIIO::ImageSpec& spec, int bitsPerComponent)
{
    if (DecodingBudget::allows(spec.width, spec.height, spec.nchannels, bitsPerComponent / 8))
        return {};
    return ImageErrors::tooLarge(spec.width, spec.height);
}

PictureBuffers::StoredLayout layoutOf(const OIIO::ImageSpec& spec)
{
    return {spec.width, spec.height, spec.nchannels, spec.alpha_channel};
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

ImageSource::ImageSource(QString path) : path_(std::move(path))
{
    readHeader();
}

void ImageSource::readHeader()
{
    const auto input = openReader(path_, readerConfig(false), error_);
    if (!input)
        return;
    const OIIO::ImageSpec& spec = input->spec();
    const bool isRaw = input->format_name() == std::string("raw");
    typeIdentifier_ = UniformType::forReaderFormat(QString::fromLatin1(input->format_name()),
                                                   QFileInfo(path_).suffix());
    bitsPerComponent_ = PictureBuffers::depthForSampleType(spec.format);
    error_ = sizeProblem(spec, bitsPerComponent_);
    if (!error_.isEmpty())
        return;
    colorSpace_ = colorSpaceOf(spec);

    QString metadataError; // metadata that cannot be read does not stop the picture
    properties_ = ImageProperties::readFromFile(path_, &metadataError);
    addPictureFacts(spec, colorSpace_, properties_);

    if (isRaw) {
        orientation_ = kOrientationOfRawFlip[spec.get_int_attribute("raw:flip", 0) & 7];
        readerTurnsPicture_ = true;
    } else {
        const int fromReader = spec.get_int_attribute("Orientation", 0);
        const int fromMetadata = properties_.value(ImageProperties::orientationKey).toInt();
        orientation_ = isValidOrientation(fromReader)     ? fromReader
                       : isValidOrientation(fromMetadata) ? fromMetadata
                                                          : 1;
    }
    if (orientation_ != 1 || properties_.contains(ImageProperties::orientationKey))
        properties_.insert(ImageProperties::orientationKey, orientation_);
    uprightSize_ = QSize(spec.width, spec.height);
    if (orientation_ > 4 && !readerTurnsPicture_)
        uprightSize_.transpose();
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
    QString error = error_;
    Picture picture;
    if (error.isEmpty()) {
        try {
            picture = decodePixels(maxPixelSize, error);
        } catch (const std::bad_alloc&) {
            error = ImageErrors::notEnoughMemory(path_);
        } catch (const std::exception& failure) {
            error = ImageErrors::damaged(path_, failure.what());
        }
    }
    if (errorString)
        *errorString = error;
    return error.isEmpty() ? picture : Picture();
}

int ImageSource::appliedOrientation() const
{
    return readerTurnsPicture_ ? 1 : orientation_;
}

Picture ImageSource::decodePixels(int maxPixelSize, QString& error) const
{
    // A thumbnail of a camera raw file needs no more than LibRaw's half-size decoding.
    const auto input = openReader(path_, readerConfig(maxPixelSize > 0), error);
    if (!input)
        return {};
    const OIIO::ImageSpec& spec = input->spec();
    error = sizeProblem(spec, bitsPerComponent_);
    if (!error.isEmpty())
        return {};
    const int reduction = maxPixelSize > 0 ? std::max(spec.width, spec.height) / maxPixelSize : 0;
    if (reduction >= kSmallestReduction)
        return decodeReduced(*input, reduction, maxPixelSize, error);
    const Picture whole = decodeWhole(*input, error);
    if (whole.isNull() || maxPixelSize <= 0)
        return whole;
    return PictureBuffers::toPicture(
        PictureBuffers::fittedInto(PictureBuffers::wrap(whole), maxPixelSize), bitsPerComponent_,
        colorSpace_);
}

Picture ImageSource::decodeWhole(OIIO::ImageInput& input, QString& error) const
{
    const OIIO::ImageSpec& spec = input.spec();
    const PictureBuffers::StoredLayout layout = layoutOf(spec);
    const std::size_t bytes = std::size_t(spec.width) * std::size_t(spec.height) *
                              std::size_t(spec.nchannels) * std::size_t(bitsPerComponent_ / 8);
    const std::unique_ptr<std::uint8_t[]> stored(new (std::nothrow) std::uint8_t[bytes]);
    if (!stored) {
        error = ImageErrors::notEnoughMemory(path_);
        return {};
    }
    const bool complete = input.read_image(
        0, 0, 0, spec.nchannels, PictureBuffers::componentType(bitsPerComponent_), stored.get());
    const std::string problems = input.geterror();
    if (!complete || !problems.empty()) {
        error = ImageErrors::damaged(path_, problems);
        return {};
    }
    return PictureBuffers::uprightPicture(stored.get(), layout, bitsPerComponent_,
                                          appliedOrientation(), colorSpace_);
}

Picture ImageSource::decodeReduced(OIIO::ImageInput& input, int reduction, int maxPixelSize,
                                   QString& error) const
{
    PictureBuffers::ReducedPixels reduced;
    std::string problems;
    if (!PictureBuffers::readReduced(input, reduction, reduced, problems)) {
        error = ImageErrors::damaged(path_, problems);
        return {};
    }
    const Picture upright = PictureBuffers::uprightPicture(reduced.rgba.data(), reduced.layout, 32,
                                                           appliedOrientation(), colorSpace_);
    return PictureBuffers::toPicture(
        PictureBuffers::fittedInto(PictureBuffers::wrap(upright), maxPixelSize), bitsPerComponent_,
        colorSpace_);
}
