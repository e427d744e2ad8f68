// Drop target view: Qt's drag events mapped onto the enter / prepare / perform steps.
#include "kit/QKDropView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

// Without accepting drops, Qt delivers none of the drag events handled below.
QKDropView::QKDropView(QWidget* parent) : QKView(parent)
{
    setAcceptDrops(true);
}

bool QKDropView::delegateCanRead(const QMimeData& pasteboard) const
{
    return delegate_ && delegate_->canReadDataFromPasteboard(pasteboard);
}

// Only copying is ever offered: a source that allows only move or link, or a delegate that cannot
// read the data, gets IgnoreAction.
Qt::DropAction QKDropView::draggingEntered(const QMimeData& pasteboard,
                                           Qt::DropActions sourceAllows)
{
    if ((sourceAllows & Qt::CopyAction) && delegateCanRead(pasteboard))
        return Qt::CopyAction;
    return Qt::IgnoreAction;
}

bool QKDropView::prepareForDragOperation(const QMimeData& pasteboard)
{
    return delegateCanRead(pasteboard);
}

// Checks the delegate again, so a direct call that skips the prepare step still hands over nothing
// the delegate cannot read.
bool QKDropView::performDragOperation(const QMimeData& pasteboard)
{
    if (!delegateCanRead(pasteboard))
        return false;
    delegate_->readDataFromPasteboard(pasteboard);
    return true;
}

// A QDragEnterEvent is a QDragMoveEvent, so entering takes the same test; Qt sends later move and
// drop events only if the enter was accepted.
void QKDropView::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void QKDropView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->mimeData() ||
        draggingEntered(*event->mimeData(), event->possibleActions()) != Qt::CopyAction) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void QKDropView::dropEvent(QDropEvent* event)
{
    const QMimeData* pasteboard = event->mimeData();
    if (!pasteboard || !prepareForDragOperation(*pasteboard) ||
        !performDragOperation(*pasteboard)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
