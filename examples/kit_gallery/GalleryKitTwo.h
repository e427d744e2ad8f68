#pragma once
// The gallery's second row: sliders, the segmented switch, styled text fields, the histogram
// slider, and buttons that open a list popover, an attached popover window and an in-window dialog.
#include <QStringList>

class QWidget;

namespace gallery {

// The row, inside parent; the list and the dialog open over parent, the popover window over window.
// With "--overlays" among the arguments the list popover and the popover window open by themselves
// once the window shows, with "--dialog" the dialog.
QWidget* makeKitTwo(QWidget* parent, QWidget* window, const QStringList& arguments);

} // namespace gallery
