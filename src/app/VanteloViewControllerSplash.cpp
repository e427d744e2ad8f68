// The start panel that covers the window while no photo is open: open and open-recent buttons,
// the thumbnail of the most recent document (made on a worker thread), and a drop target.
#include "app/VanteloViewController.h"

#include "app/MyDocument.h"
#include "app/QKDocumentController.h"
#include "app/imageview/TLImageView.h"
#include "app/services/ImageOpeningService.h"
#include "canvas/CIZuradEriraView.h"
#include "kit/QKDropView.h"
#include "kit/QKView.h"
#include "kit/TLButton.h"
#include "kit/TLWindow.h"
#include "platform/foundation/Dispatch.h"
#include "platform/image/ImageSource.h"
#include "platform/ui/Animation.h"
#include "platform/ui/YFlip.h"

#include <QLabel>
#include <QPixmap>

namespace {

// Where the open button goes when there is no recent document to offer (y-up in the panel box).
constexpr geo::Point kLonelyOpenButtonOrigin{175.0, 43.0};
// The longer side of the recent document's thumbnail, in pixels.
constexpr int kThumbnailMaxPixelSize = 160;
// How long the panel fades out before it is taken away, in seconds.
constexpr double kHideSeconds = 0.3;
constexpr double kShowSeconds = 0.25;

QList<QUrl> recentDocumentURLs()
{
    const QKDocumentController* controller = QKDocumentController::sharedDocumentController();
    return controller ? controller->recentDocumentURLs() : QList<QUrl>();
}

} // namespace

bool VanteloViewController::isSplashViewShown() const
{
    return splashView_ && splashView_->parentWidget() == contentView() && !splashView_->isHidden();
}

void VanteloViewController::_showSplashView()
{
    if (!splashView_)
        return;
    const QList<QUrl> recents = recentDocumentURLs();
    setDisabledInteractions(true);
    const bool hasRecent = !recents.isEmpty();
    recentsButtonImageView_->setVisible(hasRecent);
    splashOpenRecentButton_->setVisible(hasRecent);
    splashOpenRecentButton_->setEnabled(hasRecent && imageOpening_);
    splashOpenImageButton_->setEnabled(imageOpening_ != nullptr);
    const geo::Rect openFrame =
        hasRecent ? splashOpenImageFrame_
                  : geo::Rect(kLonelyOpenButtonOrigin, splashOpenImageFrame_.size);
    geo::setFrame(*splashOpenImageButton_, openFrame);
    splashViewBackground_->setBackgroundColor(Qt::black);
    splashView_->setBackgroundColor(QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.5f));
    layoutStartPanel();
    Animation::fade(splashView_, 0.0, 0.0);
    splashView_->show();
    splashView_->raise();
    if (hasRecent)
        showRecentThumbnail(recents.first());
    splashFadeInCall_.start(std::chrono::milliseconds(0), [this] { delayedAlphaAnimation(); });
    splashViewContent_->setDelegate(this);
    splashViewContent_->setAcceptDrops(true);
    if (window_)
        window_->setDocumentEdited(false);
    document_.updateChangeCount(MyDocument::ChangeType::Cleared);
}

void VanteloViewController::showRecentThumbnail(const QUrl& url)
{
    const QString path = url.toLocalFile();
    QPointer<QLabel> thumbnailView = recentsButtonImageView_;
    Dispatch::global(Dispatch::Priority::High).async([path, thumbnailView] {
        const ImageSource source(path);
        if (!source.isValid())
            return;
        const Picture thumbnail = source.createThumbnail(kThumbnailMaxPixelSize);
        if (thumbnail.isNull())
            return;
        // A copy of its own, so the pixels outlive the picture on the way to the main thread.
        const QImage image = thumbnail.convertedToDepth(8).toQImage().copy();
        Dispatch::main().async([thumbnailView, image] {
            if (thumbnailView)
                thumbnailView->setPixmap(QPixmap::fromImage(image));
        });
    });
}

void VanteloViewController::delayedAlphaAnimation()
{
    if (splashView_)
        Animation::fade(splashView_, 1.0, kShowSeconds);
}

void VanteloViewController::_hideSplashView()
{
    showSplashCall_.cancel();
    if (responderView_)
        responderView_->setAcceptDrops(true);
    if (CIZuradEriraView* canvas = painterView())
        canvas->setAcceptDrops(true);
    if (isSplashViewShown()) {
        QPointer<QKView> panel = splashView_;
        Animation::fade(panel, 0.0, kHideSeconds, [panel] {
            if (panel)
                panel->hide();
        });
    }
    setDisabledInteractions(false);
}

void VanteloViewController::openImageFromSplashClick()
{
    if (!imageOpening_)
        return;
    if (window_)
        window_->setDocumentEdited(false);
    document_.updateChangeCount(MyDocument::ChangeType::Cleared);
    openImage();
}

void VanteloViewController::openRecentFromSplashClick()
{
    QKDocumentController* controller = QKDocumentController::sharedDocumentController();
    const QList<QUrl> recents = recentDocumentURLs();
    if (!imageOpening_ || !controller || recents.isEmpty())
        return;
    _hideSplashView();
    controller->openDocumentWithContentsOfURL(recents.first());
}
