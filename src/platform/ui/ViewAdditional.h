#pragma once
// Stacking order of nested views: a hierarchy is numbered depth first, parents before their
// children, the root at 1 and its first subview at 2. Each widget's number is kept in its
// "zPosition" property, and siblings are restacked so that a higher number lies above.
#include <QList>

class QWidget;

namespace ViewAdditional {

// The widget's z position becomes 1 and its subviews are numbered from 2.
void fixSublayersPositions(QWidget& view);
// Numbers views (and, first, each one's subviews) from z + 1; returns the next free number.
unsigned fixZPositionsForViews(const QList<QWidget*>& views, unsigned z);

inline constexpr char kZPositionProperty[] = "zPosition";

} // namespace ViewAdditional
