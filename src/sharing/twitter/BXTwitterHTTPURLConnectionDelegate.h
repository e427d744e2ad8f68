#pragma once
// What a connection of the engine tells its delegate, on the main thread: the answer's head, the
// end of its body (the data is then complete), or the failure when no answer came.
#include "kit/DelegatePointer.h"

#include "platform/foundation/Error.h"

class BXTwitterHTTPURLConnection;

class BXTwitterHTTPURLConnectionDelegate : public KitDelegate {
public:
    virtual void connectionDidReceiveResponse(BXTwitterHTTPURLConnection& connection) = 0;
    virtual void connectionDidFinishLoading(BXTwitterHTTPURLConnection& connection) = 0;
    virtual void connectionDidFailWithError(BXTwitterHTTPURLConnection& connection,
                                            const Error& error) = 0;
};
