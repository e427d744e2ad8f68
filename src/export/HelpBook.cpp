// HelpBook: the pages are read once and their anchor names kept by page.
#include "export/HelpBook.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace HelpBook {

namespace {

// Anchor name → page file name.
QHash<QString, QString> readAnchorIndex()
{
    // The pattern is compiled once and captures the quoted name, ignoring case, so <A NAME =
    // "tab2"> also matches.
    static const QRegularExpression anchorPattern(
        QStringLiteral(R"re(<a\s+name\s*=\s*"([^"]+)")re"),
        QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> index;
    const QStringList pages =
        QDir(kFolder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    for (const QString& page : pages) {
        QFile file(kFolder + QLatin1Char('/') + page);
        // Pages that cannot be opened are skipped, and their anchors fall back to the contents
        // page.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = anchorPattern.globalMatch(text); match.hasNext();)
            index.insert(match.next().captured(1), page);
    }
    return index;
}

const QHash<QString, QString>& anchorIndex()
{
    // Built on the first call only (C++ gives local statics one-time initialisation); later calls
    // reuse the index.
    static const QHash<QString, QString> index = readAnchorIndex();
    return index;
}

QUrl pageUrl(const QString& page)
{
    // Example: "index.html" gives "qrc:/help/index.html".
    return QUrl(QStringLiteral("qrc") + kFolder + QLatin1Char('/') + page);
}

} // namespace

QUrl urlForAnchor(const QString& anchor)
{
    const auto found = anchorIndex().constFind(anchor);
    // An empty or unknown anchor gives the contents page with no fragment.
    if (anchor.isEmpty() || found == anchorIndex().cend())
        return pageUrl(kContentsPage);
    QUrl url = pageUrl(found.value());
    url.setFragment(anchor);
    return url;
}

QStringList anchors()
{
    return anchorIndex().keys();
}

} // namespace HelpBook
