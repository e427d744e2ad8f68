#pragma once
// The one shared manager of the online help-video list. Creating it starts loading the list; the
// help videos are not part of the program yet, so loading does nothing for now: no request is
// made and the list stays empty. Main thread only.
#include <QString>

class TLYouTubeVideoSharedManager {
public:

    // The manager, made (and its list load started) on the first call.
    static TLYouTubeVideoSharedManager& sharedManager();

    TLYouTubeVideoSharedManager(const TLYouTubeVideoSharedManager&) = delete;
    TLYouTubeVideoSharedManager& operator=(const TLYouTubeVideoSharedManager&) = delete;

    // Starts loading the list. Nothing to load yet.
    void loadVideosFromServer();

private:
    TLYouTubeVideoSharedManager();
};
