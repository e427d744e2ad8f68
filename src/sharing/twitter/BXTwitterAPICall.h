#pragma once
// The engine's REST calls as one table: how each call's path is made, its method and the two
// types the engine files its reply under (the request type is handed back with parsed objects,
// the response type decides how the reply is parsed and reported). In a path format each "%@" is
// filled in order by the call's arguments and the last one by the reply format, "json".
struct BXTwitterAPICall {
    const char* pathFormat;
    const char* method;
    int requestType;
    int responseType;
};

namespace BXTwitterAPICalls {

// Statuses and timelines.
inline constexpr BXTwitterAPICall publicTimeline{"statuses/public_timeline.%@", "GET", 0, 0};
inline constexpr BXTwitterAPICall homeTimeline{"statuses/home_timeline.%@", "GET", 1, 0};
inline constexpr BXTwitterAPICall followedTimeline{"statuses/friends_timeline.%@", "GET", 2, 0};
inline constexpr BXTwitterAPICall ownTimeline{"statuses/user_timeline.%@", "GET", 3, 0};
inline constexpr BXTwitterAPICall userTimeline{"statuses/user_timeline/%@.%@", "GET", 4, 0};
inline constexpr BXTwitterAPICall showUpdate{"statuses/show/%@.%@", "GET", 5, 1};
inline constexpr BXTwitterAPICall statusUpdate{"statuses/update.%@", "POST", 6, 1};
inline constexpr BXTwitterAPICall deleteUpdate{"statuses/destroy/%@.%@", "POST", 7, 1};
inline constexpr BXTwitterAPICall replies{"statuses/replies.%@", "GET", 8, 0};
inline constexpr BXTwitterAPICall retweet{"statuses/retweet/%@.%@", "POST", 9, 1};

// Users.
inline constexpr BXTwitterAPICall featuredUsers{"statuses/featured.%@", "GET", 10, 2};
inline constexpr BXTwitterAPICall ownRecentlyUpdatedFriends{"statuses/friends.%@", "GET", 11, 2};
inline constexpr BXTwitterAPICall recentlyUpdatedFriends{"statuses/friends/%@.%@", "GET", 12, 2};
inline constexpr BXTwitterAPICall followers{"statuses/followers.%@", "GET", 13, 2};
inline constexpr BXTwitterAPICall userInformation{"users/show/%@.%@", "GET", 14, 3};
inline constexpr BXTwitterAPICall userInformationForEmail{"users/show.%@", "GET", 14, 3};
inline constexpr BXTwitterAPICall bulkUserInformation{"users/lookup.%@", "GET", 15, 2};

// Direct messages.
inline constexpr BXTwitterAPICall directMessages{"direct_messages.%@", "GET", 16, 4};
inline constexpr BXTwitterAPICall sentDirectMessages{"direct_messages/sent.%@", "GET", 17, 4};
inline constexpr BXTwitterAPICall sendDirectMessage{"direct_messages/new.%@", "POST", 18, 5};
inline constexpr BXTwitterAPICall deleteDirectMessage{"direct_messages/destroy/%@.%@", "POST", 19,
                                                      5};

// Friendships, account, favourites, notifications, blocks, help.
inline constexpr BXTwitterAPICall enableUpdates{"friendships/create/%@.%@", "POST", 20, 3};
inline constexpr BXTwitterAPICall disableUpdates{"friendships/destroy/%@.%@", "POST", 21, 3};
inline constexpr BXTwitterAPICall friendshipExists{"friendships/exists.%@", "GET", 22, 8};
inline constexpr BXTwitterAPICall verifyCredentials{"account/verify_credentials.%@", "GET", 23, 3};
inline constexpr BXTwitterAPICall endSession{"account/end_session", "GET", 23, 6};
inline constexpr BXTwitterAPICall updateProfileImage{"account/update_profile_image.%@", "POST", 23,
                                                     6};
inline constexpr BXTwitterAPICall updateProfileBackgroundImage{
    "account/update_profile_background_image.%@", "POST", 23, 6};
inline constexpr BXTwitterAPICall testService{"help/test.%@", "GET", 23, 8};
inline constexpr BXTwitterAPICall downtimeSchedule{"help/downtime_schedule.%@", "GET", 23, 8};
inline constexpr BXTwitterAPICall updateLocation{"account/update_location.%@", "POST", 24, 3};
inline constexpr BXTwitterAPICall updateDeliveryDevice{"account/update_delivery_device.%@", "POST",
                                                       25, 3};
inline constexpr BXTwitterAPICall rateLimitStatus{"account/rate_limit_status.%@", "GET", 26, 8};
inline constexpr BXTwitterAPICall ownFavorites{"favorites.%@", "GET", 27, 0};
inline constexpr BXTwitterAPICall favorites{"favorites/%@.%@", "GET", 28, 0};
inline constexpr BXTwitterAPICall createFavorite{"favorites/create/%@.%@", "POST", 29, 1};
inline constexpr BXTwitterAPICall destroyFavorite{"favorites/destroy/%@.%@", "POST", 30, 1};
inline constexpr BXTwitterAPICall followNotifications{"notifications/follow/%@.%@", "POST", 31, 3};
inline constexpr BXTwitterAPICall leaveNotifications{"notifications/leave/%@.%@", "POST", 32, 3};
inline constexpr BXTwitterAPICall block{"blocks/create/%@.%@", "POST", 33, 3};
inline constexpr BXTwitterAPICall unblock{"blocks/destroy/%@.%@", "POST", 34, 3};

// Social graph.
inline constexpr BXTwitterAPICall ownFriendIDs{"friends/ids.%@", "GET", 36, 10};
inline constexpr BXTwitterAPICall friendIDs{"friends/ids/%@.%@", "GET", 36, 10};
inline constexpr BXTwitterAPICall ownFollowerIDs{"followers/ids.%@", "GET", 37, 10};
inline constexpr BXTwitterAPICall followerIDs{"followers/ids/%@.%@", "GET", 37, 10};

// Lists.
inline constexpr BXTwitterAPICall listsForUser{"%@/lists.%@", "GET", 38, 12};
inline constexpr BXTwitterAPICall createList{"%@/lists.%@", "POST", 39, 12};
inline constexpr BXTwitterAPICall updateList{"%@/lists/%@.%@", "POST", 39, 12};
inline constexpr BXTwitterAPICall showList{"%@/lists/%@.%@", "GET", 39, 12};

// Search (on the search host).
inline constexpr BXTwitterAPICall search{"search.%@", "GET", 40, 9};
inline constexpr BXTwitterAPICall currentTrends{"trends/current.%@", "GET", 41, 9};

// Not built from a path: a picture at any address, and the access token by name and password.
inline constexpr int imageRequestType = 35;
inline constexpr int imageResponseType = 7;
inline constexpr int accessTokenRequestType = 42;
inline constexpr int accessTokenResponseType = 11;

} // namespace BXTwitterAPICalls
