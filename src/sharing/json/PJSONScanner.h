#pragma once
// Scans JSON values out of bytes, leniently: a trailing comma before "]" or "}" is accepted, a
// backslash before an unknown character is dropped (unless strictEscapeCodes), raw control
// characters stay in strings, numbers take the longest run of number bytes as strtod reads it, and
// what follows a value is left unread. UTF-16 and UTF-32 input (told by where its first four bytes
// hold zeros) is converted to UTF-8 first. Bytes that are not UTF-8, and \u escapes of a lone
// surrogate, become U+FFFD.
//
// Arrays and objects nest at most maxNesting levels: the next opening bracket fails with -15, and
// that error reaches the caller as it is. Any other failure is reported by the outermost level
// that fails, after it has put the position back where it began. Errors are in errorDomain with a
// description and the position keys of PDataScannerExtensions.
#include "platform/foundation/Error.h"
#include "sharing/json/ContainerScratch.h"
#include "sharing/json/Object.h"
#include "sharing/json/PDataScanner.h"
#include "sharing/json/Utf8StringBuilder.h"
#include "sharing/json/Value.h"

#include <optional>

class PJSONScanner : public PDataScanner {
public:
    static inline const QString errorDomain = QStringLiteral("PJSONScannerErrorDomain");
    static constexpr int maxNesting = 512;

    enum Code {
        NotJsonCharacter = -1,
        DictionaryKeyFailed = -2,
        DictionaryColonMissing = -3,
        DictionaryValueFailed = -4,
        DictionaryCommaMissing = -5,
        DictionaryNotTerminated = -6,
        ArrayNotStarted = -7,
        ArrayValueFailed = -8,
        ArrayValueMissing = -9,
        ArrayNotTerminated = -10,
        StringNotStarted = -11,
        UnicodeNotDecoded = -12,
        UnknownEscape = -13,
        StringNotTerminated = -14,
        NestedTooDeep = -15,
    };

    void setData(const QByteArray& data) override;

    bool strictEscapeCodes() const { return strictEscapeCodes_; }
    void setStrictEscapeCodes(bool strict) { strictEscapeCodes_ = strict; }
    // What JSON null reads as; with nothing set, a null is left out of arrays and objects.
    const std::optional<json::Value>& nullObject() const { return nullObject_; }
    void setNullObject(std::optional<json::Value> nullObject)
    {
        nullObject_ = std::move(nullObject);
    }

    // Each scans one item at the position and returns whether it succeeded. The error, when asked
    // for, describes the failure. A true, false or null that is misspelt scans as success without
    // a value, as does a null when nullObject is unset.
    bool scanJSONObject(std::optional<json::Value>* object, Error* error = nullptr);
    bool scanJSONDictionary(json::Object* dictionary, Error* error = nullptr);
    bool scanJSONArray(json::Array* array, Error* error = nullptr);
    bool scanJSONStringConstant(QString* string, Error* error = nullptr);
    bool scanJSONNumberConstant(json::Number* number, Error* error = nullptr);
    // The bytes up to the next double quote or backslash; false when there are none.
    bool scanNotQuoteCharactersIntoString(QString* string);

private:
    struct Failure {
        int code = 0;
        const char* description = "";
        qsizetype location = 0;
    };

    template <typename Item>
    bool scanPublicly(bool (PJSONScanner::*scan)(Item&), Item* item, Error* error);
    Error errorForFailure() const;

    bool scanObject(std::optional<json::Value>& object);
    bool scanWord(const char* word, std::optional<json::Value> meaning,
                  std::optional<json::Value>& object);
    // A container opening with opening after whitespace, its contents scanned within the nesting
    // limit by scanContents(where it began).
    template <typename ScanContents>
    bool scanNested(char opening, int notStartedCode, const char* notStarted,
                    ScanContents scanContents);
    bool scanDictionary(json::Object& dictionary);
    bool scanMembers(json::Object& dictionary, qsizetype start);
    bool scanArray(json::Array& array);
    bool scanElements(json::Array& array, qsizetype start);
    bool enterLevel(qsizetype bracket);
    bool scanStringConstant(QString& string);
    bool scanEscape(qsizetype start);
    bool scanUnicodeEscape(qsizetype start);
    bool scanHexQuad(char16_t& unit);
    bool failUnterminatedString();
    bool scanNumberConstant(json::Number& number);

    // Records a failure at the current position.
    bool fail(int code, const char* description);
    // Puts the position back to restore first.
    bool failAt(qsizetype restore, int code, const char* description);
    // The same for a level whose inner scan failed: its error replaces the inner one, unless that
    // one is nesting too deep.
    bool failAround(qsizetype restore, int code, const char* description);

    bool strictEscapeCodes_ = false;
    std::optional<json::Value> nullObject_ = json::Value();
    int depth_ = 0;
    Failure failure_;
    json::Utf8StringBuilder string_;
    json::ContainerScratch scratch_;
};
