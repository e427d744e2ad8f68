#pragma once
// The application's Twitter client: API calls become requests on the API host, each on a
// connection of its own filed under an identifier, and the replies are parsed and reported to the
// delegate by that identifier (see BXTwitterEngineDelegate for the order of the reports).
//
//   BXTwitterEngine engine(this);
//   engine.setConsumerKey(TwitterServiceSettings::consumerKey(),
//   TwitterServiceSettings::consumerSecret()); engine.getXAuthAccessTokenForUsername(name,
//   password);   // -> accessTokenReceived engine.setAccessToken(token); engine.sendUpdate("A photo
//   https://...");                  // -> statusesReceived
//
// With an access token every request is signed with OAuth; the token is obtained by xAuth from a
// user name and a password. Addresses come from TwitterServiceSettings; requests go over https
// unless told otherwise. A call answers its identifier, or an empty (null) text when a required
// argument is missing or no request could be made. Everything runs on the main thread.
//
// The class is written in three files: settings, connections and sending (BXTwitterEngine.cpp),
// the REST calls of the table (BXTwitterEngineCalls.cpp), and the replies
// (BXTwitterEngineReplies.cpp).
#include "sharing/oauth/OARequestParameter.h"
#include "sharing/oauth/OAToken.h"
#include "sharing/twitter/BXTwitterAPICall.h"
#include "sharing/twitter/BXTwitterEngineDelegate.h"
#include "sharing/twitter/BXTwitterHTTPURLConnectionDelegate.h"
#include "sharing/twitter/BXTwitterParserDelegate.h"

#include <QStringList>
#include <QVariantMap>

#include <limits>
#include <map>
#include <memory>
#include <optional>

class BXTwitterHTTPURLConnection;
class MutableURLRequest;

class BXTwitterEngine final : public BXTwitterParserDelegate,
                              public BXTwitterHTTPURLConnectionDelegate {
public:
    // The error domain of answers with a status of 400 or more; the code is the status, the
    // details hold "response" (its "statusCode" and "headers") and "body" (the answer's text).
    static inline const QString HTTPErrorDomain = QStringLiteral("HTTP");
    static inline const QString errorDomain = QStringLiteral("BXTwitterEngineErrorDomain");
    // The longest status, in UTF-16 units.
    static constexpr qsizetype maximumStatusLength = 140;
    // Coordinates meaning "no location".
    static constexpr double noCoordinate = std::numeric_limits<double>::max();

    static QString version() { return QStringLiteral("1.0.8"); }
    static std::unique_ptr<BXTwitterEngine>
    twitterEngineWithDelegate(BXTwitterEngineDelegate* delegate);
    explicit BXTwitterEngine(BXTwitterEngineDelegate* delegate);
    // Forgets the delegate and cancels every connection.
    ~BXTwitterEngine() override;
    BXTwitterEngine(const BXTwitterEngine&) = delete;
    BXTwitterEngine& operator=(const BXTwitterEngine&) = delete;

    // Settings.
    const QString& clientName() const { return clientName_; }
    const QString& clientVersion() const { return clientVersion_; }
    const QString& clientURL() const { return clientURL_; }
    const QString& clientSourceToken() const { return clientSourceToken_; }
    void setClientName(const QString& name, const QString& version, const QString& URL,
                       const QString& token);
    // Host and path prefix without scheme ("api.twitter.com/1"); empty restores the setting's.
    const QString& APIDomain() const { return APIDomain_; }
    void setAPIDomain(const QString& domain);
    const QString& searchDomain() const { return searchDomain_; }
    void setSearchDomain(const QString& domain);
    bool usesSecureConnection() const { return secureConnection_; }
    void setUsesSecureConnection(bool secure) { secureConnection_ = secure; }
    bool clearsCookies() const { return clearsCookies_; }
    void setClearsCookies(bool clears) { clearsCookies_ = clears; }
    // Bit 0: the parsed objects all at the end; bit 1: each one as it is parsed.
    int deliveryOptions() const { return deliveryOptions_; }
    void setDeliveryOptions(int options) { deliveryOptions_ = options; }

    // OAuth.
    void setConsumerKey(const QString& key, const QString& secret);
    const QString& consumerKey() const { return consumerKey_; }
    const QString& consumerSecret() const { return consumerSecret_; }
    void setAccessToken(const std::optional<OAToken>& token) { accessToken_ = token; }
    const std::optional<OAToken>& accessToken() const { return accessToken_; }
    // Asks for an access token with the user's name and password (xAuth).
    QString getXAuthAccessTokenForUsername(const QString& username, const QString& password);

    // Credentials that answer a server's challenge (each request's own, never kept elsewhere).
    const QString& username() const { return username_; }
    void setUsername(const QString& username) { username_ = username; }
    const QString& password() const { return password_; }
    // Also deletes the API host's cookies when clearsCookies() is set.
    void setUsername(const QString& username, const QString& password);

    // Connections.
    int numberOfConnections() const { return int(connections_.size()); }
    QStringList connectionIdentifiers() const;
    // Cancels the connection and tells connectionFinished; an unknown identifier does nothing.
    void closeConnection(const QString& identifier);
    // Cancels every connection without telling the delegate.
    void closeAllConnections();

    // Status updates: the text in canonical precomposed form, cut to 140 UTF-16 units at a
    // character boundary; a location only when both coordinates are on the globe.
    QString sendUpdate(const QString& status);
    QString sendUpdate(const QString& status, quint64 inReplyToID);
    QString sendUpdate(const QString& status, double latitude, double longitude);
    QString sendUpdate(const QString& status, quint64 inReplyToID, double latitude,
                       double longitude);

    // Statuses and timelines.
    QString getPublicTimeline();
    QString getHomeTimelineSinceID(quint64 sinceID, int page, int count);
    QString getHomeTimelineSinceID(quint64 sinceID, quint64 maxID, int page, int count);
    QString getFollowedTimelineSinceID(quint64 sinceID, int page, int count);
    QString getFollowedTimelineSinceID(quint64 sinceID, quint64 maxID, int page, int count);
    QString getUserTimelineFor(const QString& username, quint64 sinceID, int page, int count);
    QString getUserTimelineFor(const QString& username, quint64 sinceID, quint64 maxID, int page,
                               int count);
    QString getUpdate(quint64 updateID);
    QString sendRetweet(quint64 updateID);
    QString getRepliesStartingAtPage(int page);
    QString getRepliesSinceID(quint64 sinceID, int page, int count);
    QString getRepliesSinceID(quint64 sinceID, quint64 maxID, int page, int count);
    QString deleteUpdate(quint64 updateID);

    // Users.
    QString getFeaturedUsers();
    QString getRecentlyUpdatedFriendsFor(const QString& username, int page);
    QString getFollowersIncludingCurrentStatus(bool flag);
    QString getUserInformationFor(const QString& username);
    QString getBulkUserInformationFor(const QString& userIDs);
    QString getUserInformationForEmail(const QString& email);

    // Direct messages.
    QString getDirectMessagesSinceID(quint64 sinceID, int page);
    QString getDirectMessagesSinceID(quint64 sinceID, quint64 maxID, int page, int count);
    QString getSentDirectMessagesSinceID(quint64 sinceID, int page);
    QString getSentDirectMessagesSinceID(quint64 sinceID, quint64 maxID, int page, int count);
    QString sendDirectMessage(const QString& message, const QString& username);
    QString deleteDirectMessage(quint64 updateID);

    // Lists; the options may hold "name", "mode" and "description".
    QString getListsForUser(const QString& username);
    QString createListForUser(const QString& username, const QString& listName,
                              const QVariantMap& options);
    QString updateListForUser(const QString& username, quint64 listID, const QVariantMap& options);
    QString getListForUser(const QString& username, quint64 listID);

    // Friendships and notifications.
    QString enableUpdatesFor(const QString& username);
    QString disableUpdatesFor(const QString& username);
    QString isUser(const QString& username1, const QString& username2);
    QString enableNotificationsFor(const QString& username);
    QString disableNotificationsFor(const QString& username);
    QString block(const QString& username);
    QString unblock(const QString& username);

    // Account.
    QString checkUserCredentials();
    QString endUserSession();
    QString setProfileImageWithImageAtPath(const QString& path);
    QString setProfileBackgroundImageWithImageAtPath(const QString& path, const QString& title);
    QString setLocation(const QString& location);
    QString setNotificationsDeliveryMethod(const QString& method);
    QString getRateLimitStatus();

    // Favourites.
    QString getFavoriteUpdatesFor(const QString& username, int page);
    QString markUpdate(quint64 updateID, bool asFavorite);

    // Help.
    QString testService();
    QString getDowntimeSchedule();

    // Social graph: nothing is sent for a cursor of 0.
    QString getFriendIDsFor(const QString& username, qint64 cursor);
    QString getFollowerIDsFor(const QString& username, qint64 cursor);

    // Search.
    QString getSearchResultsForQuery(const QString& query);
    QString getSearchResultsForQuery(const QString& query, quint64 sinceID, int page, int count);
    QString getSearchResultsForQuery(const QString& query, quint64 sinceID, int page, int count,
                                     const QString& geocode);
    QString getCurrentTrends();

    // The picture at an address, as a QImage (no signature, no client headers).
    QString getImageAtURL(const QString& urlString);

    // Connection callbacks.
    void connectionDidReceiveResponse(BXTwitterHTTPURLConnection& connection) override;
    void connectionDidFinishLoading(BXTwitterHTTPURLConnection& connection) override;
    void connectionDidFailWithError(BXTwitterHTTPURLConnection& connection,
                                    const Error& error) override;

    // Parser callbacks.
    void parsingSucceededForRequest(const QString& identifier, int responseType,
                                    const std::optional<json::Array>& parsedObjects) override;
    void parsingFailedForRequest(const QString& identifier, int responseType,
                                 const Error& error) override;
    void parsedObject(const json::Value& object, const QString& identifier,
                      int responseType) override;

    // Form and query text: each pair "name=value" with both escaped, joined by "&", after base,
    // with "?" before the first pair when prefixed.
    static QString queryString(const QString& base, const OARequestParameters& parameters,
                               bool prefixed);
    // Every byte of the UTF-8 text but letters, digits and "-._~" as "%XX".
    static QString encodeString(const QString& text);

private:
    // Sending (BXTwitterEngine.cpp).
    std::unique_ptr<MutableURLRequest> baseRequest(const QString& method, const QString& path,
                                                   int requestType,
                                                   OARequestParameters queryParameters) const;
    QString sendRequest(const QString& method, const QString& path,
                        const OARequestParameters& queryParameters, const QString& body,
                        int requestType, int responseType);
    QString sendDataRequest(const QString& method, const QString& path,
                            const OARequestParameters& fields, const QString& filePath,
                            int requestType, int responseType);
    // answersChallenges: whether the engine's credentials may answer the server (API hosts only).
    QString startConnection(MutableURLRequest& request, int requestType, int responseType,
                            bool answersChallenges = true);
    QString sendCall(const BXTwitterAPICall& call, const QStringList& pathArguments = {},
                     const OARequestParameters& parameters = {});
    // Shapes of call (BXTwitterEngineCalls.cpp): the signed-in user's call without a name, the
    // named user's with one; a call that needs a name; a cursor call; an image upload.
    QString sendUserCall(const BXTwitterAPICall& ownCall, const BXTwitterAPICall& userCall,
                         const QString& username, const OARequestParameters& parameters);
    QString sendNamedUserCall(const BXTwitterAPICall& call, const QString& username);
    QString sendCursorCall(const BXTwitterAPICall& ownCall, const BXTwitterAPICall& userCall,
                           const QString& username, qint64 cursor);
    QString sendUploadCall(const BXTwitterAPICall& call, const OARequestParameters& fields,
                           const QString& filePath);
    QUrl APIRootURL() const;

    // Replies (BXTwitterEngineReplies.cpp).
    void parseDataForConnection(const BXTwitterHTTPURLConnection& connection);
    void dispatchResults(const QString& identifier, int responseType, const json::Array& objects);
    void reportImage(const BXTwitterHTTPURLConnection& connection);
    void reportAccessToken(const BXTwitterHTTPURLConnection& connection);
    Error HTTPError(const BXTwitterHTTPURLConnection& connection) const;
    bool isRunning(const std::weak_ptr<const void>& alive, const QString& identifier) const;
    void endConnection(const QString& identifier);
    BXTwitterEngineDelegate* delegate() const { return delegate_.get(); }

    DelegatePointer<BXTwitterEngineDelegate> delegate_;
    std::map<QString, std::shared_ptr<BXTwitterHTTPURLConnection>> connections_;
    QString clientName_ = QStringLiteral("BXTwitterEngine");
    QString clientVersion_ = QStringLiteral("1.0");
    QString clientURL_ = QStringLiteral("https://quorvel.org/twitter-engine");
    QString clientSourceToken_ = QStringLiteral("bxtwitterengine");
    QString APIDomain_;
    QString searchDomain_;
    bool secureConnection_ = true;
    bool clearsCookies_ = false;
    int deliveryOptions_ = 1;
    QString consumerKey_;
    QString consumerSecret_;
    std::optional<OAToken> accessToken_;
    QString username_;
    QString password_;
};
