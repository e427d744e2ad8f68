#pragma once
// What the album handler tells its delegate, on the main thread. A finished listing is reported
// once (after an album was created, once the refreshed list has arrived); a listing or creation
// that could not be done is reported as a failure, and the handler's lists stay as they were.
#include "kit/DelegatePointer.h"

class TLFacebookAlbumHandler;

class TLFacebookAlbumHandlerDelegate : public KitDelegate {
public:
    virtual void albumHandlerDelegateDidFinishRequest(TLFacebookAlbumHandler&) {}
    virtual void albumHandlerDelegateDidFailRequest(TLFacebookAlbumHandler&) {}
};
