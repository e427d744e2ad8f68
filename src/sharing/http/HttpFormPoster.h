#pragma once
// The program's FormPoster: the form goes out as one QNHTTPRequest, with the request's proxies,
// kept-alive connections and certificate checks, and the calling thread waits for its end. A
// request that has not ended when the time is up is cancelled. The application installs one at
// start-up for the kit's newsletter sign-up.
#include "kit/FormPoster.h"

class HttpFormPoster : public FormPoster {
public:
    std::optional<QByteArray> post(const QUrl& url, const QByteArray& form,
                                   std::chrono::milliseconds timeout) override;
};
