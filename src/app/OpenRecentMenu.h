#pragma once
// The File menu's Open Recent list. It is rebuilt from the recent documents each time it opens:
// one item per file, named after the file (with its folder when two files share a name), then
// Clear Menu. The items act through the main menu's targets, so they are enabled and performed
// like every other item: the main window opens a recent file as its Open command would
// (kOpenAction, the file's URL as the item's data), the document controller empties the list
// (kClearAction).
#include <QObject>
#include <QString>
#include <QUrl>

class MainMenu;
class QAction;
class QMenu;
class RecentDocuments;

class OpenRecentMenu : public QObject {
    Q_OBJECT
public:
    static inline const QString kOpenAction = QStringLiteral("openRecentDocument");
    static inline const QString kClearAction = QStringLiteral("clearRecentDocuments");

    OpenRecentMenu(MainMenu& mainMenu, RecentDocuments& recentDocuments);

    // The submenu; nullptr when the main menu has none.
    QMenu* menu() const;
    // Makes the items anew from the list and validates them.
    void rebuild();
    // The file an item opens; empty for other items.
    static QUrl documentURL(const QAction* item);

private:
    void removeItems();

    MainMenu& mainMenu_;
    RecentDocuments& recentDocuments_;
};
