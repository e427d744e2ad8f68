// Window sheets. The cover is a child of the window, the size of the window, raised over
// everything but the sheet; it follows the window's size through an event filter.
#include "kit/WindowSheet.h"

#include "kit/SheetHost.h"
#include "platform/ui/YFlip.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Object name of the cover, by which a window's sheet is found.
const QString kCoverName = QStringLiteral("windowSheetCover");

class SheetCover final : public QWidget {
public:
    SheetCover(QWidget* window, QWidget* sheet) : QWidget(window), sheet_(sheet)
    {
        setObjectName(kCoverName);
        // The cover watches its window so that it and the sheet follow the window's size.
        window->installEventFilter(this);
    }

    QWidget* sheet() const { return sheet_; }

    // The cover is raised first and the sheet after it, so the sheet stays the only widget above
    // the cover.
    void layOut()
    {
        auto* window = parentWidget();
        setGeometry(window->rect());
        raise();
        if (sheet_) {
            sheet_->setGeometry(WindowSheet::sheetFrame(window, sheet_->size()));
            sheet_->raise();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A layout request also re-places them, so the sheet is re-centred when something in the
        // window asks for a new layout.
        if (watched == parentWidget() &&
            (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            layOut();
        return false;
    }
    // Clicks outside the sheet go nowhere.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }

private:
    // A QPointer, so a sheet deleted elsewhere becomes null and layOut just sizes the cover.
    QPointer<QWidget> sheet_;
};

SheetCover* coverOf(const QWidget* window)
{
    // Only a direct child with the cover's object name counts, so a window has at most one sheet
    // found this way.
    return window ? window->findChild<SheetCover*>(kCoverName, Qt::FindDirectChildrenOnly)
                  : nullptr;
}

} // namespace

QRect WindowSheet::sheetFrame(QWidget* window, QSize sheetSize)
{
    const double width = window->width();
    const double height = window->height();
    // The default attachment is a zero-height line at y = height, the window's top edge in the
    // bottom-up coordinates that YFlip converts from, so without a SheetHost the sheet hangs from
    // the top; a 200-wide sheet on a 400-wide window gets x = 100.
    geo::Rect attachment(0.0, height, width, 0.0);
    // A window that is a SheetHost can move the attachment line, for instance below its own title
    // bar.
    if (auto* host = dynamic_cast<SheetHost*>(window))
        attachment = host->positionSheet(nullptr, attachment);
    const geo::Rect frame((width - sheetSize.width()) / 2.0,
                          attachment.origin.y - sheetSize.height(), sheetSize.width(),
                          sheetSize.height());
    return geo::YFlip(height).toQt(frame).toRect();
}

bool WindowSheet::beginSheet(QWidget* sheet, QWidget* window)
{
    // Null arguments or a window that already shows a sheet leave everything unchanged.
    if (!sheet || !window || coverOf(window))
        return false;
    auto* cover = new SheetCover(window, sheet);
    // Reparenting hides a widget in Qt, which is why the sheet is shown explicitly below.
    sheet->setParent(window);
    // A sheet never given a size takes its size hint before it is placed.
    if (sheet->size().isEmpty())
        sheet->resize(sheet->sizeHint());
    cover->layOut();
    cover->show();
    sheet->show();
    sheet->setFocus();
    return true;
}

void WindowSheet::endSheet(QWidget* sheet)
{
    if (!sheet)
        return;
    auto* cover = coverOf(sheet->parentWidget());
    if (!cover || cover->sheet() != sheet)
        return;
    // Deleting the cover also removes its event filter from the window, so the sheet no longer
    // follows the window's size.
    delete cover;
    sheet->hide();
    // The sheet ends with no parent; its owner decides whether to keep or delete it.
    sheet->setParent(nullptr);
}

QWidget* WindowSheet::attachedSheet(const QWidget* window)
{
    auto* cover = coverOf(window);
    return cover ? cover->sheet() : nullptr;
}
