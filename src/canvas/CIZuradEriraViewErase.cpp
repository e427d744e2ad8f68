// The canvas's erase hand-off: a cached result shown at once, or the mask rendered at full size
// and handed with the photo and the extra photos to the engine (EraseSession); the result applied
// as a new picture and kept per method and precision for the current mask; the erasing hint.
//
// The mask is tested with the engine's own hole rule (MaskRule), at working size before the run
// starts and at full size after scaling: a faint mark the engine would keep gets the empty-mask
// alert instead of a "cannot erase".
#include "canvas/CIZuradEriraView.h"

#include "canvas/CanvasGraph.h"
#include "canvas/CanvasMask.h"
#include "canvas/CanvasOwner.h"
#include "canvas/CanvasPalette.h"
#include "canvas/EraseEngine.h"
#include "canvas/MaskRule.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoSteps.h"
#include "platform/foundation/UserDefaults.h"

using namespace CanvasNotifications;

namespace {

const QString kShowErasingHintKey = QStringLiteral("ShowHelpAboutErasingModesOneTime");
// The cache holds the source picture and the mask, and then at least one result.
constexpr int kEntriesWithAResult = 3;

void postMethodButtonsOffered(bool offered)
{
    NotificationCenter::defaultCenter().post(kUnselectMethodButtons, nullptr,
                                             {{"object", offered}});
}

// The hint's place on the window for the interface language.
QVariantMap erasingHint(const QString& language)
{
    QString backgroundFrame = QStringLiteral("{{670, 359},{340,110}}");
    QString lineFrame = QStringLiteral("{{968,420},{74,6}}");
    if (language == QLatin1String("de")) {
        backgroundFrame = QStringLiteral("{{550, 359},{420,110}}");
        lineFrame = QStringLiteral("{{948,420},{74,6}}");
    } else if (language == QLatin1String("en")) {
        backgroundFrame = QStringLiteral("{{704, 375},{305,95}}");
    }
    return {{"backgroundViewFrame", backgroundFrame},
            {"helpText", tr_key("CIZuradEriraHelpEraseMessage")},
            {"lineViewFrame", lineFrame},
            {"moreInfoLink", QStringLiteral("tab2")}};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Starting an erase

QString CIZuradEriraView::selectedMethodName() const
{
    CanvasPalette* palette = owner_ ? owner_->drawingToolbar() : nullptr;
    return palette ? palette->selectedMethodName() : QString();
}

bool CIZuradEriraView::isMaskEmptyForErase()
{
    const ci::Image& mask = maskLayer_->image();
    if (mask.isNull())
        return true;
    return !MaskRule::hasHole(CanvasGraph::render(mask, 8, ColorSpace()).toQImage());
}

void CIZuradEriraView::showEmptyMaskAlert()
{
    runAlert(tr_key("No objects selected"),
             tr_key("Please select objects to remove with Selection Tools first"), tr_key("Close"));
    postNotification(kUnselectMethodButtons);
}

void CIZuradEriraView::applyEraseWithMethod(int method, const std::vector<Picture>& imageArray)
{
    if (owner_ && owner_->progressIsActive())
        return;
    const EraseResultCache& results = erase_->results();
    const QString key = selectedMethodName();
    if (!key.isEmpty() && !EraseResultCache::isBookkeepingKey(key) && results.contains(key)) {
        finishInpaintWithResultImage(results.value(key));
        return;
    }
    const Picture cachedMask = results.value(EraseResultCache::kMaskKey);
    if (cachedMask.isNull() && isMaskEmptyForErase()) {
        showEmptyMaskAlert();
        return;
    }
    Picture source = results.value(EraseResultCache::kOriginalImageKey);
    if (source.isNull())
        source = fastResultImageFullSize(true);
    if (source.isNull()) {
        eraseAfterBake(method);
        return;
    }
    // Cleared before the dialog opens: its Cancel may come before the engine starts.
    setCancelInpaintFlag(0);
    if (owner_)
        owner_->startProgress();
    // On the next turn, so the progress dialog shows first.
    QPointer<CIZuradEriraView> self(this);
    const RunOwner runOwner = currentRunOwner();
    Dispatch::main().async([self, runOwner, method, imageArray, source, cachedMask] {
        if (self)
            self->startErase(method, imageArray, source, cachedMask);
        else
            runOwner.endProgress();
    });
}

void CIZuradEriraView::eraseAfterBake(int method)
{
    // A bake is still running: erase again once the full-size picture is there.
    if (!owner_)
        return;
    CanvasOwner* owner = owner_;
    owner->setContinueAfterApplyingBlock(
        [owner, method] { owner->applyEraseDrawingToolbarController(nullptr, method); });
    owner->startSmallProgress();
}

CIZuradEriraView::RunOwner CIZuradEriraView::currentRunOwner() const
{
    return {owner_ ? QPointer<QObject>(owner_->ownerObject()) : QPointer<QObject>(), owner_};
}

void CIZuradEriraView::RunOwner::endProgress() const
{
    if (alive)
        owner->stopProgress();
}

void CIZuradEriraView::stopProgress() const
{
    if (owner_)
        owner_->stopProgress();
}

Picture CIZuradEriraView::renderFullSizeMask() const
{
    const ci::Image mask =
        scaleFactorFromOriginal_ != 1.0
            ? fullSizeMask().croppedTo(originA_.extent())
            : maskLayer_->image().croppedTo(
                  {0, 0, double(lastModifyedImage_.width()), double(lastModifyedImage_.height())});
    return CanvasGraph::render(mask, 8, ColorSpace());
}

void CIZuradEriraView::startErase(int method, const std::vector<Picture>& imageArray,
                                  const Picture& source, const Picture& cachedMask)
{
    // Cancelled while the dialog opened.
    if (endRunIfCancelled())
        return;
    Picture mask = cachedMask;
    if (mask.isNull()) {
        mask = renderFullSizeMask();
        if (mask.isNull()) {
            stopProgress();
            return;
        }
        // Scaling can thin a faint mark below the hole rule: then there is nothing to erase.
        if (!MaskRule::hasHole(mask.toQImage())) {
            stopProgress();
            showEmptyMaskAlert();
            return;
        }
    }
    EraseSession::Request request;
    request.backgroundImage.push_back(source);
    request.backgroundImage.insert(request.backgroundImage.end(), imageArray.begin(),
                                   imageArray.end());
    request.mask = mask;
    request.method = method;
    inpaintImageInBackgroundWithDict(request);
}

void CIZuradEriraView::inpaintImageInBackgroundWithDict(const EraseSession::Request& request)
{
    QPointer<CIZuradEriraView> self(this);
    const RunOwner runOwner = currentRunOwner();
    erase_->run(
        request,
        [self](double percent) {
            if (self && self->owner_)
                self->owner_->updateProgress(percent);
        },
        [self, runOwner](const EraseSession::Request& ran, const Picture& result, int status) {
            // A canvas dropped meanwhile (another photo came) still ends its owner's dialog.
            if (self)
                self->finishEngineRun(ran, result, status);
            else
                runOwner.endProgress();
        });
}

// ---------------------------------------------------------------------------------------------
// The end of a run

bool CIZuradEriraView::endRunIfCancelled()
{
    // A Cancel is honoured wherever the run is: it ends at once, with nothing applied.
    if (!erase_->isCancelled())
        return false;
    finishInpaintWithResultImage({});
    return true;
}

void CIZuradEriraView::finishEngineRun(const EraseSession::Request& request, const Picture& result,
                                       int status)
{
    // Cancelled while the result was on its way back: it is not applied.
    if (endRunIfCancelled())
        return;
    if (status == EraseEngine::CannotErase) {
        interruptInpaintWithMessage(tr_key("CIZuradEriraErrorInformativeTextInpaint"));
        return;
    }
    if (!result.isNull())
        keepEraseInput(request);
    finishInpaintWithResultImage(result);
}

void CIZuradEriraView::keepEraseInput(const EraseSession::Request& request)
{
    // Another method or precision starts from the same picture and mask.
    const EraseResultCache& results = erase_->results();
    if (!results.contains(EraseResultCache::kOriginalImageKey))
        setIntoEraseDictionaryImage(request.backgroundImage.front(),
                                    EraseResultCache::kOriginalImageKey);
    if (!results.contains(EraseResultCache::kMaskKey))
        setIntoEraseDictionaryImage(request.mask, EraseResultCache::kMaskKey);
}

void CIZuradEriraView::finishInpaintWithResultImage(const Picture& result)
{
    erase_->setApplying(true);
    if (!result.isNull())
        showResult(result);
    stopProgress();
    erase_->setApplying(false);
}

void CIZuradEriraView::showResult(const Picture& result)
{
    CanvasPalette* palette = owner_ ? owner_->drawingToolbar() : nullptr;
    const QString key = selectedMethodName();
    if (!key.isEmpty() && !(erase_->results().value(key) == result))
        setIntoEraseDictionaryImage(result, key);
    if (palette) {
        palette->setSelectedButton();
        palette->setEraseQuality();
    }
    if (owner_)
        owner_->_setImage(result, false);
    applyNewImage(result);
    applyMask({});
    if (!UserDefaults::standard().boolValue(kShowErasingHintKey))
        Dispatch::after(std::chrono::milliseconds(0), this, [this] { showErasingModesHintOnce(); });
}

void CIZuradEriraView::showErasingModesHintOnce()
{
    if (UserDefaults::standard().boolValue(kShowErasingHintKey))
        return;
    if (owner_)
        owner_->fastHelpClick(QVariantList{erasingHint(Localisation::current().languageCode())});
    UserDefaults::standard().setBool(kShowErasingHintKey, true);
    UserDefaults::standard().synchronize();
}

void CIZuradEriraView::interruptInpaintWithMessage(const QString& message)
{
    stopProgress();
    postNotification(kUnselectMethodButtons);
    if (message.isEmpty())
        return;
    QPointer<CIZuradEriraView> self(this);
    Dispatch::main().async([self, message] {
        if (self)
            self->runAlert(tr_key("CIZuradEriraErrorMessageInpaint"), message, tr_key("Ok"));
    });
}

// ---------------------------------------------------------------------------------------------
// The result cache

void CIZuradEriraView::setIntoEraseDictionaryImage(const Picture& image, const QString& key)
{
    if (image.isNull())
        removeImage(key);
    else
        insertImage(image, key);
}

void CIZuradEriraView::registerEraseDictionaryUndo(const QString& key)
{
    registerUndo([this, previous = erase_->results().value(key), key] {
        setIntoEraseDictionaryImage(previous, key);
    });
}

void CIZuradEriraView::insertImage(const Picture& image, const QString& key)
{
    registerEraseDictionaryUndo(key);
    erase_->results().insert(key, image);
    if (erase_->results().count() >= kEntriesWithAResult)
        postMethodButtonsOffered(false);
}

void CIZuradEriraView::removeImage(const QString& key)
{
    registerEraseDictionaryUndo(key);
    erase_->results().remove(key);
    if (erase_->results().count() < kEntriesWithAResult)
        postMethodButtonsOffered(true);
}

void CIZuradEriraView::dropEraseResults()
{
    // The results were made with other extra sources. The kept source picture and mask stay, so
    // the same marks are erased again; this is no undo step of its own, and an undo of the erase
    // that made a result finds the entry already gone.
    EraseResultCache& results = erase_->results();
    if (!results.hasResult())
        return;
    for (const QString& key : results.keys()) {
        if (!EraseResultCache::isBookkeepingKey(key))
            results.remove(key);
    }
    postNotification(kUnselectMethodButtons);
}

void CIZuradEriraView::resetEraseDictionary()
{
    UndoSteps::asOneStep(undoManager_, [this] {
        blackMaskImageNumber_.reset();
        for (const QString& key : erase_->results().keys())
            removeImage(key);
    });
    postNotification(kUnselectMethodButtons);
}
