// Before and after: the side-by-side compare view over the content view, and the zoom the
// information bar shows. The before picture is the photo as it was opened; it is shown scaled
// from that kept picture every time (CompareDisplayCopies), never replaced by a scaled copy.
#include "app/VanteloViewController.h"

#include "app/WindowBackgrounds.h"
#include "app/compare/CompareDisplayCopies.h"
#include "app/compare/CompareImageView.h"
#include "app/compare/CompareLayout.h"
#include "app/services/PainterToolsService.h"
#include "canvas/CIZuradEriraView.h"
#include "canvas/CanvasZoom.h"
#include "kit/QKView.h"
#include "kit/SkinFont.h"
#include "kit/TLButton.h"
#include "kit/TLDisablingView.h"
#include "platform/foundation/Localisation.h"
#include "platform/ui/Animation.h"
#include "platform/ui/YFlip.h"

#include <QLabel>

#include <cmath>

namespace {

// The compare view fades in this long after it is made, and fades out before it goes.
constexpr std::chrono::milliseconds kShowDelay(50);
// The same duration serves the fade in, the fade out and the palette's return.
constexpr double kFadeSeconds = 0.3;
const QString kCloseImage = QStringLiteral("close_compare");

QLabel* makeCompareLabel(QWidget* parent, const QString& key)
{
    auto* label = new QLabel(tr_key(key), parent);
    // The object name is the untranslated key, which is how layoutCompareView finds these labels
    // again.
    label->setObjectName(key);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(SkinFont::font(18));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

} // namespace

void VanteloViewController::buttonCompareClick()
{
    // The compare button toggles: pressed while the view is open, it closes it instead.
    if (compareView_) {
        closeAdditionalView();
        return;
    }
    CIZuradEriraView* canvas = painterView();
    QWidget* content = contentView();
    if (!canvas || !content)
        return;
    if (compareButton_)
        compareButton_->setState(1);
    const Picture result = canvas->fastResultImageFullSize(false);
    if (result.isNull()) {
        // The canvas is still baking: open once its result is ready.
        setContinueAfterApplyingBlock([this] { buttonCompareClick(); });
        startSmallProgress();
        return;
    }
    // The after picture is kept, so every relayout can scale it again at the new size.
    compareResult_ = result;
    compareView_ = new QKView(content);
    compareView_->setObjectName(QStringLiteral("compareView"));
    compareView_->setPatternImageName(
        WindowBackgrounds::patternImageName(currentBackgroundIndex()));
    compareView_->setAttribute(Qt::WA_AcceptTouchEvents);
    // Faded to zero at once, so the view starts invisible and showCompare can fade it in.
    Animation::fade(compareView_, 0.0, 0.0);

    closeCompareButton_ = new TLButton(compareView_);
    closeCompareButton_->setObjectName(QStringLiteral("closeCompareButton"));
    const SkinImage closeImage = SkinImage::named(kCloseImage);
    closeCompareButton_->setImage(closeImage);
    closeCompareButton_->setAlternateImage(closeImage);
    closeCompareButton_->setTitle(QStringLiteral("Close"));
    closeCompareButton_->setIconImageName(QStringLiteral("cancel_icon"));
    closeCompareButton_->setBaselineOffset(-2.0);
    closeCompareButton_->setTitleFont(SkinFont::font(13));
    connect(closeCompareButton_, &TLButton::clicked, this, [this] { exitFromCompare(); });

    firstImageView_ = new CompareImageView(compareView_);
    firstImageView_->setObjectName(QStringLiteral("firstImageView"));
    secondImageView_ = new CompareImageView(compareView_);
    secondImageView_->setObjectName(QStringLiteral("secondImageView"));
    makeCompareLabel(compareView_, QStringLiteral("Before"));
    makeCompareLabel(compareView_, QStringLiteral("After"));
    // The first layout also asks for the scaled pictures.
    layoutCompareView(false);
    compareView_->raise();
    compareView_->show();

    // Held so exitFromCompare can cancel it; showCompare also returns early if the view is already
    // gone.
    showCompareCall_.start(kShowDelay, [this] { showCompare(); });
    if (topBarView_)
        topBarView_->setEnableInteractions(false);
}

void VanteloViewController::showCompare()
{
    if (!compareView_)
        return;
    Animation::fade(compareView_, 1.0, kFadeSeconds);
    if (CIZuradEriraView* canvas = painterView())
        canvas->setEnabled(false);
}

// The overlay covers the whole content view, and CompareLayout places the close button, images and
// labels from the content size and the close image's size. The button and image views are used
// without checks, so this relies on their existing whenever compareView_ does.
void VanteloViewController::layoutCompareView(bool resized)
{
    QWidget* content = contentView();
    if (!compareView_ || !content)
        return;
    compareView_->setGeometry(content->rect());
    const QSizeF closeImage = SkinImage::named(kCloseImage).size();
    const geo::Size closeSize{closeImage.width(), closeImage.height()};
    const CompareLayout::Frames frames = CompareLayout::frames(
        {double(content->width()), double(content->height())}, closeSize, resized);
    geo::setFrame(*closeCompareButton_, frames.closeButton);
    geo::setFrame(*firstImageView_, frames.firstImage);
    geo::setFrame(*secondImageView_, frames.secondImage);
    if (auto* before = compareView_->findChild<QLabel*>(QStringLiteral("Before")))
        geo::setFrame(*before, frames.beforeLabel);
    if (auto* after = compareView_->findChild<QLabel*>(QStringLiteral("After")))
        geo::setFrame(*after, frames.afterLabel);
    showCompareImages();
}

void VanteloViewController::showCompareImages()
{
    // The before picture is imageForCompare_ when one is set, otherwise the photo as opened. Both
    // pictures are scaled to the first image view's pixel size.
    if (!compareCopies_)
        compareCopies_ = std::make_unique<CompareDisplayCopies>();
    const Picture& before = imageForCompare_.isNull() ? originalImage_ : imageForCompare_;
    // The callback holds guarded pointers: if the views were deleted by leaving compare meanwhile,
    // the scaled copies are dropped.
    QPointer<CompareImageView> first = firstImageView_;
    QPointer<CompareImageView> second = secondImageView_;
    compareCopies_->request(before, compareResult_, firstImageView_->pixelSize(), this,
                            [first, second](const QImage& beforeCopy, const QImage& afterCopy) {
                                if (first)
                                    first->setImage(beforeCopy);
                                if (second)
                                    second->setImage(afterCopy);
                            });
}

void VanteloViewController::exitFromCompare()
{
    if (!compareView_)
        return;
    showCompareCall_.cancel();
    // Top bar interactions come back only when no help view is open, and then only if interaction
    // isn't disabled.
    if (topBarView_ && !helpViewController())
        topBarView_->setEnableInteractions(!isDisabledInteraction_);
    if (compareButton_)
        compareButton_->setState(0);
    // The view fades out on its own; the controller lets go of it at once.
    QPointer<QKView> leaving = compareView_;
    // Clearing these at once lets a new compare be built while the old view is still fading out.
    compareView_ = nullptr;
    closeCompareButton_ = nullptr;
    firstImageView_ = nullptr;
    secondImageView_ = nullptr;
    compareResult_ = {};
    // The view deletes itself after fading out; the guard covers its being destroyed before then.
    Animation::fade(leaving, 0.0, kFadeSeconds, [leaving] {
        if (leaving)
            leaving->deleteLater();
    });
    if (CIZuradEriraView* canvas = painterView())
        canvas->setEnabled(true);
    if (QWidget* palette = painterTools_ ? painterTools_->paletteView() : nullptr)
        Animation::fade(palette, 1.0, kFadeSeconds);
}

int VanteloViewController::scalePercent() const
{
    // With the painter tool the canvas zoom is reported. Otherwise the responder view's scale is
    // truncated, so 0.756 gives 75; with no image it is 0.
    if (tool_ == kPainterTool) {
        CIZuradEriraView* canvas = painterView();
        return canvas ? canvas->zoom().zoomPercent() : 0;
    }
    if (responderView_ && !responderView_->image().isNull())
        return int(responderView_->scale() * 100.0);
    return 0;
}
