#pragma once
// The parts every auxiliary window is built of, in one look: a fixed-size dark window, labels in
// the interface font, the kit's skinned buttons. Frames are y-up within the parent, as the
// windows' layouts are written; give the parent its final size before placing children in it.
#include "kit/SkinControls.h"
#include "platform/ui/Geometry.h"

#include <QColor>
#include <QSize>
#include <QString>

#include <memory>

class QLabel;
class QWidget;
class TLButton;

namespace AuxiliaryWindowViews {

// Label text colours: ordinary text, dimmer notes, and warnings.
const QColor kTextColor = SkinControls::kTextColor;
const QColor kNoteColor = QColor(0x8c, 0x8c, 0x8c);
const QColor kWarningColor = QColor(0xe0, 0x7a, 0x1f);

// A top-level window of a fixed size with the dark backdrop and a localised title (a key).
std::unique_ptr<QWidget> makeWindow(const QString& titleKey, QSize size);
// A word-wrapping label of a localised text (a key) at a size in points.
QLabel* makeLabel(QWidget* parent, const QString& textKey, const geo::Rect& frame,
                  qreal pointSize = 12.0, const QColor& color = kTextColor);
// A skinned push button with a localised title (a key).
TLButton* makeButton(QWidget* parent, const QString& titleKey, const geo::Rect& frame);

} // namespace AuxiliaryWindowViews
