// panelDocument: albums appended until the size is reached, their contents drawn from a fixed
// pseudo-random sequence.
#include "PanelDocument.h"

#include <array>
#include <cstdint>

namespace {

// A 64-bit linear congruential generator with a fixed start state, so every new Sequence yields
// the same numbers. next() returns the state's upper 31 bits.
class Sequence {
public:
    std::uint32_t next()
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    // The remainder of next(); bound must not be zero.
    std::uint32_t below(std::uint32_t bound) { return next() % bound; }

private:
    std::uint64_t state_ = 20130501;
};

// The entries hold JSON escapes or raw UTF-8 bytes and are pasted into string values without
// further escaping, so each must already be valid inside a JSON string.
const std::array<const char*, 6> names = {
    "Caf\\u00e9 \\\"Zur Post\\\"",
    "Stra\xC3\x9F"
    "enfest 2013",
    "\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\xAE\xE5\xA4\x8F",
    "Beach \\/ sunset\\n(day 2)",
    "Ni\xC3\xB1os en la playa \xF0\x9F\x93\xB7",
    "Untitled",
};

void appendPhoto(QByteArray& json, Sequence& random, std::uint64_t id)
{
    // The height is width * 3 / 4 in integer division: a width of 1001 gives 750.
    const std::uint32_t width = 320 + random.below(4000);
    json += "{\"id\":\"" + QByteArray::number(id) + "\",\"name\":\"" +
            names[random.below(names.size())] + "\",\"width\":" + QByteArray::number(width) +
            ",\"height\":" + QByteArray::number(width * 3 / 4) +
            ",\"ratio\":" + QByteArray::number(1.0 + random.below(10000) / 9973.0, 'g', 12) +
            ",\"source\":\"https:\\/\\/photos.example.org\\/" + QByteArray::number(id, 16) +
            ".jpg\",\"tags\":[[" + QByteArray::number(random.below(100)) + "," +
            QByteArray::number(random.below(100)) + "],[]],\"place\":{\"lat\":" +
            QByteArray::number(random.below(180000) / 1000.0 - 90, 'f', 6) +
            ",\"lng\":-1.5e-3,\"known\":" + (random.below(2) ? "true" : "false") +
            ",\"city\":null}}";
}

void appendAlbum(QByteArray& json, Sequence& random, std::uint64_t id)
{
    json += "{\"id\":\"" + QByteArray::number(id) + "\",\"name\":\"" +
            names[random.below(names.size())] +
            "\",\"count\":" + QByteArray::number(random.below(1000)) +
            ",\"created_time\":\"2013-05-01T12:00:00+0000\",\"can_upload\":true,\"photos\":[";
    // Each album gets 1 to 8 photos, numbered id * 100 + photo.
    const std::uint32_t photos = 1 + random.below(8);
    for (std::uint32_t photo = 0; photo < photos; ++photo) {
        if (photo)
            json += ',';
        appendPhoto(json, random, id * 100 + photo);
    }
    json += "]}";
}

} // namespace

// Returns at least minimumBytes bytes; zero or less gives an empty data array.
QByteArray panelDocument(qsizetype minimumBytes)
{
    Sequence random;
    QByteArray json;
    // The 4096 extra bytes leave room for the last album and the closing text beyond minimumBytes.
    json.reserve(minimumBytes + 4096);
    json += "{\"data\":[";
    // The size is checked before each album, so the last album may carry the document past
    // minimumBytes.
    for (std::uint64_t album = 10150146071791729ULL; json.size() < minimumBytes; ++album) {
        // The opening text is exactly 9 bytes, so a comma goes before every album but the first.
        if (json.size() > 9)
            json += ',';
        appendAlbum(json, random, album);
    }
    json += "],\"paging\":{\"next\":null}}";
    return json;
}
