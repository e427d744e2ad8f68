#pragma once
// The gallery's pieces: each function fills one area of the window with a group of controls.
#include <QList>

class QWidget;
class TLButtonController;
class TLWindow;

namespace gallery {

// The top bar in the window's title bar: radio tool buttons, a drop-down and a plain button.
QWidget* makeTopBar(TLButtonController& tools);
// Skinned panels of every type, with labels.
QWidget* makePanels(QWidget* parent);
// Buttons in their states and options, page dots.
QWidget* makeButtons(QWidget* parent, TLButtonController& radio);
// Progress bars, spinners, the spoke indicators in a table, the progress pane.
QWidget* makeProgress(QWidget* parent);
// Scrollers over a large area, and a drop target.
QWidget* makeScrolling(QWidget* parent);

} // namespace gallery
