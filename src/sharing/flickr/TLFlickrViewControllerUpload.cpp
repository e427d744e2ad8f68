// The Flickr panel's upload. The photo is scaled and written as a JPEG on a worker thread
// (SharingPhotoFile); the upload starts once the file is there, unless a cancel came first.
#include "sharing/flickr/TLFlickrViewController.h"

#include "platform/ci/ImageAdditional.h"
#include "sharing/UploadPercent.h"
#include "sharing/flickr/FlickrVisibility.h"

#include <QFile>

#include <cmath>

// For example, 4000×3000 fits to 2048×1536, and 2048×2048 is returned unchanged. For 10000×2 the
// fitted height is 0.4096, which rounds to 0 and is raised to 1.
QSize TLFlickrViewController::uploadPixelSize(QSize pixelSize)
{
    if (pixelSize.width() <= kMaximumUploadSide && pixelSize.height() <= kMaximumUploadSide)
        return pixelSize;
    const geo::Size fitted = ImageAdditional::scaledSizeToFitSize(
        {double(pixelSize.width()), double(pixelSize.height())},
        {kMaximumUploadSide, kMaximumUploadSide});
    // A side of less than a pixel still keeps one.
    return {std::max(1, int(std::lround(fitted.width))),
            std::max(1, int(std::lround(fitted.height)))};
}

void TLFlickrViewController::performOperation()
{
    if (auto* delegate = delegate_.get())
        delegate->tlStartUpladingFlickrViewController(this);
    // The step is named before the photo is written, so a write failure also clears it through
    // failStep.
    flickrRequest().setSessionInfo(kUploadStep);
    auto* dataSource = dataSource_.get();
    auto* delegate = delegate_.get();
    // With no data source, an empty image is used.
    const SharingImage image = dataSource ? dataSource->imageForFlickrUpload() : SharingImage();
    const SharingImage capped(image.source(), uploadPixelSize(image.pixelSize()));
    const QVariantMap properties = delegate ? delegate->sharedImageProperties() : QVariantMap();
    photo_.write(capped, properties,
                 [this, arguments = uploadArguments()](const QString& path, const Error& error) {
                     // An empty path means the write failed, and error gives the reason.
                     if (path.isEmpty())
                         failStep(SharingPhotoFile::failureDescription(error));
                     else
                         uploadPhoto(path, arguments);
                 });
}

OFFlickrAPIRequest::Arguments TLFlickrViewController::uploadArguments() const
{
    const auto text = [](const QPointer<QKTextView>& field) {
        return field ? field->string() : QString();
    };
    OFFlickrAPIRequest::Arguments arguments = FlickrVisibility::uploadArguments(
        FlickrVisibility::listIndex(visibilityList_.selectedIndex()));
    arguments.insert(QStringLiteral("title"), text(titleTextField_));
    arguments.insert(QStringLiteral("description"), text(descriptionTextField_));
    arguments.insert(QStringLiteral("tags"), text(tagsTextField_));
    return arguments;
}

void TLFlickrViewController::uploadPhoto(const QString& photoPath,
                                         const OFFlickrAPIRequest::Arguments& arguments)
{
    QFile photo(photoPath);
    flickrRequest().uploadImageStream(photo, kUploadFileName, QStringLiteral("image/jpeg"),
                                      arguments);
}

void TLFlickrViewController::flickrAPIRequestImageUploadSentBytes(OFFlickrAPIRequest&, qint64 sent,
                                                                  qint64 total)
{
    const std::optional<unsigned> percent = UploadPercent::done(sent, total);
    auto* delegate = delegate_.get();
    // When done yields no value, the delegate hears nothing for this progress report.
    if (percent && delegate)
        delegate->tlUpladingFlickrViewControllerUploadPercents(this, *percent);
}
