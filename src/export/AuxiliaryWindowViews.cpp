// AuxiliaryWindowViews: small factories, so that each window's code is only its layout and its
// behaviour.
#include "export/AuxiliaryWindowViews.h"

#include "kit/SkinFont.h"
#include "kit/TLButton.h"
#include "platform/foundation/Localisation.h"
#include "platform/ui/YFlip.h"

#include <QLabel>
#include <QPalette>

namespace {

const QColor kBackdrop = QColor(0x26, 0x26, 0x26);

} // namespace

std::unique_ptr<QWidget> AuxiliaryWindowViews::makeWindow(const QString& titleKey, QSize size)
{
    auto window =
        std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowTitleHint |
                                               Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    window->setWindowTitle(tr_key(titleKey));
    window->setFixedSize(size);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, kBackdrop);
    palette.setColor(QPalette::WindowText, kTextColor);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setFont(SkinFont::font(12.0));
    return window;
}

QLabel* AuxiliaryWindowViews::makeLabel(QWidget* parent, const QString& textKey,
                                        const geo::Rect& frame, qreal pointSize,
                                        const QColor& color)
{
    auto* label = new QLabel(tr_key(textKey), parent);
    label->setWordWrap(true);
    label->setFont(SkinFont::font(pointSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    geo::setFrame(*label, frame);
    return label;
}

TLButton* AuxiliaryWindowViews::makeButton(QWidget* parent, const QString& titleKey,
                                           const geo::Rect& frame)
{
    auto* button = new TLButton(parent);
    button->setThreePartImageName(QStringLiteral("button"));
    button->setTitle(titleKey);
    button->setObjectName(titleKey);
    geo::setFrame(*button, frame);
    return button;
}
