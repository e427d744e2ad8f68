// The window background: the chosen pattern behind the photo, and the View menu's list to choose
// it from.
#include "app/VanteloViewController.h"

#include "app/LaunchDefaults.h"
#include "app/MainMenu.h"
#include "app/WindowBackgrounds.h"
#include "kit/QKView.h"
#include "kit/SkinImageView.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

// The swatch beside each background's name, in points.
constexpr int kSwatchSize = 20;

// Fills the 20×20 pixmap with the brush over transparency, then outlines it in translucent black;
// shrinking the rect by one pixel on the right and bottom keeps that outline's right and bottom
// edges inside the pixmap.
QIcon swatch(const QBrush& brush)
{
    QPixmap pixmap(kSwatchSize, kSwatchSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(pixmap.rect(), brush);
    painter.setPen(QColor(0, 0, 0, 160));
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

} // namespace

// Translated names in the order of WindowBackgrounds::nameKeys(), so position i here is the same
// background as index i in getBackgroundColorForIndex and the menu tags.
QStringList VanteloViewController::_backgroundsArray()
{
    QStringList names;
    for (const QString& key : WindowBackgrounds::nameKeys())
        names.append(tr_key(key));
    return names;
}

QBrush VanteloViewController::getBackgroundColorForIndex(int index)
{
    // The index is passed on unchecked; its range is whatever WindowBackgrounds accepts.
    return WindowBackgrounds::patternBrush(index);
}

int VanteloViewController::currentBackgroundIndex() const
{
    // The stored choice is kept as an integer in the defaults and narrowed to int here.
    return static_cast<int>(defaults_.integer(LaunchDefaults::kBackgroundKey));
}

QBrush VanteloViewController::currentBackgroundColor() const
{
    return getBackgroundColorForIndex(currentBackgroundIndex());
}

// Only applies the look and stores nothing: the pattern goes to backgroundView_ by image name, and
// both shadow views are shown on every call, with any that are gone skipped.
void VanteloViewController::validateBackgroundForIndex(int index)
{
    if (backgroundView_)
        backgroundView_->setPatternImageName(WindowBackgrounds::patternImageName(index));
    for (SkinImageView* shadow : {shadowLeftView_.data(), shadowRightView_.data()}) {
        if (shadow)
            shadow->show();
    }
}

void VanteloViewController::validateBackgroundForIndex()
{
    validateBackgroundForIndex(currentBackgroundIndex());
}

void VanteloViewController::onBackgroundMenuItemClick(QAction* sender)
{
    // The action's tag is the index it was given when the menu was built, so it picks that
    // background.
    chooseBackground(MainMenu::tag(sender));
}

void VanteloViewController::chooseBackground(int index)
{
    // The index is stored and synchronized before the view changes, so the choice outlives this
    // run; update() then repaints with the new pattern.
    defaults_.setInteger(LaunchDefaults::kBackgroundKey, index);
    defaults_.synchronize();
    validateBackgroundForIndex(index);
    if (backgroundView_)
        backgroundView_->update();
}

int VanteloViewController::getStateForBackgroundWithIndex(int index) const
{
    // The menu state: 1 only for the stored index, 0 for every other.
    return currentBackgroundIndex() == index ? 1 : 0;
}

QMenu* VanteloViewController::_backgroundMenu() const
{
    // Without a main menu there is nothing to find; otherwise the View item is found by tag, then
    // the backgrounds item inside its submenu.
    MainMenu* menu = context_.mainMenu;
    if (!menu)
        return nullptr;
    const QMenu* view = MainMenu::submenu(menu->itemWithTag(MainMenu::kViewMenuTag));
    return MainMenu::submenu(MainMenu::itemWithTag(view, MainMenu::kBackgroundItemTag));
}

void VanteloViewController::_createBackgroundsMenu()
{
    QMenu* backgrounds = _backgroundMenu();
    if (!backgrounds)
        return;
    // Each action is parented to this menu, so clear() deletes the ones from a previous build and
    // rebuilding never doubles the list.
    backgrounds->clear();
    const QStringList keys = WindowBackgrounds::nameKeys();
    for (int index = 0; index < keys.size(); ++index) {
        QAction* item = context_.mainMenu->makeItem(
            keys[index], QStringLiteral("onBackgroundMenuItemClick"), {}, index);
        item->setParent(backgrounds);
        item->setIcon(swatch(getBackgroundColorForIndex(index)));
        item->setCheckable(true);
        backgrounds->addAction(item);
    }
}
