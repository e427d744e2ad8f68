// PDataScannerExtensions: comment scanning on the scanner's own steps, and position keys counted
// from the bytes.
#include "sharing/json/PDataScannerExtensions.h"

#include <algorithm>
#include <stdexcept>

namespace PDataScannerExtensions {

namespace {

// How many bytes the snippet shows on each side of the position. Fewer appear near either end of
// the data.
constexpr qsizetype snippetReach = 20;
constexpr json::ByteSet lineBreakBytes("\n\f\r");

// Only LF and CR count for the position keys. The form feed that can end a C++ style comment does
// not start a line here.
bool isLineBreak(char byte)
{
    return byte == '\n' || byte == '\r';
}

} // namespace

bool scanCStyleComment(PDataScanner& scanner, QString* intoString)
{
    if (!scanner.scanUTF8String("/*"))
        return false;
    QString comment;
    if (!scanner.scanUpToString(QStringLiteral("*/"), &comment))
        throw std::runtime_error("Started to scan a C style comment but it wasn't terminated.");
    if (comment.contains(QLatin1String("/*")))
        throw std::runtime_error("C style comments should not be nested.");
    if (!scanner.scanUTF8String("*/"))
        throw std::runtime_error("C style comment did not end correctly.");
    if (intoString)
        *intoString = comment;
    return true;
}

bool scanCPlusPlusStyleComment(PDataScanner& scanner, QString* intoString)
{
    if (!scanner.scanUTF8String("//"))
        return false;
    QString comment;
    // An empty comment ("//" right before a break or the end) makes this scan fail and leaves
    // comment empty. The next scan steps over the whole run of LF, FF and CR bytes, blank lines
    // included, so "// x\r\n\ny" leaves the position at "y".
    scanner.scanUpToCharactersFromSet(lineBreakBytes, &comment);
    scanner.scanCharactersFromSet(lineBreakBytes);
    if (intoString)
        *intoString = comment;
    return true;
}

qsizetype lineOfScanLocation(const PDataScanner& scanner)
{
    const QByteArray& data = scanner.data();
    return std::count_if(data.begin(), data.begin() + scanner.scanLocation(), isLineBreak);
}

QVariantMap userInfoForScanLocation(const PDataScanner& scanner)
{
    return userInfoForLocation(scanner, scanner.scanLocation());
}

QVariantMap userInfoForLocation(const PDataScanner& scanner, qsizetype location)
{
    const QByteArray& data = scanner.data();
    location = std::clamp<qsizetype>(location, 0, data.size());
    const auto before = data.begin() + location;
    const qsizetype lines = std::count_if(data.begin(), before, isLineBreak);
    const auto lastBreak =
        std::find_if(std::make_reverse_iterator(before), data.rend(), isLineBreak);
    // Counted from the byte before the last break: in "ab\ncd" at location 4 the break is at index
    // 2, giving 4 - 2 + 1 = 3.
    const qsizetype character =
        lastBreak == data.rend() ? location : location - (data.rend() - lastBreak - 1) + 1;
    const qsizetype snippetStart = std::max<qsizetype>(0, location - snippetReach);
    const QString snippet = QString::fromUtf8(data.mid(snippetStart, location - snippetStart)) +
                            QStringLiteral("!HERE>!") +
                            QString::fromUtf8(data.mid(location, snippetReach));
    return {{lineKey, lines},
            {characterKey, character},
            {locationKey, location},
            {snippetKey, snippet}};
}

} // namespace PDataScannerExtensions
