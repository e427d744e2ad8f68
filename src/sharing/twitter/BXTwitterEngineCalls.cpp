// BXTwitterEngine, the REST calls: each collects its path arguments and parameters and hands them
// with its row of the call table to sendCall. Every parameter of a POST travels in its body. A
// user name is escaped into one path segment.
#include "sharing/twitter/BXTwitterEngine.h"

#include "sharing/oauth/MutableURLRequest.h"
#include "sharing/twitter/TwitterText.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace calls = BXTwitterAPICalls;

namespace {

// The service's limits, in UTF-16 units.
constexpr qsizetype maximumDirectMessageLength = 140;
// setLocation cuts the location to this many units with TwitterText::cutToLength.
constexpr qsizetype maximumLocationLength = 30;

// boundaryFor replaces this default only when the upload's content already holds it.
const QByteArray defaultBoundary = "0xKhTmLbOuNdArY";

QString number(quint64 value)
{
    return QString::number(value);
}

OARequestParameters pagingParameters(quint64 sinceID, quint64 maxID, int page, int count)
{
    OARequestParameters parameters;
    if (sinceID != 0)
        parameters.append({QStringLiteral("since_id"), number(sinceID)});
    if (maxID != 0)
        parameters.append({QStringLiteral("max_id"), number(maxID)});
    if (page > 0)
        parameters.append({QStringLiteral("page"), QString::number(page)});
    if (count > 0)
        parameters.append({QStringLiteral("count"), QString::number(count)});
    return parameters;
}

OARequestParameters pageParameter(int page)
{
    return pagingParameters(0, 0, page, 0);
}

// The named options present, in the order given.
OARequestParameters listOptions(const QVariantMap& options, const QStringList& names)
{
    // Names missing from the options are skipped. Values go through toString, and the order
    // follows the names list, not the map.
    OARequestParameters parameters;
    for (const QString& name : names) {
        if (options.contains(name))
            parameters.append({name, options.value(name).toString()});
    }
    return parameters;
}

// A text for a quoted multipart header value: no quotes, no line breaks.
QByteArray headerSafe(const QString& text)
{
    QString safe = text;
    // Removing CR and LF stops a file name from starting a new header line. Replacing '"' with
    // "%22" stops it from closing the quoted value, so a"b.png becomes a%22b.png.
    safe.remove('\r').remove('\n').replace('"', QStringLiteral("%22"));
    return safe.toUtf8();
}

// The usual boundary, unless the content holds it; then one made unique by random digits.
QByteArray boundaryFor(const QByteArray& content)
{
    QByteArray boundary = defaultBoundary;
    // Retries with a random 64-bit hex suffix until the boundary no longer occurs in the file
    // bytes or the field values.
    while (content.contains(boundary))
        boundary =
            defaultBoundary + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    return boundary;
}

QByteArray textPart(const QByteArray& boundary, const OARequestParameter& field)
{
    // Only the field name is made header-safe. The value is written as raw UTF-8, which is why
    // boundaryFor checks the values too.
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" +
           headerSafe(field.name()) + "\"\r\n\r\n" + field.value().toUtf8() + "\r\n";
}

QByteArray imagePart(const QByteArray& boundary, const QString& filePath, const QByteArray& bytes)
{
    const QFileInfo info(filePath);
    // The part's Content-Type comes from the file's suffix ("photo.png" gives "image/png"). The
    // part ends with the closing "--boundary--", so it must be the last part.
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"image\"; filename=\"" +
           headerSafe(info.fileName()) + "\"\r\nContent-Type: image/" + headerSafe(info.suffix()) +
           "\r\nContent-Transfer-Encoding: binary\r\n\r\n" + bytes + "\r\n--" + boundary + "--\r\n";
}

} // namespace

// --- The upload body and the picture fetch ---

QString BXTwitterEngine::sendDataRequest(const QString& method, const QString& path,
                                         const OARequestParameters& fields, const QString& filePath,
                                         int requestType, int responseType)
{
    QFile file(filePath);
    // An unreadable file yields an empty identifier and nothing is sent.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QByteArray content = bytes;
    // Field names are not added to this content, only the values and the file bytes.
    for (const OARequestParameter& field : fields)
        content += field.value().toUtf8();
    const QByteArray boundary = boundaryFor(content);
    // The Content-Type is passed as the only query parameter, so baseRequest's takeParameter lifts
    // it into the header and the query stays empty.
    const auto request = baseRequest(
        method, path, requestType,
        {{QStringLiteral("Content-Type"),
          QStringLiteral("multipart/form-data; boundary=") + QString::fromLatin1(boundary)}});
    if (!request)
        return {};
    if (method == QLatin1String("POST")) {
        QByteArray body;
        for (const OARequestParameter& field : fields)
            body += textPart(boundary, field);
        // Text parts come first and the image last, because imagePart closes the multipart body.
        request->setHTTPBody(body + imagePart(boundary, filePath, bytes));
    }
    return startConnection(*request, requestType, responseType);
}

QString BXTwitterEngine::getImageAtURL(const QString& urlString)
{
    // Built directly rather than through baseRequest, so it has no signature, no client headers
    // and no path escaping.
    MutableURLRequest request(QUrl(urlString, QUrl::TolerantMode));
    if (!request.hasSendableURL())
        return {};
    // false keeps the engine's credentials from answering the picture host.
    return startConnection(request, calls::imageRequestType, calls::imageResponseType, false);
}

// --- Shapes of call ---

QString BXTwitterEngine::sendUserCall(const BXTwitterAPICall& ownCall,
                                      const BXTwitterAPICall& userCall, const QString& username,
                                      const OARequestParameters& parameters)
{
    // An empty name selects the signed-in user's call, which has no path arguments.
    if (username.isEmpty())
        return sendCall(ownCall, {}, parameters);
    // encodeString turns "a/b" into "a%2Fb", and escapedPath keeps that "%", so the name stays one
    // path segment.
    return sendCall(userCall, {encodeString(username)}, parameters);
}

QString BXTwitterEngine::sendNamedUserCall(const BXTwitterAPICall& call, const QString& username)
{
    // This call needs a name; without one, nothing is sent.
    if (username.isEmpty())
        return {};
    return sendCall(call, {encodeString(username)});
}

QString BXTwitterEngine::sendCursorCall(const BXTwitterAPICall& ownCall,
                                        const BXTwitterAPICall& userCall, const QString& username,
                                        qint64 cursor)
{
    // A cursor of 0 sends nothing. Any other value, such as -1, is sent as text ("cursor=-1").
    if (cursor == 0)
        return {};
    return sendUserCall(ownCall, userCall, username,
                        {{QStringLiteral("cursor"), QString::number(cursor)}});
}

QString BXTwitterEngine::sendUploadCall(const BXTwitterAPICall& call,
                                        const OARequestParameters& fields, const QString& filePath)
{
    const QString path =
        QString::fromLatin1(call.pathFormat).replace(QStringLiteral("%@"), QStringLiteral("json"));
    return sendDataRequest(QString::fromLatin1(call.method), path, fields, filePath,
                           call.requestType, call.responseType);
}

// --- Statuses and timelines ---

QString BXTwitterEngine::getPublicTimeline()
{
    return sendCall(calls::publicTimeline);
}

QString BXTwitterEngine::getHomeTimelineSinceID(quint64 sinceID, int page, int count)
{
    // maxID 0 leaves out max_id.
    return getHomeTimelineSinceID(sinceID, 0, page, count);
}

QString BXTwitterEngine::getHomeTimelineSinceID(quint64 sinceID, quint64 maxID, int page, int count)
{
    return sendCall(calls::homeTimeline, {}, pagingParameters(sinceID, maxID, page, count));
}

QString BXTwitterEngine::getFollowedTimelineSinceID(quint64 sinceID, int page, int count)
{
    return getFollowedTimelineSinceID(sinceID, 0, page, count);
}

QString BXTwitterEngine::getFollowedTimelineSinceID(quint64 sinceID, quint64 maxID, int page,
                                                    int count)
{
    return sendCall(calls::followedTimeline, {}, pagingParameters(sinceID, maxID, page, count));
}

QString BXTwitterEngine::getUserTimelineFor(const QString& username, quint64 sinceID, int page,
                                            int count)
{
    return getUserTimelineFor(username, sinceID, 0, page, count);
}

QString BXTwitterEngine::getUserTimelineFor(const QString& username, quint64 sinceID, quint64 maxID,
                                            int page, int count)
{
    return sendUserCall(calls::ownTimeline, calls::userTimeline, username,
                        pagingParameters(sinceID, maxID, page, count));
}

QString BXTwitterEngine::getUpdate(quint64 updateID)
{
    // The ID becomes a decimal path argument made only of digits, so it needs no encodeString.
    return sendCall(calls::showUpdate, {number(updateID)});
}

QString BXTwitterEngine::sendRetweet(quint64 updateID)
{
    return sendCall(calls::retweet, {number(updateID)});
}

QString BXTwitterEngine::getRepliesStartingAtPage(int page)
{
    return getRepliesSinceID(0, 0, page, 0);
}

QString BXTwitterEngine::getRepliesSinceID(quint64 sinceID, int page, int count)
{
    return getRepliesSinceID(sinceID, 0, page, count);
}

QString BXTwitterEngine::getRepliesSinceID(quint64 sinceID, quint64 maxID, int page, int count)
{
    return sendCall(calls::replies, {}, pagingParameters(sinceID, maxID, page, count));
}

QString BXTwitterEngine::deleteUpdate(quint64 updateID)
{
    return sendCall(calls::deleteUpdate, {number(updateID)});
}

// --- Users ---

QString BXTwitterEngine::getFeaturedUsers()
{
    return sendCall(calls::featuredUsers);
}

QString BXTwitterEngine::getRecentlyUpdatedFriendsFor(const QString& username, int page)
{
    return sendUserCall(calls::ownRecentlyUpdatedFriends, calls::recentlyUpdatedFriends, username,
                        pageParameter(page));
}

QString BXTwitterEngine::getFollowersIncludingCurrentStatus(bool flag)
{
    OARequestParameters parameters;
    // "lite=true" is sent only when flag is false; true sends no parameter.
    if (!flag)
        parameters.append({QStringLiteral("lite"), QStringLiteral("true")});
    return sendCall(calls::followers, {}, parameters);
}

QString BXTwitterEngine::getUserInformationFor(const QString& username)
{
    return sendNamedUserCall(calls::userInformation, username);
}

QString BXTwitterEngine::getBulkUserInformationFor(const QString& userIDs)
{
    // An empty list yields an empty identifier; otherwise the whole text goes as one "user_id"
    // value.
    if (userIDs.isEmpty())
        return {};
    return sendCall(calls::bulkUserInformation, {}, {{QStringLiteral("user_id"), userIDs}});
}

QString BXTwitterEngine::getUserInformationForEmail(const QString& email)
{
    if (email.isEmpty())
        return {};
    return sendCall(calls::userInformationForEmail, {}, {{QStringLiteral("email"), email}});
}

// --- Direct messages ---

QString BXTwitterEngine::getDirectMessagesSinceID(quint64 sinceID, int page)
{
    return getDirectMessagesSinceID(sinceID, 0, page, 0);
}

QString BXTwitterEngine::getDirectMessagesSinceID(quint64 sinceID, quint64 maxID, int page,
                                                  int count)
{
    return sendCall(calls::directMessages, {}, pagingParameters(sinceID, maxID, page, count));
}

QString BXTwitterEngine::getSentDirectMessagesSinceID(quint64 sinceID, int page)
{
    return getSentDirectMessagesSinceID(sinceID, 0, page, 0);
}

QString BXTwitterEngine::getSentDirectMessagesSinceID(quint64 sinceID, quint64 maxID, int page,
                                                      int count)
{
    return sendCall(calls::sentDirectMessages, {}, pagingParameters(sinceID, maxID, page, count));
}

QString BXTwitterEngine::sendDirectMessage(const QString& message, const QString& username)
{
    // Both are required. The user name goes in the body, not the path, so encodeString is not
    // applied here.
    if (message.isEmpty() || username.isEmpty())
        return {};
    return sendCall(
        calls::sendDirectMessage, {},
        {{QStringLiteral("text"), TwitterText::cutToLength(message, maximumDirectMessageLength)},
         {QStringLiteral("user"), username}});
}

QString BXTwitterEngine::deleteDirectMessage(quint64 updateID)
{
    return sendCall(calls::deleteDirectMessage, {number(updateID)});
}

// --- Lists ---

QString BXTwitterEngine::getListsForUser(const QString& username)
{
    return sendNamedUserCall(calls::listsForUser, username);
}

QString BXTwitterEngine::createListForUser(const QString& username, const QString& listName,
                                           const QVariantMap& options)
{
    if (username.isEmpty() || listName.isEmpty())
        return {};
    OARequestParameters parameters =
        listOptions(options, {QStringLiteral("mode"), QStringLiteral("description")});
    parameters.append({QStringLiteral("name"), listName});
    return sendCall(calls::createList, {encodeString(username)}, parameters);
}

QString BXTwitterEngine::updateListForUser(const QString& username, quint64 listID,
                                           const QVariantMap& options)
{
    // A listID of 0 counts as missing, so nothing is sent.
    if (username.isEmpty() || listID == 0)
        return {};
    const OARequestParameters parameters = listOptions(
        options, {QStringLiteral("name"), QStringLiteral("mode"), QStringLiteral("description")});
    // Two path arguments, the escaped name and the ID, fill the format before "json".
    return sendCall(calls::updateList, {encodeString(username), number(listID)}, parameters);
}

QString BXTwitterEngine::getListForUser(const QString& username, quint64 listID)
{
    if (username.isEmpty() || listID == 0)
        return {};
    return sendCall(calls::showList, {encodeString(username), number(listID)});
}

// --- Friendships and notifications ---

QString BXTwitterEngine::enableUpdatesFor(const QString& username)
{
    return sendNamedUserCall(calls::enableUpdates, username);
}

QString BXTwitterEngine::disableUpdatesFor(const QString& username)
{
    return sendNamedUserCall(calls::disableUpdates, username);
}

QString BXTwitterEngine::isUser(const QString& username1, const QString& username2)
{
    if (username1.isEmpty() || username2.isEmpty())
        return {};
    // Both names travel as parameters, not as path segments.
    return sendCall(calls::friendshipExists, {},
                    {{QStringLiteral("user_a"), username1}, {QStringLiteral("user_b"), username2}});
}

QString BXTwitterEngine::enableNotificationsFor(const QString& username)
{
    return sendNamedUserCall(calls::followNotifications, username);
}

QString BXTwitterEngine::disableNotificationsFor(const QString& username)
{
    return sendNamedUserCall(calls::leaveNotifications, username);
}

QString BXTwitterEngine::block(const QString& username)
{
    return sendNamedUserCall(calls::block, username);
}

QString BXTwitterEngine::unblock(const QString& username)
{
    return sendNamedUserCall(calls::unblock, username);
}

// --- Account ---

QString BXTwitterEngine::checkUserCredentials()
{
    return sendCall(calls::verifyCredentials);
}

QString BXTwitterEngine::endUserSession()
{
    return sendCall(calls::endSession);
}

QString BXTwitterEngine::setProfileImageWithImageAtPath(const QString& path)
{
    return sendUploadCall(calls::updateProfileImage, {}, path);
}

QString BXTwitterEngine::setProfileBackgroundImageWithImageAtPath(const QString& path,
                                                                  const QString& title)
{
    OARequestParameters fields;
    if (!title.isEmpty())
        fields.append({QStringLiteral("title"), title});
    return sendUploadCall(calls::updateProfileBackgroundImage, fields, path);
}

QString BXTwitterEngine::setLocation(const QString& location)
{
    if (location.isEmpty())
        return {};
    return sendCall(
        calls::updateLocation, {},
        {{QStringLiteral("location"), TwitterText::cutToLength(location, maximumLocationLength)}});
}

QString BXTwitterEngine::setNotificationsDeliveryMethod(const QString& method)
{
    // An empty method is sent as "none".
    const QString device = method.isEmpty() ? QStringLiteral("none") : method;
    return sendCall(calls::updateDeliveryDevice, {}, {{QStringLiteral("device"), device}});
}

QString BXTwitterEngine::getRateLimitStatus()
{
    return sendCall(calls::rateLimitStatus);
}

// --- Favourites ---

QString BXTwitterEngine::getFavoriteUpdatesFor(const QString& username, int page)
{
    return sendUserCall(calls::ownFavorites, calls::favorites, username, pageParameter(page));
}

QString BXTwitterEngine::markUpdate(quint64 updateID, bool asFavorite)
{
    // The flag chooses between the create and destroy rows of the table.
    return sendCall(asFavorite ? calls::createFavorite : calls::destroyFavorite,
                    {number(updateID)});
}

// --- Help ---

QString BXTwitterEngine::testService()
{
    return sendCall(calls::testService);
}

QString BXTwitterEngine::getDowntimeSchedule()
{
    return sendCall(calls::downtimeSchedule);
}

// --- Social graph ---

QString BXTwitterEngine::getFriendIDsFor(const QString& username, qint64 cursor)
{
    return sendCursorCall(calls::ownFriendIDs, calls::friendIDs, username, cursor);
}

QString BXTwitterEngine::getFollowerIDsFor(const QString& username, qint64 cursor)
{
    return sendCursorCall(calls::ownFollowerIDs, calls::followerIDs, username, cursor);
}

// --- Search ---

QString BXTwitterEngine::getSearchResultsForQuery(const QString& query)
{
    return getSearchResultsForQuery(query, 0, 0, 0, {});
}

QString BXTwitterEngine::getSearchResultsForQuery(const QString& query, quint64 sinceID, int page,
                                                  int count)
{
    return getSearchResultsForQuery(query, sinceID, page, count, {});
}

QString BXTwitterEngine::getSearchResultsForQuery(const QString& query, quint64 sinceID, int page,
                                                  int count, const QString& geocode)
{
    // "q" is sent even when the query is empty.
    OARequestParameters parameters{{QStringLiteral("q"), query}};
    // count is passed as 0 so pagingParameters adds no "count"; a positive count goes out as "rpp"
    // instead (20 gives rpp=20).
    parameters += pagingParameters(sinceID, 0, page, 0);
    if (count > 0)
        parameters.append({QStringLiteral("rpp"), QString::number(count)});
    if (!geocode.isEmpty())
        parameters.append({QStringLiteral("geocode"), geocode});
    // baseRequest sends the search request type to searchDomain_.
    return sendCall(calls::search, {}, parameters);
}

QString BXTwitterEngine::getCurrentTrends()
{
    // Trends also go to searchDomain_ through baseRequest's request-type check.
    return sendCall(calls::currentTrends);
}
