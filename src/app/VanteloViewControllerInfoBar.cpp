// The information bar of the main window: made hidden with the window and never shown; it is
// kept up to date with the zoom of the view that shows the photo, the canvas (relative to the
// full-size photo) or the crop view.
#include "app/VanteloViewController.h"

#include "app/imageinfo/TLImageInfoView.h"
#include "canvas/CIZuradEriraView.h"
#include "canvas/CanvasZoom.h"

TLImageInfoView* VanteloViewController::infoView() const
{
    return infoView_;
}

void VanteloViewController::makeInfoView()
{
    infoView_ = new TLImageInfoView(contentView());
    infoView_->setObjectName(QStringLiteral("infoView"));
    infoView_->hide();
}

void VanteloViewController::canvasScaleDidChange()
{
    CIZuradEriraView* canvas = painterView();
    if (infoView_ && canvas)
        infoView_->setScalePercent(canvas->zoom().zoomPercent());
}
