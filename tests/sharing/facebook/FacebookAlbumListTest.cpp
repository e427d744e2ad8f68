// The album choices: which albums of a listing are offered, the rows of the list, a stored row
// read back against a shorter list, and the free default name for a new album.
#include "sharing/facebook/FacebookAlbumList.h"
#include "sharing/json/StringJQJSON.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Parses the JSON text and returns its array, recording a failure when the text is not an array;
// the empty array returned then makes the caller's expectations fail instead of crashing.
json::Array listing(const char* data)
{
    const std::optional<json::Value> value = StringJQJSON::JSONValue(QString::fromUtf8(data));
    EXPECT_TRUE(value && value->isArray()) << data;
    return value ? value->toArray() : json::Array();
}

TEST(FacebookAlbumListTest, OffersUploadableAlbumsWithDigitIDsOnly)
{
    // can_upload must be the boolean true, so a missing flag, false and the string "true" drop an
    // album. The id must be a string of digits or a whole JSON number (106 is kept as "106"; 1.5,
    // "-5", "" and the path are dropped), and the name must be a string. Entries that are not
    // objects are skipped. An album named like the default row, which rows() puts first, is
    // dropped too.
    const auto albums = FacebookAlbumList::uploadableAlbums(listing(R"([
        {"id": "101", "name": "Holidays", "can_upload": true, "count": 4},
        {"id": "102", "name": "Quorvel Photos", "can_upload": true},
        {"id": "103", "name": "Profile Pictures", "can_upload": false},
        {"id": "104", "name": "No flag"},
        {"id": "105", "name": "Flag as text", "can_upload": "true"},
        {"name": "No id", "can_upload": true},
        {"id": "1/../../me/feed?x=", "name": "Path in id", "can_upload": true},
        {"id": "", "name": "Empty id", "can_upload": true},
        {"id": "-5", "name": "Signed id", "can_upload": true},
        {"id": 106, "name": "Numeric id", "can_upload": true},
        {"id": 1.5, "name": "Fraction id", "can_upload": true},
        {"id": "107", "name": 7, "can_upload": true},
        "not an album", null, [],
        {"id": "108", "name": "Été", "can_upload": true}
    ])"));
    // Names and ids are parallel lists in listing order, so index i of one belongs with index i of
    // the other.
    EXPECT_EQ(albums.names, QStringList({"Holidays", "Numeric id", QString::fromUtf8("Été")}));
    EXPECT_EQ(albums.ids, QStringList({"101", "106", "108"}));
    EXPECT_TRUE(FacebookAlbumList::uploadableAlbums({}).names.isEmpty());
}

TEST(FacebookAlbumListTest, RowsStartWithTheDefaultAlbumAndEndWithCreationWhenSignedIn)
{
    // Signed out there is only the default album row; signed in, the given names follow it and the
    // creation label closes the list.
    EXPECT_EQ(FacebookAlbumList::rows({}, false, "Create New Album"),
              QStringList({"Quorvel Photos"}));
    EXPECT_EQ(FacebookAlbumList::rows({"A", "B"}, true, "Create New Album"),
              QStringList({"Quorvel Photos", "A", "B", "Create New Album"}));
}

TEST(FacebookAlbumListTest, StoredRowBeyondTheListFallsBackToTheFirst)
{
    struct Case {
        std::optional<qint64> stored;
        qsizetype rowCount;
        qsizetype expected;
    };
    // A stored row is kept only inside 0..rowCount-1: 3 of 4 stays 3, while 4 of 4, 40, -1,
    // nothing stored, and 2 of a single row all give 0, as does an empty list.
    const Case cases[] = {
        {std::nullopt, 4, 0}, {0, 4, 0},  {3, 4, 3}, {4, 4, 0},
        {40, 4, 0},           {-1, 4, 0}, {2, 1, 0}, {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FacebookAlbumList::rowOrFirst(c.stored, c.rowCount), c.expected)
            << (c.stored ? *c.stored : -99) << " of " << c.rowCount;
}

TEST(FacebookAlbumListTest, DefaultNameIsTheFirstFreeOne)
{
    const QString base = "Quorvel Album";
    struct Case {
        QStringList names;
        QString expected;
    };
    // The base name is used when it is free. Otherwise numbering starts at 2 and the first unused
    // number wins, so with 2 and 4 taken the answer is 3. Names compare case-sensitively, so a
    // lower-case copy does not take the base name.
    const Case cases[] = {
        {{}, "Quorvel Album"},
        {{"Holidays", "Quorvel Album 2"}, "Quorvel Album"},
        {{"Quorvel Album"}, "Quorvel Album 2"},
        {{"Quorvel Album 2", "Quorvel Album"}, "Quorvel Album 3"},
        {{"Quorvel Album", "Quorvel Album 2", "Quorvel Album 4"}, "Quorvel Album 3"},
        {{"quorvel album"}, "Quorvel Album"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FacebookAlbumList::freeAlbumName(base, c.names), c.expected)
            << c.names.join(", ").toStdString();
}

} // namespace
