// AuxiliaryWindowViews: small factories, so that each window's code is only its layout and its
// behaviour.
#include "export/AuxiliaryWindowViews.h"

#include "kit/SkinControls.h"
#include "kit/SkinFont.h"
#include "kit/TLButton.h"
#include "platform/foundation/Localisation.h"

#include <QLabel>
#include <QPalette>

namespace {

// Only darkPalette uses these skin colours; the label colours come from the header's constants.
const QColor kBackdrop = QColor(0x26, 0x26, 0x26);
const QColor kFieldBackground = QColor(0x1b, 0x1b, 0x1b);
const QColor kControl = QColor(0x33, 0x33, 0x33);
const QColor kSelection = QColor(0xe0, 0x7a, 0x1f);
const QColor kLink = QColor(0x7a, 0xb0, 0xf0);

// The dark skin's colours for Qt's own controls (lists, tabs, check boxes, pop-up menus).
QPalette darkPalette(QPalette palette)
{
    // Active and Inactive get the same colours, so a window looks the same when it loses focus.
    // The palette arrives by value from the window, so any role not set here keeps its old value.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, kBackdrop);
        palette.setColor(group, QPalette::WindowText, AuxiliaryWindowViews::kTextColor);
        palette.setColor(group, QPalette::Base, kFieldBackground);
        palette.setColor(group, QPalette::AlternateBase, kBackdrop);
        palette.setColor(group, QPalette::Text, AuxiliaryWindowViews::kTextColor);
        palette.setColor(group, QPalette::Button, kControl);
        palette.setColor(group, QPalette::ButtonText, AuxiliaryWindowViews::kTextColor);
        palette.setColor(group, QPalette::Highlight, kSelection);
        palette.setColor(group, QPalette::HighlightedText, Qt::black);
        palette.setColor(group, QPalette::ToolTipBase, kControl);
        palette.setColor(group, QPalette::ToolTipText, AuxiliaryWindowViews::kTextColor);
        palette.setColor(group, QPalette::Link, kLink);
    }
    // For disabled widgets only the three text roles are set, all to the dimmer note colour; the
    // other disabled roles stay as they were.
    palette.setColor(QPalette::Disabled, QPalette::Text, AuxiliaryWindowViews::kNoteColor);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, AuxiliaryWindowViews::kNoteColor);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, AuxiliaryWindowViews::kNoteColor);
    return palette;
}

} // namespace

std::unique_ptr<QWidget> AuxiliaryWindowViews::makeWindow(const QString& titleKey, QSize size)
{
    // CustomizeWindowHint turns off the default title-bar buttons, so only the title and the close
    // button named here remain, with no minimise or maximise.
    auto window =
        std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowTitleHint |
                                               Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    window->setWindowTitle(tr_key(titleKey));
    // A fixed size stops resizing. It also gives children their parent's final height before their
    // y-up frames are placed.
    window->setFixedSize(size);
    window->setPalette(darkPalette(window->palette()));
    // Without auto-fill, the Window colour set in the palette would not be painted behind the
    // children.
    window->setAutoFillBackground(true);
    window->setFont(SkinFont::font(12.0));
    return window;
}

QLabel* AuxiliaryWindowViews::makeLabel(QWidget* parent, const QString& textKey,
                                        const geo::Rect& frame, qreal pointSize,
                                        const QColor& color)
{
    // This forwards unchanged, so the windows reach the skin's controls through this namespace and
    // its defaults.
    return SkinControls::makeLabel(parent, textKey, frame, pointSize, color);
}

TLButton* AuxiliaryWindowViews::makeButton(QWidget* parent, const QString& titleKey,
                                           const geo::Rect& frame)
{
    return SkinControls::makeButton(parent, titleKey, frame);
}
