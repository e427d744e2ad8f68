#pragma once
// The pairs of a query as the Flickr sign-in reads its callback: names and values
// percent-decoded (UTF-8); a piece without "=" is ignored and a later name replaces an earlier one.
#include "sharing/OAuthCallbackURL.h"

OAuthCallbackURL::QueryParameters OFExtractURLQueryParameter(const QString& query);
