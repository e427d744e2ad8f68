#pragma once
// The addresses the Facebook panel and its helpers build and read.
//
// Building: parameters are appended to an address as "key=value" pairs. A value is escaped as URL
// text: what may not stand in a URL (spaces, quotes, "%", "#", non-ASCII ...) becomes "%XX" of
// its UTF-8 bytes, while the URL delimiters (& = ? / : and the like) stay, so a value that is
// itself an escaped address passes through unchanged. Keys are not escaped.
//
// Reading: the sign-in dialog ends by sending the browser to redirectURL() with the answer in the
// fragment: "fb<app id>://authorize#access_token=...&expires_in=0", or
// "...?error_reason=user_denied..." when the user said no. Values are split out before they are
// unescaped, so an escaped "&" or "=" inside a value stays in the value.
#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>

namespace FacebookURLs {

using Parameters = QMap<QString, QString>;

// url with the parameters appended after "?" (or "&" when url already holds a "?"); url itself
// when there are none.
QUrl urlByAddingParameters(const QUrl& url, const Parameters& parameters);
// The Graph API address of path with the access token as its "access_token" parameter.
QUrl graphURL(const QString& path, const QString& accessToken);
// The sign-in dialog for this application, asking for the permissions the panel needs and for
// the answer to go to redirectURL() in the fragment.
QUrl signInURL();
// The main site's log-out page for the session of accessToken. It sends the browser on to the
// service's older sign-in page (its "next" parameter, escaped twice before it is added).
QUrl logOutURL(const QString& accessToken);
// Whether url is the main site's home page, where the browser ends after a log-out.
bool isHomePage(const QUrl& url);

// The value of key in the fragment's pairs, then in the query's; nothing when
// url has no fragment or no pair names key.
std::optional<QString> valueFromURL(const QUrl& url, const QString& key);

// Whether url is the dialog's answer: the scheme and host of redirectURL.
bool isAuthorizationRedirect(const QUrl& url, const QUrl& redirectURL);
// The access token of the dialog's answer; nothing for any other address, or when the token is
// missing or holds anything but letters, digits, "_" and "-".
std::optional<QString> accessTokenFromRedirect(const QUrl& url, const QUrl& redirectURL);
// Whether the dialog's answer says the user refused ("error_reason" is "user_denied").
bool isUserDenial(const QUrl& url, const QUrl& redirectURL);

} // namespace FacebookURLs
