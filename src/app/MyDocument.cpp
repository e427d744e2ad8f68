// The document: undo manager, main window controller, document menu items and printing.
#include "app/MyDocument.h"

#include "app/PrintLayout.h"
#include "app/TLUndoManager.h"
#include "app/VanteloViewController.h"
#include "app/opening/ImageOpening.h"
#include "app/painter/PainterTools.h"
#include "app/saving/DocumentSaving.h"
#include "kit/ServiceUtils.h"
#include "kit/TLWindow.h"
#include "platform/foundation/Localisation.h"

#include <QAction>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

const QString kPrintAction = QStringLiteral("printDocument");
const QString kPageLayoutAction = QStringLiteral("runPageLayout");

// Draws the picture into the printer's printable area, scaled to fit and centred, in points.
// False when the printer cannot be drawn on (no such printer, an output file that cannot be made).
bool drawPicture(QPrinter& printer, const Picture& picture)
{
    // The printable area's size in points becomes the logical page, with its origin at the
    // printable area's top-left corner, so the fitted rect is worked out in points.
    const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Point);
    const QRectF pageInPoints(QPointF(0, 0), printable.size());
    const QRectF target = PrintLayout::fittedImageRect(pageInPoints, QSizeF(picture.size()));
    QPainter painter(&printer);
    // A painter that cannot begin on the printer (for example when an output file cannot be made)
    // draws nothing; the caller then reports the print error.
    if (!painter.isActive())
        return false;
    const QRect device = printer.pageLayout().paintRectPixels(printer.resolution());
    // The viewport in device pixels and the window in points map each point onto the printer's
    // resolution, so the target rect, computed in points, lands at its true device size.
    painter.setViewport(0, 0, device.width(), device.height());
    painter.setWindow(pageInPoints.toRect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture.toQImage());
    // end() finishes the page, and its result becomes the answer, so a failure while finishing
    // also counts as a failed print.
    return painter.end();
}

} // namespace

MyDocument::MyDocument(const AppContext& context)
    : context_(context), undoManager_(std::make_unique<TLUndoManager>())
{
    // The signals are connected before any controller exists, so steps recorded from the first
    // edit move the change count.
    followUndoManager();
}

void MyDocument::followUndoManager()
{
    TLUndoManager* undo = undoManager_.get();
    // The undo manager is also the context object, so these connections go when it is destroyed
    // along with the document.
    QObject::connect(undo, &UndoManager::didRecordStep, undo,
                     [this] { updateChangeCount(ChangeType::Done); });
    QObject::connect(undo, &UndoManager::didUndoChange, undo,
                     [this] { updateChangeCount(ChangeType::Undone); });
    QObject::connect(undo, &UndoManager::didRedoChange, undo,
                     [this] { updateChangeCount(ChangeType::Redone); });
}

MyDocument::~MyDocument()
{
    // The controller goes first; it must not keep using the undo manager meanwhile.
    if (vanteloViewController_)
        vanteloViewController_->setUndoManager(nullptr);
    vanteloViewController_.reset();
}

VanteloViewController* MyDocument::vanteloViewController()
{
    // Made on the first call and kept; later calls, including those from the menu target chain,
    // return the same controller.
    if (!vanteloViewController_) {
        vanteloViewController_ = std::make_unique<VanteloViewController>(context_, *this);
        vanteloViewController_->setUndoManager(undoManager_.get());
        vanteloViewController_->setImageOpening(
            std::make_unique<ImageOpening>(*vanteloViewController_));
        vanteloViewController_->setDocumentSaving(
            std::make_unique<DocumentSaving>(*vanteloViewController_, *context_.defaults));
        auto painter = std::make_unique<PainterTools>(*vanteloViewController_);
        // The painter tools do not make the drawing toolbar themselves; they ask the controller
        // for it through this maker when they need a palette.
        painter->setPaletteMaker([controller = vanteloViewController_.get()] {
            return controller->makeDrawingToolbar();
        });
        vanteloViewController_->setPainterTools(std::move(painter));
    }
    return vanteloViewController_.get();
}

void MyDocument::makeWindowControllers()
{
    // Called only for its effect: the first call makes and wires the controller.
    vanteloViewController();
}

void MyDocument::showWindows()
{
    // Before makeWindowControllers there is nothing to show, and no controller is made here.
    if (vanteloViewController_)
        vanteloViewController_->showWindow();
}

void MyDocument::updateChangeCount(ChangeType change)
{
    // For example, two changes, a save (0), then two undos give -2; a new change sets
    // savedStateLost_ and gives -1, so the document stays edited even if the count later returns
    // to 0.
    switch (change) {
    case ChangeType::Done:
        // Undone past the saved state, a new change drops the redo steps that led back to it.
        if (changeCount_ < 0)
            savedStateLost_ = true;
        ++changeCount_;
        break;
    case ChangeType::Undone:
        --changeCount_;
        break;
    case ChangeType::Redone:
        ++changeCount_;
        break;
    case ChangeType::Cleared:
        changeCount_ = 0;
        savedStateLost_ = false;
        break;
    }
    // When the controller or its window does not exist yet, only the count moves.
    if (vanteloViewController_ && vanteloViewController_->tlWindow())
        vanteloViewController_->tlWindow()->setDocumentEdited(isDocumentEdited());
}

bool MyDocument::isDocumentEdited() const
{
    return changeCount_ != 0 || savedStateLost_;
}

void MyDocument::shouldCloseWindowController(VanteloViewController& controller)
{
    if (&controller == vanteloViewController_.get() && controller.shouldCloseDocument())
        controller.close();
}

std::optional<QByteArray> MyDocument::dataOfType(const QString& /*typeName*/, Error* error) const
{
    // Whatever type is asked for, the answer is no data and the write error code in the OS status
    // domain.
    if (error)
        *error = Error(Error::osStatusDomain, kWriteErrorCode);
    return std::nullopt;
}

bool MyDocument::readFromData(const QByteArray& /*data*/, const QString& /*typeName*/,
                              Error* /*error*/)
{
    return true;
}

QPrinter& MyDocument::printInfo()
{
    // Made once, at high resolution, on first use; drawPicture's viewport uses this printer's
    // resolution in device pixels.
    if (!printInfo_)
        printInfo_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printInfo_;
}

void MyDocument::printDocument()
{
    QPrinter& printer = printInfo();
    const Picture picture =
        vanteloViewController_ ? vanteloViewController_->resultImage() : Picture();
    // With no picture the dialog is skipped: the print operation fails at once and its error is
    // shown.
    if (picture.isNull()) {
        Error error;
        printOperationWithSettings(printer, &error);
        presentError(error);
        return;
    }
    QPrintDialog dialog(&printer, windowForSheet());
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    // A cancelled dialog prints nothing and shows no error.
    if (dialog.exec() != QDialog::Accepted)
        return;
    Error error;
    if (!printOperationWithSettings(printer, &error))
        presentError(error);
}

void MyDocument::runPageLayout()
{
    QPageSetupDialog dialog(&printInfo(), windowForSheet());
    dialog.exec();
}

bool MyDocument::printOperationWithSettings(QPrinter& printer, Error* error)
{
    const Picture picture =
        vanteloViewController_ ? vanteloViewController_->resultImage() : Picture();
    if (picture.isNull())
        return printError(error);
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Point);
    // The widest minimum margin goes on every side; for example, minimums of 12, 18, 12 and 24
    // points give 24 all round, which keeps the printable area centred on the paper.
    const double margin = PrintLayout::uniformMargin(layout.minimumMargins());
    layout.setMargins(QMarginsF(margin, margin, margin, margin));
    printer.setPageLayout(layout);
    // printError runs only when drawing fails; it fills error and keeps the false result.
    return drawPicture(printer, picture) || printError(error);
}

bool MyDocument::printError(Error* error)
{
    if (error)
        *error = Error(kErrorDomain, kPrintErrorCode,
                       {{Error::localizedDescriptionKey, tr_key("Print error")}});
    return false;
}

bool MyDocument::respondsToAction(const QString& action) const
{
    return action == kPrintAction || action == kPageLayoutAction;
}

bool MyDocument::validateUserInterfaceItem(QAction* /*item*/)
{
    // Printing and page setup are enabled only while the controller exists and holds an image; the
    // item itself is not looked at.
    return vanteloViewController_ && !vanteloViewController_->image().isNull();
}

void MyDocument::performAction(const QString& action, QAction* /*sender*/)
{
    if (action == kPrintAction)
        printDocument();
    else if (action == kPageLayoutAction)
        runPageLayout();
}

QWidget* MyDocument::windowForSheet() const
{
    // The dialogs attach to the controller's window, or have no parent before there is a
    // controller.
    return vanteloViewController_ ? vanteloViewController_->window() : nullptr;
}

void MyDocument::presentError(const Error& error) const
{
    // Errors are shown as a dropdown alert with their localised description.
    ServiceUtils::displayDropdownAlertViewWithMessage(error.localizedDescription());
}
