#pragma once
// The main window's help-movie windows: the window that plays a stored tutorial movie and the
// opener of an online help video. Each is made on first use with this object as its delegate,
// reused while it lives, and let go when its window closes (a later request makes a new one).
//
// An online video needs the network: without it the user is told so and nothing opens. GUI
// thread only.
#include "export/TLVideoHelpWindowController.h"
#include "export/TLYouTubeWindowController.h"
#include "kit/services/TLWindowControllerDelegate.h"

#include <QObject>
#include <QPointer>

class HelpVideoWindows : public QObject, public TLWindowControllerDelegate {
    Q_OBJECT
public:
    // The localisation key of the no-network alert.
    static inline const QString kNoInternetAlertKey =
        QStringLiteral("kStringNoInternetConnectionAlertText");

    explicit HelpVideoWindows(QObject* parent = nullptr);
    ~HelpVideoWindows() override;

    // Shows the movie window and plays the movie of that file name (the empty name: the erase
    // tutorial); the window says so when the movie is missing or cannot be played.
    void showHelpVideoWithVideoName(const QString& name);
    // Opens the online video of that identifier; false when there is no network (the alert
    // shows) or nothing could be opened.
    bool showHelpVideoWithYouTubeVideoName(const QString& identifier);

    // The windows' controllers while they live.
    TLVideoHelpWindowController* videoHelpController() const { return videoHelpController_; }
    TLYouTubeWindowController* youTubeWindowController() const { return youTubeWindowController_; }

    void tlWindowControllerWantsRelease(QObject* controller, bool fromModalRepresentation) override;

private:
    QPointer<TLVideoHelpWindowController> videoHelpController_;
    QPointer<TLYouTubeWindowController> youTubeWindowController_;
};
