#pragma once
// The list of recently opened documents, most recent first, kept in the user's settings: the
// start panel shows the first one, and opening a file adds it. The desktop offers no per-
// application list of its own that we could use, so the program keeps one.
#include <QList>
#include <QString>
#include <QUrl>

class UserDefaults;

class RecentDocuments {
public:
    static inline const QString kSettingsKey = QStringLiteral("RecentDocumentURLs");
    // How many documents the list keeps.
    static constexpr int kMaximumCount = 10;

    explicit RecentDocuments(UserDefaults& defaults);

    // Local file URLs, most recent first; entries that are not local files are left out.
    QList<QUrl> recentDocumentURLs() const;
    // Moves url to the front (adding it when new) and drops the oldest beyond the maximum.
    void noteNewRecentDocumentURL(const QUrl& url);
    void clearRecentDocuments();

private:
    void store(const QList<QUrl>& urls);

    UserDefaults& defaults_;
};
