#pragma once
// Makers of the palette's skinned controls, shared by the column and the crop strip: picture
// buttons on the skin's button face, text buttons, small titles, and a tooltip that also names a
// control for screen readers. Frames are Qt geometry in the parent.
#include <QRect>
#include <QSizeF>
#include <QString>

class QWidget;
class SkinImage;
class TLAttributedTextField;
class TLButton;

namespace PaletteControls {

// The skin's button face with a picture centred on it; state "_on" gives the on state's face.
SkinImage face(const QString& state, const QString& picture, QSizeF size);
TLButton* pictureButton(QWidget* parent, const QRect& frame, const QString& name,
                        const QString& picture);
TLButton* textButton(QWidget* parent, const QRect& frame, const QString& name,
                     const QString& titleKey);
// A tooltip that also names the control for screen readers.
void describe(QWidget* control, const QString& key);
TLAttributedTextField* label(QWidget* parent, const QRect& frame, const QString& key);

} // namespace PaletteControls
