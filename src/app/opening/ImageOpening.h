#pragma once
// The road by which a photo enters the main window, from a file (the open panel, the command line
// and the document controller, recent documents, drops) or as a pasted picture.
//
// A file is read on a global queue by PhotoLoader, which touches no window; the result comes back
// to the main thread, where it is installed. A newer open supersedes an older one still on its
// way: the older result is dropped. A photo above the pixel limit is scaled down on a global
// queue behind the window's notice before it is installed. Until a photo is installed nothing of
// the window changes: a file that fails leaves the current photo, its properties, type and URL,
// the canvas and the recent documents as they were, and is reported once the progress sheet has
// ended (for a folder or a missing file the open panel follows, on that folder).
#include "app/opening/LargePhotoLimit.h"
#include "app/opening/LoadedPhoto.h"
#include "app/services/ImageOpeningService.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>

class QKDialog;
class VanteloViewController;

class ImageOpening : public QObject, public ImageOpeningService {
    Q_OBJECT
public:
    explicit ImageOpening(VanteloViewController& controller);

    void openImage() override;
    void openImageURL(const QUrl& url) override;
    void openWithSavingCurrentImageURL(const QUrl& url) override;
    void openWithSavingCurrentImageNewImage(const Picture& image) override;
    void readDataFromPasteboard(const QMimeData& pasteboard) override;
    Picture imageFromURL(const QUrl& url) override;
    bool isOpening() const override { return pendingOpen_ != 0; }

    // Makes an in-memory picture the photo (it has no file, properties or type); never scaled.
    void openNewImage(const Picture& image);

    // The photo waiting for the answer to the save question.
    const QUrl& savedURL() const { return savedURL_; }
    const Picture& savedImage() const { return savedImage_; }

    // How photos above the pixel limit are scaled down: tests use a small limit, or a scaling
    // they hold or let fail.
    using Downscaler = std::function<Picture(const Picture&, long long limit)>;
    void setDownscaling(long long limit, Downscaler downscaler = LargePhotoLimit::scaledToLimit);

private:
    void closeWhatBelongsToTheOldPhoto();
    void finishReading(quint64 open, LoadedPhoto photo);
    void scaleDown(quint64 open, LoadedPhoto photo);
    void finishScaling(quint64 open, LoadedPhoto photo, const QPointer<QKDialog>& notice);
    void install(const LoadedPhoto& photo);
    void endOpen();
    void reportFailure(const LoadedPhoto& photo);
    void openImageWhithSavedUrl();
    void openImageWhithSavedImage();

    VanteloViewController& controller_;
    quint64 lastOpen_ = 0;    // numbers the opens
    quint64 pendingOpen_ = 0; // the open whose photo is on its way; 0 when none
    long long pixelLimit_ = LargePhotoLimit::kPixelLimit;
    Downscaler downscaler_ = LargePhotoLimit::scaledToLimit;
    QUrl savedURL_;
    Picture savedImage_;
};
