#pragma once
// Posts a URL-encoded form to a web service and waits for the answer. Kit code that must reach
// a web service (the newsletter sign-up) goes through this, so that the program has one HTTP
// stack: the request layer of sharing implements it (HttpFormPoster) and the application
// installs it at start-up with ServiceUtils::setFormPoster. Without one, every post fails.
#include <QByteArray>
#include <QUrl>

#include <chrono>
#include <optional>

class FormPoster {
public:
    virtual ~FormPoster() = default;
    // Sends form, already URL-encoded, to url as a POST and waits on the calling thread (never
    // the main thread) at most timeout. The answer's body when the server answered with a
    // success status (2xx); nothing on a transport error, another status or when time is up.
    virtual std::optional<QByteArray> post(const QUrl& url, const QByteArray& form,
                                           std::chrono::milliseconds timeout) = 0;
};
