// The Open Recent list (see the header).
#include "app/OpenRecentMenu.h"

#include "app/MainMenu.h"
#include "app/RecentDocuments.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

const char* const kDocumentProperty = "recentDocumentURL";

// The items' titles: file names, with the folder added where names repeat. An ampersand would
// mark a mnemonic, so it is doubled.
QStringList itemTitles(const QList<QUrl>& urls)
{
    QStringList names;
    for (const QUrl& url : urls)
        names.append(QFileInfo(url.toLocalFile()).fileName());
    QStringList titles;
    for (qsizetype i = 0; i < urls.size(); ++i) {
        QString title = names[i];
        if (names.count(names[i]) > 1)
            title += QStringLiteral(" — ") + QFileInfo(urls[i].toLocalFile()).dir().dirName();
        titles.append(title.replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
    return titles;
}

} // namespace

OpenRecentMenu::OpenRecentMenu(MainMenu& mainMenu, RecentDocuments& recentDocuments)
    : mainMenu_(mainMenu), recentDocuments_(recentDocuments)
{
    if (QMenu* recent = menu())
        connect(recent, &QMenu::aboutToShow, this, [this] { rebuild(); });
}

QMenu* OpenRecentMenu::menu() const
{
    return MainMenu::submenu(mainMenu_.itemWithTag(MainMenu::kOpenRecentMenuTag));
}

void OpenRecentMenu::rebuild()
{
    QMenu* recent = menu();
    if (!recent)
        return;
    removeItems();
    const QList<QUrl> urls = recentDocuments_.recentDocumentURLs();
    const QStringList titles = itemTitles(urls);
    for (qsizetype i = 0; i < urls.size(); ++i) {
        QAction* item = mainMenu_.makeItem(QString(), kOpenAction, {});
        item->setText(titles[i]);
        item->setToolTip(urls[i].toLocalFile());
        item->setProperty(kDocumentProperty, urls[i]);
        recent->addAction(item);
    }
    if (!urls.isEmpty())
        recent->addSeparator();
    recent->addAction(mainMenu_.makeItem(QStringLiteral("Clear Menu"), kClearAction, {}));
    mainMenu_.validateMenu(recent);
}

QUrl OpenRecentMenu::documentURL(const QAction* item)
{
    return item ? item->property(kDocumentProperty).toUrl() : QUrl();
}

void OpenRecentMenu::removeItems()
{
    // The items belong to the main menu (or to this menu, for separators): deleting them takes
    // them out of the menu too.
    const QList<QAction*> items = menu()->actions();
    for (QAction* item : items)
        delete item;
}
