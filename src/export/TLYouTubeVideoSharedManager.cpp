// TLYouTubeVideoSharedManager: one asynchronous GET at a time through the GUI thread's network
// access manager; the reply is read whole when it has finished.
#include "export/TLYouTubeVideoSharedManager.h"

#include "export/PropertyList.h"
#include "kit/ServiceUtils.h"
#include "platform/foundation/UserDefaults.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// True for the name "localhost" and for any loopback address literal; other host names are not
// resolved.
bool isThisMachine(const QUrl& url)
{
    const QString host = url.host();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

} // namespace

TLYouTubeVideoSharedManager& TLYouTubeVideoSharedManager::sharedManager()
{
    // The static is made once, on the first call, and that first call also asks it to download.
    static TLYouTubeVideoSharedManager* manager = [] {
        auto* made = new TLYouTubeVideoSharedManager(UserDefaults::standard());
        made->loadVideosFromServer();
        return made;
    }();
    return *manager;
}

TLYouTubeVideoSharedManager::TLYouTubeVideoSharedManager(UserDefaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults), network_(new QNetworkAccessManager(this))
{
}

TLYouTubeVideoSharedManager::~TLYouTubeVideoSharedManager()
{
    // reply_ is a QPointer, so it is null once the reply has been deleted; a reply still running
    // is stopped here.
    if (reply_)
        reply_->abort();
}

QUrl TLYouTubeVideoSharedManager::listUrl(const QString& serverAddress)
{
    QUrl url(serverAddress.trimmed());
    if (serverAddress.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty())
        return {};
    // Plain http passes only for this machine; any other scheme gives an empty address.
    const bool safe = url.scheme() == QLatin1String("https") ||
                      (url.scheme() == QLatin1String("http") && isThisMachine(url));
    if (!safe)
        return {};
    // Only the scheme, host, port and user info survive, so the configured address's own path,
    // query and fragment are dropped.
    url.setPath(kListPath);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

void TLYouTubeVideoSharedManager::loadVideosFromServer()
{
    if (isLoading() || !ServiceUtils::connectedToNetwork())
        return;
    const QUrl url = listUrl(defaults_.string(kListUrlKey));
    if (url.isEmpty())
        return;
    QNetworkRequest request(url);
    // AlwaysNetwork skips the cache, so each download reads the server's current list.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(int(timeout_.count()));
    reply_ = network_->get(request);
    // Aborting from watchSize ends the reply with an error, so replyFinished drops it.
    connect(reply_, &QNetworkReply::downloadProgress, this,
            &TLYouTubeVideoSharedManager::watchSize);
    connect(reply_, &QNetworkReply::finished, this, &TLYouTubeVideoSharedManager::replyFinished);
}

// Stops a reply that grows past the limit without waiting for its end.
void TLYouTubeVideoSharedManager::watchSize(qint64 received)
{
    if (received > kMaxListBytes && reply_)
        reply_->abort();
}

void TLYouTubeVideoSharedManager::replyFinished()
{
    // reply_ is cleared first, so isLoading turns false whatever happens to this reply and a new
    // download may start.
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    if (!reply)
        return;
    // deleteLater is used because this runs inside the reply's own finished signal.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return;
    // Reading one byte past the limit tells a long body apart: a body of exactly 1 MiB is kept,
    // and one of 1 MiB plus one byte is rejected.
    const QByteArray body = reply->read(kMaxListBytes + 1);
    if (body.size() > kMaxListBytes)
        return;
    if (const std::optional<QVariantMap> list = listFromReply(body))
        store(*list);
}

std::optional<QVariantMap> TLYouTubeVideoSharedManager::listFromReply(const QByteArray& body)
{
    const std::optional<QVariant> object = PropertyList::fromXml(body);
    if (!object || object->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return object->toMap();
}

void TLYouTubeVideoSharedManager::store(const QVariantMap& list)
{
    // list_ answers youTubeVideoDictionary from now on, and the setting keeps the list for later
    // launches.
    list_ = list;
    defaults_.setObject(TLYouTubeVideoLoadedVideosLinks, list);
    defaults_.synchronize();
}

QVariantMap TLYouTubeVideoSharedManager::youTubeVideoDictionary() const
{
    return list_ ? *list_ : defaults_.dictionary(TLYouTubeVideoLoadedVideosLinks);
}

QVariant TLYouTubeVideoSharedManager::youTubeLinkForKey(const QString& key) const
{
    return youTubeVideoDictionary().value(key);
}

QString TLYouTubeVideoSharedManager::youTubeLinkForKey(const QString& key, int index) const
{
    const QVariant value = youTubeLinkForKey(key);
    // A single identifier string that is not in a list gives an empty result.
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
        return {};
    const QVariantList list = value.toList();
    // With two identifiers, index 1 gives the second one, and index 2 or -1 gives an empty string.
    return index >= 0 && index < list.size() ? list.at(index).toString() : QString();
}
