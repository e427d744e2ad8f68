// TLYouTubeWindowController: check, build the address, hand it to the browser.
#include "export/TLYouTubeWindowController.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Workspace.h"

#include <QRegularExpression>

TLYouTubeWindowController::TLYouTubeWindowController(QObject* parent)
    : QObject(parent), pageOpener_(&Workspace::openURL)
{
}

bool TLYouTubeWindowController::isValidVideoIdentifier(const QString& identifier)
{
    // anchoredPattern makes the whole identifier match, so one stray character or a 65th character
    // fails it; the static regex is compiled only once.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{1,64}")));
    return pattern.match(identifier).hasMatch();
}

QUrl TLYouTubeWindowController::videoPageUrl(const QString& serviceAddress,
                                             const QString& identifier)
{
    QUrl url(serviceAddress.trimmed());
    // Only https with a host is used, and the identifier is checked first, so only the allowed
    // characters reach the path.
    if (!isValidVideoIdentifier(identifier) || !url.isValid() ||
        url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return {};
    url.setPath(QStringLiteral("/v/") + identifier);
    url.setQuery(QStringLiteral("version=3&feature=player_embedded&autoplay=1&showinfo=0"));
    url.setFragment(QString());
    return url;
}

bool TLYouTubeWindowController::setYouTubeVideoName(const QString& identifier)
{
    // The name is kept even when nothing opens, so youTubeVideoName reports the last one asked
    // for.
    youTubeVideoName_ = identifier;
    const QUrl page = videoPageUrl(UserDefaults::standard().string(kServiceUrlKey), identifier);
    return !page.isEmpty() && pageOpener_ && pageOpener_(page);
}
