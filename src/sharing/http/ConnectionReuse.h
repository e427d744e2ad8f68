#pragma once
// Whether the connection of an answer may carry the next request to the same place, and for how
// long it may stay idle, from the answer's version and its Connection and Keep-Alive headers. An
// HTTP/1.0 answer is reused only when it says keep-alive; "Connection: close" is never reused; a
// Keep-Alive header's max of 5 or less is not worth keeping, a missing max sets no limit, and its
// timeout (seconds) replaces the request's own, which stays when none is given.
#include "platform/net/HttpResponseHead.h"

struct ConnectionReuse {
    bool canBeReused = false;
    double timeoutSeconds = 0;

    static ConnectionReuse forResponse(const HttpResponseHead& head, double currentTimeoutSeconds);
};
