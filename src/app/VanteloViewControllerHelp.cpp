// The main window's help: the quick-help overlay over the content view (above the palette, with
// the canvas and the top bar switched off while it shows), the help-movie commands of the menu
// and the palette, and online help videos.
#include "app/VanteloViewController.h"

#include "app/HelpVideoWindows.h"
#include "app/MainMenu.h"
#include "app/palette/DrawingToolbarController.h"
#include "app/services/PainterToolsService.h"
#include "canvas/CIZuradEriraView.h"
#include "export/HelpVideoNames.h"
#include "export/HelpViewController.h"
#include "export/TLExifViewController.h"
#include "kit/TLDisablingView.h"

namespace {

// Puts view right above below among their siblings (above everything when below has no sibling
// over it).
void stackJustAbove(QWidget& view, const QWidget& below)
{
    const QObjectList siblings = below.parentWidget()->children();
    const qsizetype index = siblings.indexOf(const_cast<QWidget*>(&below));
    view.raise();
    for (qsizetype next = index + 1; next < siblings.size(); ++next) {
        auto* sibling = qobject_cast<QWidget*>(siblings[next]);
        if (sibling && sibling != &view) {
            view.stackUnder(sibling);
            return;
        }
    }
}

} // namespace

// ---- Quick help

HelpViewController* VanteloViewController::helpViewController() const
{
    return helpVC_;
}

QWidget* VanteloViewController::helpView() const
{
    return helpVC_ ? helpVC_->view() : nullptr;
}

void VanteloViewController::fastHelpClick(const QVariantList& helps)
{
    if (helpVC_) {
        exitFromHelp();
        return;
    }
    QWidget* content = contentView();
    if (!content)
        return;
    helpVC_ = new HelpViewController(geo::boundsOf(*content), helps, this);
    helpVC_->showInView(content);
    QWidget* overlay = helpVC_->view();
    overlay->setAttribute(Qt::WA_AcceptTouchEvents);
    if (CIZuradEriraView* canvas = painterView())
        canvas->setEnabled(false);
    QWidget* palette = painterTools_ ? painterTools_->paletteView() : nullptr;
    if (palette && palette->parentWidget() == content)
        stackJustAbove(*overlay, *palette);
    if (topBarView_)
        topBarView_->setEnableInteractions(false);
}

void VanteloViewController::exitFromHelp()
{
    if (!helpVC_)
        return;
    if (topBarView_)
        topBarView_->setEnableInteractions(true);
    // A click on the overlay itself closes it: the overlay goes once that click has been handled.
    helpVC_->removeFromSuperview();
    helpVC_->deleteLater();
    helpVC_ = nullptr;
    if (CIZuradEriraView* canvas = painterView())
        canvas->setEnabled(true);
}

// ---- Help movies

HelpVideoWindows* VanteloViewController::helpVideoWindows() const
{
    return helpVideoWindows_;
}

void VanteloViewController::showHelpVideoWithVideoName(const QString& name)
{
    if (!helpVideoWindows_)
        helpVideoWindows_ = new HelpVideoWindows(this);
    helpVideoWindows_->showHelpVideoWithVideoName(name);
}

void VanteloViewController::showHelpVideoWithYouTubeVideoName(const QString& name)
{
    if (!helpVideoWindows_)
        helpVideoWindows_ = new HelpVideoWindows(this);
    helpVideoWindows_->showHelpVideoWithYouTubeVideoName(name);
}

void VanteloViewController::drawingToolbarControllerShowHelpVideoWithName(Palette* palette,
                                                                          const QString& name)
{
    if (palette == drawingToolbar_.data() && !name.isEmpty())
        showHelpVideoWithVideoName(name);
}

void VanteloViewController::registerHelpMenuActions()
{
    for (const QString& command : helpVideoCommands()) {
        const QString movie = helpVideoForCommand(command).value_or(QString());
        actions_[command] = {{}, [this, movie](QAction*) { showHelpVideoWithVideoName(movie); }};
    }
    actions_[QStringLiteral("showEXIFInfoForCurrentImage")] = {
        [this] { return exifViewController_ != nullptr; },
        [this](QAction*) { showEXIFInfoForCurrentImage(); }};
}
