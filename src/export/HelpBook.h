#pragma once
// The help book: our own HTML pages compiled in under ":/help", one anchor (<a name="...">) for
// each "More Info" link. It finds the page that holds an anchor; an unknown anchor leads to the
// top of the contents page.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace HelpBook {

// The folder of the pages and the contents page in it.
inline const QString kFolder = QStringLiteral(":/help");
inline const QString kContentsPage = QStringLiteral("index.html");

// The address of the anchor in its page ("qrc:/help/erase.html#tab2"), or of the contents page
// when no page has the anchor.
QUrl urlForAnchor(const QString& anchor);
// Every anchor of every page.
QStringList anchors();

} // namespace HelpBook
