/*
 * Describes the five sharing services in a fixed table ordered by sharing type, and maps a type to
 * its row by position. forType subtracts kFirstType from the type to get the index, and returns
 * nullptr for any type outside kFirstType to kLastType.
 */
#include "sharing/SharingTypeInfo.h"

#include <array>

namespace {

const std::array<SharingTypeInfo, 5>& services()
{
    // Built on the first call and never changed, so the pointers forType returns stay valid. Rows
    // must stay in type order, because forType indexes by position. Mail has no progress key and
    // no Upload x, so placeButtonsForType leaves its buttons where the nib put them.
    static const std::array<SharingTypeInfo, 5> table{{
        {kSharingTypeFacebook,
         "Facebook",
         "facebook",
         "Share to Facebook",
         true,
         "kStringFacebookImageUploadProgressTitle",
         260.0,
         true,
         {382.0, 500.0}},
        {kSharingTypeTwitter,
         "Twitter",
         "twitter",
         "Share to Twitter",
         true,
         "kStringTwitterImageUploadProgressTitle",
         98.0,
         true,
         {475.0, 240.0}},
        {kSharingTypeTumblr,
         "Tumblr",
         "tumblr",
         "Share to Tumblr",
         true,
         "kStringTumblrImageUploadProgressTitle",
         125.0,
         true,
         {475.0, 190.0}},
        {kSharingTypeFlickr,
         "Flickr",
         "flickr",
         "Share to Flickr",
         true,
         "kStringFlickrImageUploadProgressTitle",
         98.0,
         true,
         {475.0, 310.0}},
        {kSharingTypeMail,
         "Mail",
         "email",
         "Share with Mail",
         false,
         {},
         std::nullopt,
         false,
         {650.0, 650.0}},
    }};
    return table;
}

} // namespace

const SharingTypeInfo* SharingTypeInfo::forType(int type)
{
    // Example: type 3 gives index 2, which is Tumblr; types 0 and 6 give nullptr.
    if (type < kFirstType || type > kLastType)
        return nullptr;
    return &services()[std::size_t(type - kFirstType)];
}
