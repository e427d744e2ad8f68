#pragma once
// The plain controls that panes and windows are built of, in the skin's look: word-wrapping
// labels in the interface font and the kit's skinned push buttons, both with localised texts.
// Frames are y-up within the parent; give the parent its final size before placing children.
#include "platform/ui/Geometry.h"

#include <QColor>
#include <QString>

class QKTextView;
class QLabel;
class QWidget;
class TLButton;

namespace SkinControls {

// Ordinary label text.
const QColor kTextColor = QColor(0xd9, 0xd9, 0xd9);

// A word-wrapping label of a localised text (a key) at a size in points.
QLabel* makeLabel(QWidget* parent, const QString& textKey, const geo::Rect& frame,
                  qreal pointSize = 12.0, const QColor& color = kTextColor);
// A skinned push button with a localised title (a key), named after the key.
TLButton* makeButton(QWidget* parent, const QString& titleKey, const geo::Rect& frame);
// A skinned text field of a style (QKTextView) holding a text, named objectName.
QKTextView* makeTextField(QWidget* parent, int style, const QString& text, const geo::Rect& frame,
                          const QString& objectName);

} // namespace SkinControls
