// IPTC records <-> "{IPTC}". Record names differ from the dictionary's in a few places
// ("Caption" is "Caption/Abstract"); the rest keep Exiv2's names. Text is decoded as UTF-8
// when it is valid UTF-8 and as Latin-1 otherwise, since old files rarely declare a charset.
#include "platform/image/IptcConversion.h"

#include "platform/image/ImageProperties.h"

#include <QStringDecoder>
#include <QStringList>

#include <array>
#include <utility>

namespace IptcConversion {
namespace {

using Rename = std::pair<const char*, const char*>; // Exiv2 record name, dictionary key

// Each pair maps an Exiv2 record name to its dictionary key, and renamed() scans the pairs in
// either direction. Only the first matching pair is used, and a name that appears in no pair
// passes through unchanged.
const std::array kRenames = {
    Rename{"SuppCategory", "SupplementalCategory"},
    Rename{"DigitizationDate", "DigitalCreationDate"},
    Rename{"DigitizationTime", "DigitalCreationTime"},
    Rename{"Program", "OriginatingProgram"},
    Rename{"ProvinceState", "Province/State"},
    Rename{"CountryCode", "Country/PrimaryLocationCode"},
    Rename{"CountryName", "Country/PrimaryLocationName"},
    Rename{"TransmissionReference", "OriginalTransmissionReference"},
    Rename{"Copyright", "CopyrightNotice"},
    Rename{"Caption", "Caption/Abstract"},
    Rename{"Writer", "Writer/Editor"},
    Rename{"Language", "LanguageIdentifier"},
    Rename{"FixtureId", "FixtureIdentifier"},
    Rename{"LocationCode", "ContentLocationCode"},
    Rename{"LocationName", "ContentLocationName"},
};

// Keys whose value is always a list.
const std::array kListKeys = {
    "Keywords",           "Byline", "SupplementalCategory", "Contact", "ContentLocationCode",
    "ContentLocationName"};

// The envelope record that declares UTF-8 text.
const char* const kCharacterSetKey = "Iptc.Envelope.CharacterSet";
const char* const kUtf8Designation = "\x1b%G";

// This is a linear search through kRenames. With toDictionary true it compares Exiv2 names and
// returns the dictionary key; with false it does the reverse. For example, "Caption" with true
// gives "Caption/Abstract", "Caption/Abstract" with false gives "Caption", and "Keywords" comes
// back as it is in both directions.
QString renamed(const QString& name, bool toDictionary)
{
    for (const Rename& rename : kRenames)
        if (name == QLatin1String(toDictionary ? rename.first : rename.second))
            return QString::fromLatin1(toDictionary ? rename.second : rename.first);
    return name;
}

// Decides whether the first value seen for a key is stored as a one-element QStringList rather
// than a plain QString, so a file with a single keyword still yields a list.
bool isListKey(const QString& key)
{
    for (const char* candidate : kListKeys)
        if (key == QLatin1String(candidate))
            return true;
    return false;
}

// A stateless UTF-8 decode is tried first. Any invalid sequence sets hasError, and then the same
// bytes are read again as Latin-1, which accepts every byte value. Both paths trim surrounding
// whitespace, and an empty record gives an empty string.
QString decodedText(const std::string& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!utf8.hasError())
        return text.trimmed();
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size())).trimmed();
}

// The first occurrence of a key stores a string, or a one-element list for list keys. A later
// occurrence turns the stored value into a string list and appends to it, so repeated records of
// any key end up as a list in file order. For example, two "Byline" records give a two-element
// list, and so does a repeated key that is not in kListKeys.
void appendValue(QVariantMap& group, const QString& key, const QString& text)
{
    if (!group.contains(key)) {
        group.insert(key, isListKey(key) ? QVariant(QStringList{text}) : QVariant(text));
        return;
    }
    QStringList values = group.value(key).toStringList();
    values << text;
    group.insert(key, values);
}

// The value takes the type Exiv2 declares for the dataset and is added only when the text parses
// (read returns 0). A key name Exiv2 does not know throws; the exception is caught, so that entry
// is dropped and the remaining entries are still written.
void addRecord(Exiv2::IptcData& iptc, const std::string& keyName, const QString& text)
{
    try {
        const Exiv2::IptcKey key(keyName);
        Exiv2::Value::AutoPtr value =
            Exiv2::Value::create(Exiv2::IptcDataSets::dataSetType(key.tag(), key.record()));
        if (value->read(text.toStdString()) == 0)
            iptc.add(key, value.get());
    } catch (const Exiv2::AnyError&) {
    }
}

} // namespace

// Only Application2 records are copied, and RecordVersion among them is skipped. Names are renamed
// to dictionary keys and the values are collected in a local group. The group is inserted only
// when it is non-empty, so a file without such records gains no "{IPTC}" entry.
void read(const Exiv2::IptcData& iptc, QVariantMap& properties)
{
    QVariantMap group;
    for (const Exiv2::Iptcdatum& datum : iptc) {
        if (datum.groupName() != "Application2" || datum.tagName() == "RecordVersion")
            continue;
        const QString key = renamed(QString::fromStdString(datum.tagName()), true);
        appendValue(group, key, decodedText(datum.toString()));
    }
    if (!group.isEmpty())
        properties.insert(ImageProperties::iptcGroup, group);
}

void write(const QVariantMap& properties, Exiv2::IptcData& iptc)
{
    // When there is no "{IPTC}" group, the existing records are left untouched. When there is one,
    // even an empty one, all existing records are cleared first, envelope records included.
    if (!properties.contains(ImageProperties::iptcGroup))
        return;
    iptc.clear();
    const QVariantMap group = properties.value(ImageProperties::iptcGroup).toMap();
    for (auto it = group.begin(); it != group.end(); ++it) {
        // Dictionary keys are mapped back to Exiv2 names under the Application2 record, so
        // "Caption/Abstract" becomes "Iptc.Application2.Caption".
        const std::string keyName = "Iptc.Application2." + renamed(it.key(), false).toStdString();
        // A QStringList or QVariantList is written as one record per element; any other value
        // becomes a single record from its string form.
        const QStringList values = it.value().typeId() == QMetaType::QStringList ||
                                           it.value().typeId() == QMetaType::QVariantList
                                       ? it.value().toStringList()
                                       : QStringList{it.value().toString()};
        for (const QString& text : values)
            addRecord(iptc, keyName, text);
    }
    // The character-set record is added only when at least one application record was written. The
    // text was produced with toStdString, which encodes UTF-8.
    if (!iptc.empty())
        iptc[kCharacterSetKey] = std::string(kUtf8Designation);
}

} // namespace IptcConversion
