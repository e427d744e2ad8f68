#pragma once
// Plays an online help video by its identifier: the video service's player page for it opens in
// the desktop's browser (there is no embedded player). The service's address is the setting
// "HelpVideoServiceURL" (https only; empty by default, so nothing opens until it is set); the
// page is "/v/<identifier>?version=3&feature=player_embedded&autoplay=1&showinfo=0" there.
// Identifiers must be 1 to 64 of A-Z, a-z, 0-9, "_" and "-"; anything else opens nothing.
//
// Entry point for the main window (showHelpVideoWithYouTubeVideoName, after its network check):
// make one controller on first use, then showWindow and setYouTubeVideoName. Having no window, it
// never asks to be released. GUI thread only.
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class TLYouTubeWindowController : public QObject {
    Q_OBJECT
public:
    static inline const QString kServiceUrlKey = QStringLiteral("HelpVideoServiceURL");
    // Opens a page; the desktop's browser through Workspace unless replaced.
    using PageOpener = std::function<bool(const QUrl&)>;

    explicit TLYouTubeWindowController(QObject* parent = nullptr);

    void setPageOpener(PageOpener opener) { pageOpener_ = std::move(opener); }

    // The page opens in the browser: there is no window of ours to show.
    void showWindow() {}
    const QString& youTubeVideoName() const { return youTubeVideoName_; }
    // Opens the video's page; false when the identifier or the service's address is not usable
    // or the browser could not be started.
    bool setYouTubeVideoName(const QString& identifier);

    static bool isValidVideoIdentifier(const QString& identifier);
    // The player page of the identifier at the service; empty when either is not usable.
    static QUrl videoPageUrl(const QString& serviceAddress, const QString& identifier);

private:
    QString youTubeVideoName_;
    PageOpener pageOpener_;
};
