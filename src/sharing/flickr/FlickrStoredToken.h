#pragma once
// The Flickr access token between runs: its key and its secret as two entries of the secret
// store (the desktop keyring), "flickr.authToken" and "flickr.tokenSecret", never the settings.
// The store answers later, on the main thread.
#include "sharing/oauth/OAToken.h"

#include <functional>
#include <optional>

namespace FlickrStoredToken {

inline const QString kAuthTokenKey = QStringLiteral("flickr.authToken");
inline const QString kTokenSecretKey = QStringLiteral("flickr.tokenSecret");

// The stored token when both entries are there (an empty secret counts).
void load(std::function<void(std::optional<OAToken> token)> done);
void store(const OAToken& token);

} // namespace FlickrStoredToken
