#pragma once
// The status and header fields of an HTTP response, as read off the wire.
#include "platform/net/HttpHeaders.h"

#include <QString>

struct HttpResponseHead {
    int versionMajor = 1;
    int versionMinor = 1;
    int statusCode = 0;
    QString statusLine; // the whole first line, "HTTP/1.1 200 OK"
    HttpHeaders headers;
};
