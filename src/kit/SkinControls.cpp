/*
 * Creates the kit's plain controls. Each one is made with new as a child of parent, then gets its
 * text, font, skin or style, and is placed last with geo::setFrame, which reads the frame as y-up
 * within the parent. The caller gets a pointer to use for wiring signals or adjusting the control
 * further.
 */
#include "kit/SkinControls.h"

#include "kit/QKTextView.h"
#include "kit/SkinFont.h"
#include "kit/TLButton.h"
#include "platform/foundation/Localisation.h"
#include "platform/ui/YFlip.h"

#include <QLabel>
#include <QPalette>

QLabel* SkinControls::makeLabel(QWidget* parent, const QString& textKey, const geo::Rect& frame,
                                qreal pointSize, const QColor& color)
{
    // The key is translated once, at creation, so the label keeps that text until it is set again.
    auto* label = new QLabel(tr_key(textKey), parent);
    label->setWordWrap(true);
    label->setFont(SkinFont::font(pointSize));
    // The label's current palette is copied and only WindowText changes, which is the role QLabel
    // draws its text in, so all other roles stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    geo::setFrame(*label, frame);
    return label;
}

TLButton* SkinControls::makeButton(QWidget* parent, const QString& titleKey, const geo::Rect& frame)
{
    auto* button = new TLButton(parent);
    button->setThreePartImageName(QStringLiteral("button"));
    button->setTitle(titleKey);
    // The raw key becomes the object name, so findChild can find the button by the same key that
    // titles it.
    button->setObjectName(titleKey);
    geo::setFrame(*button, frame);
    return button;
}

QKTextView* SkinControls::makeTextField(QWidget* parent, int style, const QString& text,
                                        const geo::Rect& frame, const QString& objectName)
{
    auto* field = new QKTextView(parent);
    field->setStyle(style);
    field->setString(text);
    field->setObjectName(objectName);
    geo::setFrame(*field, frame);
    return field;
}
