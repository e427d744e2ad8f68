#pragma once
// The application's main menu: the menus and items of the menu bar, each item a QAction that
// carries a tag (as the window code finds items by) and the name of its action. Items are
// validated by the targets that perform them (MenuActionTarget) each time a menu opens and
// before a key shortcut fires, so an item is enabled only when something can act on it now.
//
// Tags the window code relies on: kInstallPluginsItemTag (hidden in plug-in mode), kHelpMenuTag
// with kHelpItemTag in its submenu (the welcome item follows it), kViewMenuTag with
// kBackgroundItemTag in its submenu (the background list), kOpenRecentMenuTag (the File menu's
// Open Recent list, filled by OpenRecentMenu).
#include <QList>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class MenuActionTarget;
class QAction;
class QKeySequence;
class QMenu;

class MainMenu : public QObject {
    Q_OBJECT
public:
    static constexpr int kInstallPluginsItemTag = 120310;
    static constexpr int kHelpMenuTag = 7990;
    static constexpr int kHelpItemTag = 7991;
    static constexpr int kViewMenuTag = 120312;
    static constexpr int kBackgroundItemTag = 120313;
    static constexpr int kOpenRecentMenuTag = 120314;

    // The targets to ask, in order, at the moment of asking.
    using TargetChain = std::function<QList<MenuActionTarget*>()>;

    explicit MainMenu(QObject* parent = nullptr);
    ~MainMenu() override;

    // The menu bar; it belongs to the main menu until a window takes it as a child.
    QMenuBar* menuBar() const { return menuBar_; }
    void setTargetChain(TargetChain chain) { targetChain_ = std::move(chain); }

    // The item with the tag anywhere in the menu (tags are unique), or nullptr.
    QAction* itemWithTag(int tag) const;
    static QAction* itemWithTag(const QMenu* menu, int tag);
    static QAction* itemWithTag(const QList<QAction*>& items, int tag);
    // The submenu of an item; nullptr for a plain item.
    static QMenu* submenu(const QAction* item);

    static int tag(const QAction* item);
    static void setTag(QAction* item, int tag);
    static QString actionName(const QAction* item);
    // A new item (title: a localisation key) for an action; it is performed through the targets.
    QAction* makeItem(const QString& titleKey, const QString& action, const QKeySequence& shortcut,
                      int tag = 0);

    // Enables each item of menu by its target's validation; submenus are validated when they open.
    void validateMenu(QMenu* menu);
    void validateItem(QAction* item);
    // Performs the item through its target when it validates.
    void performItem(QAction* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    QMenu* addMenu(const QString& titleKey, int tag = 0);
    void watchMenu(QMenu* menu);
    MenuActionTarget* targetFor(const QString& action) const;
    void validateShortcutItems(const QList<QAction*>& items, const QKeySequence& pressed);

    QPointer<QMenuBar> menuBar_;
    TargetChain targetChain_;
};
