// The byte scanner's steps, comments and line counting, and the line-break character set.
#include "support/QtPrinters.h"

#include "sharing/json/CharacterSetExtensions.h"
#include "sharing/json/PDataScannerExtensions.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// One table row: the input bytes, a scan call that writes any scanned text into the QString, and
// the expected result, text and byte offset afterwards.
struct Step {
    const char* name;
    QByteArray data;
    std::function<bool(PDataScanner&, QString&)> step;
    bool succeeds;
    QString scanned;
    // A byte offset, not a character count: for "café!" in UTF-8 the string scan ends at 5, after
    // the two-byte é.
    qsizetype locationAfter;
};

TEST(PDataScanner, EachStepEitherMatchesAndAdvancesOrStaysPut)
{
    // The set-based rows capture digits by reference, so it must outlive the steps vector.
    const json::ByteSet digits("0123456789");
    const std::vector<Step> steps = {
        {"character",
         "ab",
         [](PDataScanner& s, QString&) { return s.scanCharacter('a'); },
         true,
         {},
         1},
        {"other character",
         "ab",
         [](PDataScanner& s, QString&) { return s.scanCharacter('b'); },
         false,
         {},
         0},
        {"character at the end",
         "",
         [](PDataScanner& s, QString&) { return s.scanCharacter('a'); },
         false,
         {},
         0},
        {"UTF-8 string", "true!",
         [](PDataScanner& s, QString& t) { return s.scanUTF8String("true", &t); }, true, "true", 4},
        {"string longer than the rest",
         "tr",
         [](PDataScanner& s, QString& t) { return s.scanUTF8String("true", &t); },
         false,
         {},
         0},
        {"non-ASCII string", "caf\xC3\xA9!",
         [](PDataScanner& s, QString& t) { return s.scanString("caf\u00E9", &t); }, true,
         "caf\u00E9", 5},
        {"run from a set", "123x",
         [&](PDataScanner& s, QString& t) { return s.scanCharactersFromSet(digits, &t); }, true,
         "123", 3},
        {"empty run from a set",
         "x12",
         [&](PDataScanner& s, QString& t) { return s.scanCharactersFromSet(digits, &t); },
         false,
         {},
         0},
        {"run up to a set",
         "ab\xC3\xA9"
         "7",
         [&](PDataScanner& s, QString& t) { return s.scanUpToCharactersFromSet(digits, &t); }, true,
         "ab\u00E9", 4},
        {"up to a string", "a--b-->c",
         [](PDataScanner& s, QString& t) { return s.scanUpToString("-->", &t); }, true, "a--b", 4},
        {"up to a missing string",
         "abc",
         [](PDataScanner& s, QString& t) { return s.scanUpToString("-->", &t); },
         false,
         {},
         0},
        {"number", "  -1.5e+3x",
         [](PDataScanner& s, QString& t) {
             // Leading spaces are skipped, and the number keeps its written form "-1.5e+3". The
             // scan stops before "x" at 9, which is 2 spaces plus 7 characters.
             json::Number n;
             const bool ok = s.scanNumber(&n);
             // Text and double are joined into one string so that a single comparison checks both.
             t = QString::fromStdString(n.text()) + QLatin1Char('=') +
                 QString::number(n.toDouble());
             return ok;
         },
         true, "-1.5e+3=-1500", 9},
        {"data of a length", "abcd",
         [](PDataScanner& s, QString& t) {
             QByteArray d;
             // Exactly three bytes are copied. The next row shows that a length longer than the
             // rest fails without moving.
             const bool ok = s.scanDataOfLength(3, &d);
             t = QString::fromLatin1(d);
             return ok;
         },
         true, "abc", 3},
        {"data longer than the rest",
         "ab",
         [](PDataScanner& s, QString&) { return s.scanDataOfLength(3); },
         false,
         {},
         0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        PDataScanner scanner(step.data);
        QString scanned;
        // Every row also checks that the remaining data is the input from locationAfter on, so a
        // failing step must leave the scanner at 0.
        EXPECT_EQ(step.step(scanner, scanned), step.succeeds);
        EXPECT_EQ(scanned, step.scanned);
        EXPECT_EQ(scanner.scanLocation(), step.locationAfter);
        EXPECT_EQ(scanner.remainingData(), step.data.mid(step.locationAfter));
    }
}

TEST(PDataScanner, PositionStaysWithinTheData)
{
    // All six leading characters, \v and \f included, count as whitespace and are skipped.
    PDataScanner scanner = PDataScanner::scannerWithData(" \t\v\f\r\nx");
    scanner.skipWhitespace();
    EXPECT_EQ(scanner.currentCharacter(), 'x');
    EXPECT_EQ(scanner.scanCharacter(), 'x');
    EXPECT_TRUE(scanner.isAtEnd());
    // At the end, scanCharacter returns noCharacter instead of reading past the data.
    EXPECT_EQ(scanner.scanCharacter(), PDataScanner::noCharacter);
    EXPECT_EQ(scanner.scanLocation(), 7);
    // Locations outside the data are clamped. 100 leaves the scanner at the length, 7, and -3 puts
    // it at 0, so all 7 bytes remain.
    scanner.setScanLocation(100);
    EXPECT_EQ(scanner.scanLocation(), 7);
    scanner.setScanLocation(-3);
    EXPECT_EQ(scanner.bytesRemaining(), 7);
    EXPECT_EQ(scanner.remainingString(), QStringLiteral(" \t\v\f\r\nx"));

    // The copy keeps its own data after setData is called on the original.
    const PDataScanner copy = scanner;
    scanner.setData("other");
    EXPECT_EQ(copy.remainingData(), QByteArray(" \t\v\f\r\nx"));
}

TEST(PDataScannerExtensions, ScansCommentsAndRefusesBrokenOnes)
{
    PDataScanner scanner(QByteArray("/* one */// two\r\n\r\nrest"));
    QString comment;
    EXPECT_FALSE(PDataScannerExtensions::scanCPlusPlusStyleComment(scanner, &comment));
    EXPECT_TRUE(PDataScannerExtensions::scanCStyleComment(scanner, &comment));
    EXPECT_EQ(comment, QStringLiteral(" one "));
    EXPECT_TRUE(PDataScannerExtensions::scanCPlusPlusStyleComment(scanner, &comment));
    EXPECT_EQ(comment, QStringLiteral(" two"));
    EXPECT_EQ(scanner.remainingData(), QByteArray("rest"));
    EXPECT_EQ(PDataScannerExtensions::lineOfScanLocation(scanner), 4);

    // An unterminated or nested C-style comment throws std::runtime_error with exactly these
    // messages rather than returning false.
    const std::vector<std::pair<QByteArray, std::string>> broken = {
        {"/* never ends", "Started to scan a C style comment but it wasn't terminated."},
        {"/* a /* b */", "C style comments should not be nested."},
    };
    for (const auto& [data, message] : broken) {
        PDataScanner brokenScanner(data);
        try {
            PDataScannerExtensions::scanCStyleComment(brokenScanner);
            ADD_FAILURE() << "no exception for " << data.toStdString();
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

TEST(CharacterSetExtensions, LineBreaksAreTheSixOfUnicode)
{
    // The set holds LF, FF, CR, NEL, and the Unicode line separator and paragraph separator.
    EXPECT_EQ(CharacterSetExtensions::linebreaksCharacterSet(),
              (QSet<char32_t>{0x0A, 0x0C, 0x0D, 0x85, 0x2028, 0x2029}));
}

} // namespace
