// The opening road of the main window (see the header).
#include "app/opening/ImageOpening.h"

#include "app/MyDocument.h"
#include "app/VanteloViewController.h"
#include "app/opening/OpenPanel.h"
#include "app/opening/PhotoLoader.h"
#include "app/pasteboard/PasteboardContents.h"
#include "app/pasteboard/PasteboardPicture.h"
#include "kit/QKDialog.h"
#include "kit/TLProgress.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Localisation.h"

#include <QFileInfo>
#include <QMimeData>

namespace {

// Where the open panel starts for a path that is not a photo file: the folder itself, or the
// folder a missing file would be in.
QString panelDirectory(const QString& path)
{
    const QFileInfo file(path);
    if (file.isDir())
        return file.absoluteFilePath();
    // For "/photos/missing.jpg", the panel starts in "/photos" if that folder exists; otherwise
    // the empty string leaves the start to the panel.
    const QFileInfo folder(file.absolutePath());
    return folder.isDir() ? folder.absoluteFilePath() : QString();
}

} // namespace

ImageOpening::ImageOpening(VanteloViewController& controller) : controller_(controller)
{
}

void ImageOpening::setDownscaling(long long limit, Downscaler downscaler)
{
    pixelLimit_ = limit;
    downscaler_ = std::move(downscaler);
}

// ---- Opening a file

void ImageOpening::openImage()
{
    // The panel's answer may come after this object is gone, hence the guard.
    QPointer<ImageOpening> self = this;
    OpenPanel::show(controller_.window(), QString(), [self](const QUrl& url) {
        if (self && !url.isEmpty())
            self->openWithSavingCurrentImageURL(url);
    });
}

void ImageOpening::openWithSavingCurrentImageURL(const QUrl& url)
{
    // In plug-in mode, a new file is ignored once a photo is open or one is on its way.
    controller_.cancelDelayedSplashView();
    // The host's file stays the document.
    if (controller_.isPluginMode() && (controller_.isPhotoOpen() || isOpening()))
        return;
    // An unedited photo is replaced at once. Otherwise the URL waits in savedURL_ until the
    // continuation reads it.
    if (!controller_.document().isDocumentEdited()) {
        openImageURL(url);
        return;
    }
    savedURL_ = url;
    QPointer<ImageOpening> self = this;
    controller_.saveDocumentIfUserNeededWithContinueSelector([self] {
        if (self)
            self->openImageWhithSavedUrl();
    });
}

void ImageOpening::openImageWhithSavedUrl()
{
    // std::exchange clears savedURL_, so savedURL() shows that nothing waits any longer.
    const QUrl url = std::exchange(savedURL_, {});
    openImageURL(url);
}

void ImageOpening::openImageURL(const QUrl& url)
{
    controller_._hideSplashView();
    controller_.closeAdditionalView();
    // The progress sheet begins before the old photo's erase is cancelled and before any reading
    // starts.
    TLProgress::beginProgressForWindow(controller_.window());
    closeWhatBelongsToTheOldPhoto();
    // Each open takes a fresh number, and only pendingOpen_ is accepted later. If open A gets 1
    // and open B gets 2 before A's photo arrives, A's result comes back with 1 ≠ 2 and is dropped.
    const quint64 open = ++lastOpen_;
    pendingOpen_ = open;
    QPointer<ImageOpening> self = this;
    // Only the path string goes to the loader's thread. The loaded photo is posted back to the
    // main thread, where the guard drops it if this object is gone.
    Dispatch::global(Dispatch::Priority::Default).async([self, open, path = url.toLocalFile()] {
        LoadedPhoto photo = PhotoLoader::load(path);
        Dispatch::main().async([self, open, photo = std::move(photo)]() mutable {
            if (self)
                self->finishReading(open, std::move(photo));
        });
    });
}

void ImageOpening::closeWhatBelongsToTheOldPhoto()
{
    // A running erase is cancelled; its result would land on the new photo.
    if (controller_.progressIsActive())
        controller_.modalViewControllerDidFinish(controller_.progressViewController(), true);
}

void ImageOpening::finishReading(quint64 open, LoadedPhoto photo)
{
    // A superseded open leaves the progress sheet alone, because the newer open owns it.
    if (open != pendingOpen_)
        return; // a newer open replaced this one
    // The sheet ends before the alert, so the failure is reported after the progress sheet.
    if (!photo.succeeded()) {
        endOpen();
        reportFailure(photo);
        return;
    }
    // The notice replaces the progress sheet. pendingOpen_ stays set, so isOpening() remains true
    // while the picture is scaled.
    if (LargePhotoLimit::downscaleSide(photo.picture.size(), pixelLimit_)) {
        controller_.showResizingNotice();
        TLProgress::endProgressForWindow(controller_.window());
        scaleDown(open, std::move(photo));
        return;
    }
    install(photo);
    endOpen();
}

void ImageOpening::scaleDown(quint64 open, LoadedPhoto photo)
{
    QPointer<ImageOpening> self = this;
    // The notice is captured now, so that a superseded scaling later hides only its own notice.
    QPointer<QKDialog> notice = controller_.currentDialog();
    Dispatch::global(Dispatch::Priority::Default)
        .async([self, open, notice, photo = std::move(photo), limit = pixelLimit_,
                scale = downscaler_]() mutable {
            photo.picture = scale(photo.picture, limit);
            Dispatch::main().async([self, open, notice, photo = std::move(photo)]() mutable {
                if (self)
                    self->finishScaling(open, std::move(photo), notice);
            });
        });
}

void ImageOpening::finishScaling(quint64 open, LoadedPhoto photo, const QPointer<QKDialog>& notice)
{
    if (open != pendingOpen_) {
        // A newer open replaced this one; its notice goes unless something else took its place.
        if (notice && controller_.currentDialog() == notice)
            controller_.hideCurrentDialog();
        return;
    }
    // This is cleared before the picture is installed or the failure reported, so isOpening() is
    // already false by then.
    pendingOpen_ = 0;
    // A downscaler that returns no picture counts as a photo with no image.
    if (photo.picture.isNull()) {
        controller_.hideCurrentDialog();
        photo.failure = LoadedPhoto::Failure::NoImage;
        reportFailure(photo);
        return;
    }
    install(photo);
}

void ImageOpening::install(const LoadedPhoto& photo)
{
    // The EXIF view, properties and type are set before the picture goes into the window.
    controller_.makeExifViewController(photo.fileProperties);
    controller_.setImageProperties(photo.properties);
    controller_.setImageUTType(photo.typeIdentifier);
    controller_.continueOpenImage(photo.picture);
    // Only a photo that is in the window becomes the current file and a recent document.
    controller_.addRecentWithURL(QUrl::fromLocalFile(photo.path));
}

void ImageOpening::endOpen()
{
    pendingOpen_ = 0;
    TLProgress::endProgressForWindow(controller_.window());
}

void ImageOpening::reportFailure(const LoadedPhoto& photo)
{
    const QString message =
        tr_key("VanteloFileCouldNotBeOpened").arg(QFileInfo(photo.path).fileName());
    QPointer<ImageOpening> self = this;
    // Only a missing source offers the open panel. The folder is worked out now, while the path is
    // at hand.
    const bool offerPanel = photo.failure == LoadedPhoto::Failure::NoSource;
    const QString directory = panelDirectory(photo.path);
    controller_.showAlertSheet(
        message, tr_key("kStringCantOpenImageAlertInfo"), tr_key("OK"),
        [self, offerPanel, directory] {
            if (!self)
                return;
            // After the alert, the splash view returns only when no photo is in the window.
            if (!offerPanel) {
                self->controller_.showSplashViewIfNoPhoto();
                return;
            }
            OpenPanel::show(self->controller_.window(), directory, [self](const QUrl& url) {
                if (!self)
                    return;
                // A cancelled panel has the same result as declining the panel: the splash view
                // shows if no photo is open.
                if (url.isEmpty())
                    self->controller_.showSplashViewIfNoPhoto();
                else
                    self->openImageURL(url);
            });
        });
}

// ---- Pictures without a file

void ImageOpening::openWithSavingCurrentImageNewImage(const Picture& image)
{
    // Without a save question, the picture opens at once; otherwise it waits in savedImage_ until
    // the continuation.
    if (!controller_.needSaveDocument()) {
        openNewImage(image);
        return;
    }
    savedImage_ = image;
    QPointer<ImageOpening> self = this;
    controller_.saveDocumentIfUserNeededWithContinueSelector([self] {
        if (self)
            self->openImageWhithSavedImage();
    });
}

void ImageOpening::openImageWhithSavedImage()
{
    // std::exchange empties savedImage_, so savedImage() no longer reports a waiting picture.
    const Picture image = std::exchange(savedImage_, {});
    openNewImage(image);
}

void ImageOpening::openNewImage(const Picture& image)
{
    // Nothing to install changes nothing.
    if (image.isNull())
        return;
    // The old file's EXIF view, properties, type and URL are cleared, so the picture carries none
    // of them.
    controller_.releaseExifViewController();
    controller_.setImageProperties({});
    controller_.setImageUTType({});
    controller_._hideSplashView();
    controller_.hideCurrentDialog();
    controller_.setCurrentImageURL({});
    controller_.continueOpenImage(image);
}

void ImageOpening::readDataFromPasteboard(const QMimeData& pasteboard)
{
    // A pasteboard that names a file opens that file like any other URL, with the save question
    // first.
    const QUrl file = PasteboardContents(pasteboard).fileToOpen();
    if (!file.isEmpty()) {
        openWithSavingCurrentImageURL(file);
        return;
    }
    const PasteboardPicture::Reading reading = PasteboardPicture::read(pasteboard);
    // Data that cannot be decoded shows an error, while an empty pasteboard does nothing.
    if (reading.undecodable) {
        controller_.showErrorOpeningFile();
        return;
    }
    // A picture without pixels (a side of 0) is nothing to open.
    if (!reading.picture.isNull())
        openWithSavingCurrentImageNewImage(reading.picture);
}

Picture ImageOpening::imageFromURL(const QUrl& url)
{
    // The file is read on the calling thread, with no pixel limit, progress sheet or failure
    // report.
    return PhotoLoader::load(url.toLocalFile()).picture;
}
