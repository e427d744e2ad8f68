#pragma once
// Where the sharing pane and its panels show their in-window dialogs and drop-down lists: over
// the main window's content view, or over the window of their own view when there is no main
// window (a pane shown alone). A list opens below the button it belongs to, as wide as the button,
// over the whole content view so that a click beside it closes it.
#include <QWidget>

class TLButton;
class TLPopoverView;
class TLPopoverViewDataSource;
class TLPopoverViewDelegate;

namespace SharingListPopover {

// The main window's content view, else view's window; nullptr when neither exists.
QWidget* hostContentView(const QWidget* view);

// A shown list of rowCount rows of rowHeight whose top is just below button, fed by dataSource and
// reporting to delegate; the content view owns it. nullptr when there is no content view.
TLPopoverView* openBelow(TLButton& button, int rowCount, int rowHeight,
                         TLPopoverViewDataSource& dataSource, TLPopoverViewDelegate& delegate);

} // namespace SharingListPopover
