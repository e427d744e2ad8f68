// The main menu, built from a table of its items, and the validation of its items through the
// targets that act on them.
#include "app/MainMenu.h"

#include "app/MenuActionTarget.h"
#include "platform/foundation/Localisation.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

// Dynamic properties that each item carries: its tag and its action name. Every tag or action
// lookup reads them.
const char* const kTagProperty = "menuItemTag";
const char* const kActionProperty = "menuItemAction";

// A row of the table: no shortcut means an empty sequence, and tag 0 means untagged.
struct ItemSpec {
    const char* titleKey; // nullptr: a separator
    const char* action;
    QKeySequence shortcut = {};
    int tag = 0;
};

// One menu of the bar: its title key, the tag put on its holder item, and its rows in order.
struct MenuSpec {
    const char* titleKey;
    int tag;
    std::vector<ItemSpec> items;
};

ItemSpec separator()
{
    // buildMenus tests only titleKey, so a null title is what makes a separator.
    return {nullptr, nullptr};
}

// The menus of the menu bar. Submenus (the recent documents, the export list, the background list,
// the help videos and tutorials) are added in buildMenus.
std::vector<MenuSpec> menuTable()
{
    // The order matters: buildMenus finds the File menu at position 1, and the View and Help menus
    // by their tags.
    return {
        {"Quorvel",
         0,
         {{"About Quorvel", "aboutMenuItemClick"},
          separator(),
          {"Preferences...", "preferencesMenuItemClick", QKeySequence::Preferences},
          {"Install Plug-ins...",
           "installPluginsMenuItemClick",
           {},
           MainMenu::kInstallPluginsItemTag},
          separator(),
          {"Quit Quorvel", "terminate", QKeySequence::Quit}}},
        {"File",
         0,
         {{"Open...", "openImage", QKeySequence::Open},
          {"Import from Camera or Scanner...", "importItemClick"},
          {"Import from Media Browser...", "importFromIMediaMenuItemClick"},
          separator(),
          {"Save...", "saveImage", QKeySequence::Save},
          {"Revert to Original", "revertToOriginalButtonClick"},
          separator(),
          {"Page Setup...", "runPageLayout", QKeySequence(QStringLiteral("Ctrl+Shift+P"))},
          {"Print...", "printDocument", QKeySequence::Print},
          separator(),
          {"Close", "performClose", QKeySequence::Close}}},
        {"Edit",
         0,
         {{"Undo", "buttonUndoClick", QKeySequence::Undo},
          {"Redo", "buttonRedoClick", QKeySequence::Redo},
          separator(),
          {"Copy", "copy", QKeySequence::Copy},
          {"Paste", "paste", QKeySequence::Paste},
          separator(),
          {"Invert Mask", "invertMask"},
          {"Clear Mask", "clearMask"},
          {"Show Mask", "showMask"},
          separator(),
          {"Add Preset with Share Code...", "addPresetWithShareCodeClick"},
          {"Restore Presets", "restorePresetsClick"}}},
        {"View",
         MainMenu::kViewMenuTag,
         {{"Zoom In", "zoomInClick", QKeySequence::ZoomIn},
          {"Zoom Out", "zoomOutClick", QKeySequence::ZoomOut},
          {"Actual Size", "zoomToActualSizeClick", QKeySequence(QStringLiteral("Ctrl+0"))},
          {"Zoom to Fit", "zoomToFitClick", QKeySequence(QStringLiteral("Ctrl+9"))},
          separator(),
          {"Compare", "buttonCompareClick"},
          {"Crop", "buttonCropClick"},
          {"Rotate", "enterRotationMode"},
          separator(),
          {"Photo Details...", "showEXIFInfoForCurrentImage",
           QKeySequence(QStringLiteral("Ctrl+I"))},
          separator(),
          {"Enter Full Screen", "toggleFullScreen", QKeySequence::FullScreen}}},
        {"Help",
         MainMenu::kHelpMenuTag,
         {{"Quorvel Help", "helpMenuItemClick", QKeySequence::HelpContents, MainMenu::kHelpItemTag},
          separator(),
          {"Support", "supportMenuItemClick"},
          {"Acknowledgements", "acknowledgementsMenuItemClick"}}},
    };
}

// Built once; like the other submenu lists, its items get no shortcut and no tag.
const std::vector<ItemSpec>& exportItems()
{
    static const std::vector<ItemSpec> items = {
        {"Export to iPhoto...", "exportToIPhotoItemClick"},
        {"Export to Aperture...", "exportToApertureItemClick"},
        {"Open in Photoshop...", "exportToPhotoshopItemClick"},
        {"Open in Photoshop Elements...", "exportToPhotoshopElementsItemClick"},
        {"Open in Lightroom...", "exportToLightroomClick"},
    };
    return items;
}

const std::vector<ItemSpec>& helpVideoItems()
{
    static const std::vector<ItemSpec> items = {
        {"Erasing", "eraseHelpVideosClick"},       {"Clone Stamp", "cloneHelpVideoClick"},
        {"Retouch", "retouchHelpVideoClick"},      {"Adjustments", "adjustHelpVideoClick"},
        {"Crop and Rotate", "cropHelpVideoClick"},
    };
    return items;
}

const std::vector<ItemSpec>& tutorialItems()
{
    static const std::vector<ItemSpec> items = {
        {"Remove a Single Object", "removeSingleObjectClick"},
        {"Remove Multiple Objects", "removeMultipleObjectClick"},
        {"Remove Skin Blemishes", "removeSkinClick"},
        {"Remove Objects Using Two Methods", "removeObjectsUsing2AlgorithmsClick"},
        {"Remove Watermarks", "removeWatermarksClick"},
        {"Remove Wires", "removeWiresClick"},
    };
    return items;
}

// The item after which a submenu goes, by action.
QAction* itemWithAction(const QMenu* menu, const char* action)
{
    // The first item with that action, or nullptr. insertAction with a nullptr "before" appends
    // the submenu at the end of the menu.
    for (QAction* item : menu->actions()) {
        if (MainMenu::actionName(item) == QLatin1String(action))
            return item;
    }
    return nullptr;
}

QList<QAction*> allItems(const QList<QAction*>& items)
{
    QList<QAction*> all;
    for (QAction* item : items) {
        all.append(item);
        if (const QMenu* menu = MainMenu::submenu(item))
            all.append(allItems(menu->actions()));
    }
    return all;
}

} // namespace

// The menu bar is made without a parent, so it stays owned here until a window takes it.
MainMenu::MainMenu(QObject* parent) : QObject(parent), menuBar_(new QMenuBar)
{
    // The bar is drawn as a widget in the window instead of being handed to the platform's global
    // menu bar.
    menuBar_->setNativeMenuBar(false);
    buildMenus();
    // An application-wide filter, so a shortcut is validated wherever the key is pressed.
    QCoreApplication::instance()->installEventFilter(this);
}

MainMenu::~MainMenu()
{
    // A menu bar that no window took is still ours.
    if (menuBar_ && !menuBar_->parent())
        delete menuBar_.data();
}

QAction* MainMenu::itemWithTag(int tag) const
{
    // Searches every item, submenus included, and returns the first match in that order. Tag 0
    // matches any untagged item, so only nonzero tags find one particular item.
    return menuBar_ ? itemWithTag(allItems(menuBar_->actions()), tag) : nullptr;
}

QAction* MainMenu::itemWithTag(const QMenu* menu, int tag)
{
    // Looks only at the menu's own items, not into its submenus.
    return menu ? itemWithTag(menu->actions(), tag) : nullptr;
}

QAction* MainMenu::itemWithTag(const QList<QAction*>& items, int tag)
{
    for (QAction* item : items) {
        if (MainMenu::tag(item) == tag)
            return item;
    }
    return nullptr;
}

QMenu* MainMenu::submenu(const QAction* item)
{
    return item ? item->menu() : nullptr;
}

int MainMenu::tag(const QAction* item)
{
    // A null item, or one without a tag, gives 0.
    return item ? item->property(kTagProperty).toInt() : 0;
}

void MainMenu::setTag(QAction* item, int tag)
{
    item->setProperty(kTagProperty, tag);
}

QString MainMenu::actionName(const QAction* item)
{
    return item ? item->property(kActionProperty).toString() : QString();
}

QAction* MainMenu::makeItem(const QString& titleKey, const QString& action,
                            const QKeySequence& shortcut, int tag)
{
    // The title shown is the localised key, while the stored action name stays untranslated
    // because dispatch matches on it.
    auto* item = new QAction(tr_key(titleKey), this);
    item->setProperty(kActionProperty, action);
    setTag(item, tag);
    item->setShortcut(shortcut);
    // A triggered item goes through performItem, which validates it again before acting.
    connect(item, &QAction::triggered, this, [this, item] { performItem(item); });
    return item;
}

void MainMenu::validateMenu(QMenu* menu)
{
    for (QAction* item : menu->actions())
        validateItem(item);
}

void MainMenu::validateItem(QAction* item)
{
    // Separators and submenu holders have no action name, so their enabled state is left as it is.
    const QString action = actionName(item);
    if (action.isEmpty())
        return;
    MenuActionTarget* target = targetFor(action);
    // The item is disabled when no target in the chain takes the action or the target that does
    // refuses it.
    item->setEnabled(target && target->validateUserInterfaceItem(item));
}

void MainMenu::performItem(QAction* item)
{
    const QString action = actionName(item);
    MenuActionTarget* target = targetFor(action);
    // Checked again at the moment of use, so an item that was enabled earlier does nothing when
    // its target now refuses or there is no target.
    if (target && target->validateUserInterfaceItem(item))
        target->performAction(action, item);
}

bool MainMenu::eventFilter(QObject* watched, QEvent* event)
{
    // A key press is offered as a shortcut first: bring the item of that key up to date before
    // Qt decides whether it takes the press.
    if (event->type() == QEvent::ShortcutOverride && menuBar_) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // The whole tree is checked on every key press, but only items whose shortcut exactly
        // equals the pressed keys are validated.
        validateShortcutItems(allItems(menuBar_->actions()), QKeySequence(key->keyCombination()));
    }
    // The filter never consumes the event; it only updates enabled states.
    return QObject::eventFilter(watched, event);
}

void MainMenu::buildMenus()
{
    for (const MenuSpec& spec : menuTable()) {
        QMenu* menu = addMenu(QString::fromLatin1(spec.titleKey), spec.tag);
        for (const ItemSpec& item : spec.items) {
            // A null title key gives a separator; every other row becomes an item with its action,
            // shortcut and tag.
            if (!item.titleKey)
                menu->addSeparator();
            else
                menu->addAction(makeItem(QString::fromLatin1(item.titleKey),
                                         QString::fromLatin1(item.action), item.shortcut,
                                         item.tag));
        }
    }
    const auto addSubmenu = [this](QMenu* parent, QAction* before, const char* titleKey, int tag,
                                   const std::vector<ItemSpec>& items) {
        // Parented to the menu bar, so it is deleted with the bar; it is validated on showing like
        // the top-level menus.
        auto* submenu = new QMenu(tr_key(titleKey), menuBar_);
        watchMenu(submenu);
        for (const ItemSpec& item : items)
            submenu->addAction(
                makeItem(QString::fromLatin1(item.titleKey), QString::fromLatin1(item.action), {}));
        // The submenu's own action is what sits in the parent menu, so the tag goes on it, and tag
        // lookups find the submenu through it.
        QAction* holder = submenu->menuAction();
        setTag(holder, tag);
        parent->insertAction(before, holder);
    };
    // The File menu is found by its position, second in the table.
    QMenu* file = submenu(menuBar_->actions().value(1));
    // Inserted before the camera import item, so it sits right after Open. It starts empty, and
    // its tag lets it be found.
    addSubmenu(file, itemWithAction(file, "importItemClick"), "Open Recent", kOpenRecentMenuTag,
               {});
    // Goes just above Revert to Original.
    addSubmenu(file, itemWithAction(file, "revertToOriginalButtonClick"), "Export", 0,
               exportItems());
    QMenu* view = submenu(itemWithTag(kViewMenuTag));
    // An empty Background submenu above Enter Full Screen, found by its tag.
    addSubmenu(view, itemWithAction(view, "toggleFullScreen"), "Background", kBackgroundItemTag,
               {});
    QMenu* help = submenu(itemWithTag(kHelpMenuTag));
    addSubmenu(help, itemWithAction(help, "supportMenuItemClick"), "Help Videos", 0,
               helpVideoItems());
    // Both submenus go before Support, so the order is Help Videos, Tutorials, Support.
    addSubmenu(help, itemWithAction(help, "supportMenuItemClick"), "Tutorials", 0, tutorialItems());
}

QMenu* MainMenu::addMenu(const QString& titleKey, int tag)
{
    QMenu* menu = menuBar_->addMenu(tr_key(titleKey));
    // The menu's tag sits on its holder action in the bar, where itemWithTag looks.
    setTag(menu->menuAction(), tag);
    watchMenu(menu);
    return menu;
}

void MainMenu::watchMenu(QMenu* menu)
{
    // Items are validated just before the menu shows, so their enabled state reflects the targets
    // at that moment.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateMenu(menu); });
}

MenuActionTarget* MainMenu::targetFor(const QString& action) const
{
    // With no chain set, or for an item without an action, there is no target.
    if (!targetChain_ || action.isEmpty())
        return nullptr;
    // The chain is asked afresh on each call, and the first non-null target that responds wins, so
    // the chain's order decides.
    for (MenuActionTarget* target : targetChain_()) {
        if (target && target->respondsToAction(action))
            return target;
    }
    return nullptr;
}

void MainMenu::validateShortcutItems(const QList<QAction*>& items, const QKeySequence& pressed)
{
    for (QAction* item : items) {
        // Items without a shortcut are skipped; only an exact match counts.
        if (!item->shortcut().isEmpty() &&
            item->shortcut().matches(pressed) == QKeySequence::ExactMatch)
            validateItem(item);
    }
}
