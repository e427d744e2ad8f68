#pragma once
// A user's credentials for an HTTP server or proxy: the user name, the password and, for schemes
// that sign in to an account domain (NTLM), the domain. Requests share them by pointer, so that
// the session's stores can tell one application of them from another equal one.
#include <QString>

struct HTTPCredentials {
    QString user;
    QString password;
    QString domain;

    bool operator==(const HTTPCredentials& other) const = default;
};
