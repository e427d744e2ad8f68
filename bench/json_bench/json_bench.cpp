// Reading a 10 MB panel-shaped reply: the string parser (JSONValue, its UTF-8 conversion included)
// and the byte deserializer, each against Qt's QJsonDocument::fromJson on the same bytes in the
// same run. Each reader runs five times; the median time is reported, with MB/s and the ratio of
// our time to Qt's (below 2 is the goal). "parse" keeps the result; "parse+free" also destroys it.
#include "PanelDocument.h"

#include "sharing/json/PJSONDeserializer.h"
#include "sharing/json/StringJQJSON.h"

#include <QJsonDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr qsizetype documentBytes = 10 * 1000 * 1000;
constexpr int runs = 5;

struct Timing {
    double parseSeconds;
    double parseAndFreeSeconds;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Times read(), which returns something holding its result, and the release of that result.
template <typename Read> Timing timed(Read read)
{
    std::vector<double> parse, parseAndFree;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        {
            auto result = read();
            parse.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        parseAndFree.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return {median(parse), median(parseAndFree)};
}

void report(const char* name, const Timing& ours, const Timing& qt, double megabytes)
{
    std::printf("%-22s parse %7.1f ms %7.1f MB/s  ratio %.2f   parse+free %7.1f ms %7.1f MB/s  "
                "ratio %.2f\n",
                name, ours.parseSeconds * 1e3, megabytes / ours.parseSeconds,
                ours.parseSeconds / qt.parseSeconds, ours.parseAndFreeSeconds * 1e3,
                megabytes / ours.parseAndFreeSeconds,
                ours.parseAndFreeSeconds / qt.parseAndFreeSeconds);
}

} // namespace

int main()
{
    const QByteArray bytes = panelDocument(documentBytes);
    const QString text = QString::fromUtf8(bytes);
    const double megabytes = static_cast<double>(bytes.size()) / 1e6;
    if (!StringJQJSON::JSONValue(text) || !PJSONDeserializer().deserialize(bytes) ||
        QJsonDocument::fromJson(bytes).isNull()) {
        std::fprintf(stderr, "a reader refused the generated document\n");
        return 1;
    }
    std::printf("document: %.2f MB, medians of %d runs\n", megabytes, runs);

    const Timing qt = timed([&bytes] { return QJsonDocument::fromJson(bytes); });
    std::printf("%-22s parse %7.1f ms %7.1f MB/s               parse+free %7.1f ms %7.1f MB/s\n",
                "QJsonDocument::fromJson", qt.parseSeconds * 1e3, megabytes / qt.parseSeconds,
                qt.parseAndFreeSeconds * 1e3, megabytes / qt.parseAndFreeSeconds);
    report("JSONValue (QString)", timed([&text] { return StringJQJSON::JSONValue(text); }), qt,
           megabytes);
    report("PJSONDeserializer", timed([&bytes] { return PJSONDeserializer().deserialize(bytes); }),
           qt, megabytes);
    return 0;
}
