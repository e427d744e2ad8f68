#pragma once
// A skinned background view that takes dropped files and images for its delegate: a drag is
// accepted as a copy when the delegate can read it and the source allows copying, and the drop
// hands the data to the delegate. The delegate is not owned: its owner clears it before it goes.
#include "kit/QKView.h"
#include "kit/services/PasteboardReader.h"

class QMimeData;

class QKDropView : public QKView {
    Q_OBJECT
public:
    explicit QKDropView(QWidget* parent = nullptr);

    PasteboardReader* delegate() const { return delegate_; }
    void setDelegate(PasteboardReader* delegate) { delegate_ = delegate; }

    // The drag protocol, usable without events: the operation offered when a drag enters (copy or
    // none), whether a drop may go ahead, and the drop itself (true when the delegate took it).
    Qt::DropAction draggingEntered(const QMimeData& pasteboard, Qt::DropActions sourceAllows);
    bool prepareForDragOperation(const QMimeData& pasteboard);
    bool performDragOperation(const QMimeData& pasteboard);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool delegateCanRead(const QMimeData& pasteboard) const;

    PasteboardReader* delegate_ = nullptr;
};
