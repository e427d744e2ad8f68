// Makers of the palette's skinned controls (see the header).
#include "app/palette/PaletteControls.h"

#include "kit/SkinDrawing.h"
#include "kit/SkinFont.h"
#include "kit/SkinImage.h"
#include "kit/TLAttributedTextField.h"
#include "kit/TLButton.h"
#include "platform/foundation/Localisation.h"

#include <QPainter>

namespace PaletteControls {

// The plate's three skin pieces are named by suffixing the state, so an empty state gives
// "button_left", "button_center" and "button_right", and "_on" gives "button_left_on" and so on.
SkinImage face(const QString& state, const QString& picture, QSizeF size)
{
    const SkinDrawing::ThreeParts parts = SkinDrawing::threeParts(
        "button_left" + state, "button_center" + state, "button_right" + state);
    const SkinImage plate = SkinDrawing::threePartImage(parts, size);
    const SkinImage art = SkinImage::named(picture);
    // Plate and art are captured by value, so the composed image can draw after this call returns.
    // The picture keeps its own size and is centred on the rect. For example, a 16×16 picture on
    // the rect (0,0,32,32) is drawn at (8,8).
    return SkinImage::composed(size, [plate, art](QPainter& painter, const QRectF& rect) {
        plate.draw(painter, rect);
        const QSizeF artSize = art.size();
        art.draw(painter, QRectF(rect.center() - QPointF(artSize.width() / 2, artSize.height() / 2),
                                 artSize));
    });
}

TLButton* pictureButton(QWidget* parent, const QRect& frame, const QString& name,
                        const QString& picture)
{
    auto* button = new TLButton(parent);
    button->setObjectName(name);
    button->setGeometry(frame);
    // The normal image uses the empty state and the alternate image uses the "_on" state. Both are
    // built at the frame's size, before initialize is called.
    button->setImage(face(QString(), picture, frame.size()));
    button->setAlternateImage(face(QStringLiteral("_on"), picture, frame.size()));
    button->initialize();
    return button;
}

TLButton* textButton(QWidget* parent, const QRect& frame, const QString& name,
                     const QString& titleKey)
{
    auto* button = new TLButton(parent);
    button->setObjectName(name);
    button->setGeometry(frame);
    button->setThreePartImageName(QStringLiteral("button"));
    // The title is given as the key itself, while the accessible name is the key's translated text
    // from tr_key.
    button->setTitle(titleKey);
    button->setAccessibleName(tr_key(titleKey));
    button->initialize();
    return button;
}

void describe(QWidget* control, const QString& key)
{
    // The tooltip and the screen-reader name are both the same translated text from one key.
    control->setToolTip(tr_key(key));
    control->setAccessibleName(tr_key(key));
}

TLAttributedTextField* label(QWidget* parent, const QRect& frame, const QString& key)
{
    auto* field = new TLAttributedTextField(parent);
    field->setFont(SkinFont::font(11));
    field->setGeometry(frame);
    // The key goes to setStringValue as it is, without the tr_key call that describe and
    // textButton make.
    field->setStringValue(key);
    field->awakeFromNib();
    return field;
}

} // namespace PaletteControls
