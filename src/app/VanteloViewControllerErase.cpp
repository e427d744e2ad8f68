// The erase from the main window: the palette's Erase (or the canvas's retry once its full-size
// picture is ready) starts the canvas's erase with the extra source photos that still fit the
// photo. Adding a source reads another photo of the same scene off the main thread through the
// opening's loader, without touching the current photo; one of another pixel size is refused
// with an alert, one of another depth is converted, and the palette shows the count. Whenever
// the list changes the canvas drops the results made with the old one, so that Erase is offered
// again. Each new photo starts with no extra sources.
#include "app/VanteloViewController.h"

#include "app/opening/LargePhotoLimit.h"
#include "app/opening/OpenPanel.h"
#include "app/palette/DrawingToolbarController.h"
#include "app/services/PainterToolsService.h"
#include "canvas/CIZuradEriraView.h"
#include "kit/TLButton.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Localisation.h"

namespace {

void enableAddButton(DrawingToolbarController& palette, bool enabled)
{
    if (TLButton* button = palette.addImageButton())
        button->setEnabled(enabled);
}

} // namespace

void VanteloViewController::applyEraseDrawingToolbarController(CanvasPalette* /*palette*/,
                                                               int method)
{
    // No sender check: the canvas retries with none once its full-size picture is ready.
    CIZuradEriraView* canvas = painterView();
    if (!canvas)
        return;
    dropStaleImagesForErasing();
    canvas->applyEraseWithMethod(method, imagesForErasingArray_.pictures());
}

void VanteloViewController::dropStaleImagesForErasing()
{
    if (!imagesForErasingArray_.dropStale(image_))
        return;
    showCountOfImagesForErasing();
    if (CIZuradEriraView* canvas = painterView())
        canvas->dropEraseResults();
}

void VanteloViewController::showCountOfImagesForErasing()
{
    if (drawingToolbar_)
        drawingToolbar_->setCountOfImagesForErase(imagesForErasingArray_.count());
}

// ---- Adding a source

void VanteloViewController::addImageForErasingDrawingToolbarController(Palette* palette)
{
    if (!palette || palette != drawingToolbar_.data())
        return;
    QPointer<VanteloViewController> self = this;
    QPointer<DrawingToolbarController> asking = palette;
    OpenPanel::show(window(), QString(), [self, asking](const QUrl& url) {
        if (self && !url.isEmpty())
            self->readImageForErasing(url, asking);
    });
}

void VanteloViewController::readImageForErasing(const QUrl& url,
                                                const QPointer<DrawingToolbarController>& asking)
{
    // The palette that asked went with its photo meanwhile: the choice has no photo any more.
    if (!asking || asking.data() != drawingToolbar_.data())
        return;
    enableAddButton(*asking, false);
    QPointer<VanteloViewController> self = this;
    Dispatch::global(Dispatch::Priority::Default)
        .async([self, asking, path = url.toLocalFile(), photo = image_] {
            const Picture source =
                ImagesForErasing::read(path, photo, LargePhotoLimit::kPixelLimit);
            Dispatch::main().async([self, asking, source] {
                if (self)
                    self->finishReadingImageForErasing(source, asking);
            });
        });
}

void VanteloViewController::finishReadingImageForErasing(
    const Picture& source, const QPointer<DrawingToolbarController>& asking)
{
    if (!asking || asking.data() != drawingToolbar_.data())
        return;
    if (source.isNull()) {
        enableAddButton(*asking, true);
        showErrorOpeningFile();
        return;
    }
    const Picture fitted = ImagesForErasing::adaptedTo(source, image_);
    if (fitted.isNull()) {
        enableAddButton(*asking, true);
        refuseImageForErasing(source);
        return;
    }
    continueAddImageIntoErasingArray(fitted);
}

void VanteloViewController::refuseImageForErasing(const Picture& source)
{
    // The engine could only read such a photo with the current photo's geometry.
    const QString message = tr_key("kStringExtraSourceOtherSizeAlertText")
                                .arg(source.width())
                                .arg(source.height())
                                .arg(image_.width())
                                .arg(image_.height());
    showAlertSheet(message, QString(), tr_key("Ok"));
}

void VanteloViewController::continueAddImageIntoErasingArray(const Picture& image)
{
    imagesForErasingArray_.append(image);
    if (drawingToolbar_)
        enableAddButton(*drawingToolbar_, true);
    showCountOfImagesForErasing();
    // Results made without this source would show again for the same method and precision.
    if (CIZuradEriraView* canvas = painterView())
        canvas->dropEraseResults();
}
