// The shared help-video list manager.
#include "app/TLYouTubeVideoSharedManager.h"

TLYouTubeVideoSharedManager& TLYouTubeVideoSharedManager::sharedManager()
{
    static TLYouTubeVideoSharedManager manager;
    return manager;
}

TLYouTubeVideoSharedManager::TLYouTubeVideoSharedManager()
{
    loadVideosFromServer();
}

void TLYouTubeVideoSharedManager::loadVideosFromServer()
{
    // The list only names the online versions of the help videos, which the program does not
    // have yet; until it does there is nothing worth a request.
}

