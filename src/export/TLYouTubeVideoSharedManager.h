#pragma once
// The one shared manager of the online help-video list: a dictionary from list keys to a video
// identifier or a list of identifiers, downloaded once per launch from the content server and
// kept in the settings under "TLYouTubeVideoLoadedVideosLinks".
//
// The server's address is the setting "HelpVideoListURL" (https; plain http only to this
// machine, for tests). It is empty by default, so no request is made until one is set. A download
// starts only when the network check says the machine is online and none is running; it runs in
// the background with a 5-second transfer time-out and never blocks the GUI thread. Only an XML
// property list whose root is a dictionary replaces the stored list; anything else (an error, a
// binary list, garbage, a reply over 1 MiB) leaves it as it was. GUI thread only.
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <chrono>
#include <optional>

class QNetworkAccessManager;
class UserDefaults;

// Keys of the list.
inline const QString TLYouTubeEraseHelpVideos = QStringLiteral("QuorVelEraseHelpVideos");
inline const QString TLYouTubeCloneStampHelpVideo = QStringLiteral("QuorVelCloneStampHelpVideo");
inline const QString TLYouTubeRetouchHelpVideo = QStringLiteral("QuorVelRetouchHelpVideo");
inline const QString TLYouTubeAdjustHelpVideo = QStringLiteral("QuorVelAdjustHelpVideo");
inline const QString TLYouTubeCropHelpVideo = QStringLiteral("QuorVelCropHelpVideo");
// The setting that keeps the downloaded list.
inline const QString TLYouTubeVideoLoadedVideosLinks =
    QStringLiteral("TLYouTubeVideoLoadedVideosLinks");

class TLYouTubeVideoSharedManager : public QObject {
    Q_OBJECT
public:
    static inline const QString kListUrlKey = QStringLiteral("HelpVideoListURL");
    // The list's path on the server.
    static inline const QString kListPath = QStringLiteral("/appdata/quorvel_mac/youtubhelp.plist");
    static constexpr std::chrono::milliseconds kTimeout{5000};
    static constexpr qint64 kMaxListBytes = 1 << 20;

    // The manager of the application's settings, made (and its download started) on first use.
    static TLYouTubeVideoSharedManager& sharedManager();

    // A manager over the given settings; it downloads nothing until asked.
    explicit TLYouTubeVideoSharedManager(UserDefaults& defaults, QObject* parent = nullptr);
    ~TLYouTubeVideoSharedManager() override;

    // Starts the download when online, configured and not already downloading.
    void loadVideosFromServer();
    bool isLoading() const { return reply_ != nullptr; }

    // The list: the downloaded one, else the stored one, else empty.
    QVariantMap youTubeVideoDictionary() const;
    // The value for key; invalid when there is none.
    QVariant youTubeLinkForKey(const QString& key) const;
    // The index-th identifier when the key's value is a list longer than index; else empty.
    QString youTubeLinkForKey(const QString& key, int index) const;

    // The list's address for a configured server address; empty when the address is empty, not
    // https, or plain http to another machine.
    static QUrl listUrl(const QString& serverAddress);
    // The dictionary a downloaded body holds; nothing when it is not an XML property list with a
    // dictionary at its root.
    static std::optional<QVariantMap> listFromReply(const QByteArray& body);

    // The transfer time-out (tests shorten it).
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

private:
    void replyFinished();
    void watchSize(qint64 received);
    void store(const QVariantMap& list);

    UserDefaults& defaults_;
    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> reply_;
    std::optional<QVariantMap> list_;
    std::chrono::milliseconds timeout_ = kTimeout;
};
