#pragma once
// How the Tumblr sign-in reads the browser's callback: the query is split without any
// percent-decoding, so the token and verifier go back to the service exactly as it wrote them.
#include "sharing/OAuthCallbackURL.h"

namespace TumblrCallback {

// The query's pairs as written: each piece cut at every "=", its first field mapped to its second;
// a piece without "=" is ignored, a later name wins.
OAuthCallbackURL::QueryParameters ExtractURLQueryParameter(const QString& query);

// True with the callback's "oauth_token" and "oauth_verifier" when url is "quorvel://callback?"
// followed by a query that holds both; requestToken and verifier are left alone otherwise.
bool extractFromCallbackURL(const QUrl& url, QString& requestToken, QString& verifier);

} // namespace TumblrCallback
