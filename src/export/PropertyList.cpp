// PropertyList: a recursive descent over QXmlStreamReader, one function per element kind.
#include "export/PropertyList.h"

#include <QDateTime>
#include <QXmlStreamReader>

namespace PropertyList {

namespace {

// Holds one stream and the first error. Each value function starts with the reader on its
// element's start tag and leaves it past that element's end tag.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : xml_(bytes) {}

    std::optional<QVariant> read()
    {
        // The first start element must be <plist>, and the next is the root value. Anything after
        // the root is not read.
        if (!nextElement() || xml_.name() != QLatin1String("plist"))
            return fail(QStringLiteral("not an XML property list"));
        if (!nextElement())
            return fail(QStringLiteral("empty property list"));
        return value(0);
    }

    QString error() const { return error_; }

private:
    // Moves to the next start element; false at an end element, the end or an error.
    bool nextElement() { return xml_.readNextStartElement(); }

    // Only the first message is kept. The reader's own error string wins over message, so fail({})
    // after a stream error reports the XML fault.
    std::optional<QVariant> fail(const QString& message)
    {
        if (error_.isEmpty())
            error_ = xml_.hasError() ? xml_.errorString() : message;
        return std::nullopt;
    }

    std::optional<QVariant> value(int depth)
    {
        // The root is depth 0, so a value nested inside 65 containers is at depth 65 and fails,
        // while one at depth 64 is read.
        if (depth > kMaxDepth)
            return fail(QStringLiteral("nested too deeply"));
        const QStringView name = xml_.name();
        if (name == QLatin1String("dict"))
            return dictionary(depth);
        if (name == QLatin1String("array"))
            return array(depth);
        // <true/> and <false/> are empty elements whose name is their value.
        if (name == QLatin1String("true") || name == QLatin1String("false"))
            return boolean(name == QLatin1String("true"));
        return scalar(name.toString());
    }

    std::optional<QVariant> dictionary(int depth)
    {
        QVariantMap map;
        // The loop ends at the dict's end tag or at a stream error; hasError below tells the two
        // apart.
        while (nextElement()) {
            if (xml_.name() != QLatin1String("key"))
                return fail(QStringLiteral("a dictionary entry without a key"));
            // readElementText leaves the reader on </key>, so the next nextElement moves to the
            // value's start tag.
            const QString key = xml_.readElementText();
            if (!nextElement())
                return fail(QStringLiteral("the key \"%1\" has no value").arg(key));
            const std::optional<QVariant> entry = value(depth + 1);
            if (!entry)
                return std::nullopt;
            // A repeated key overwrites the earlier entry, so the last one wins.
            map.insert(key, *entry);
        }
        return xml_.hasError() ? fail({}) : std::optional<QVariant>(map);
    }

    std::optional<QVariant> array(int depth)
    {
        QVariantList list;
        while (nextElement()) {
            const std::optional<QVariant> element = value(depth + 1);
            if (!element)
                return std::nullopt;
            list.append(*element);
        }
        return xml_.hasError() ? fail({}) : std::optional<QVariant>(list);
    }

    std::optional<QVariant> boolean(bool truth)
    {
        // Moves past the end tag and ignores any content inside.
        xml_.skipCurrentElement();
        return xml_.hasError() ? fail({}) : std::optional<QVariant>(truth);
    }

    std::optional<QVariant> scalar(const QString& kind)
    {
        const QString text = xml_.readElementText();
        if (xml_.hasError())
            return fail({});
        if (kind == QLatin1String("string"))
            return text;
        // Blanks around the digits are allowed. converted_ records whether the conversion
        // succeeded, and number() checks it.
        if (kind == QLatin1String("integer"))
            return number(text.trimmed().toLongLong(&converted_), text);
        if (kind == QLatin1String("real"))
            return number(text.trimmed().toDouble(&converted_), text);
        if (kind == QLatin1String("date"))
            return date(text.trimmed());
        // The text goes to the decoder untrimmed, line breaks included.
        if (kind == QLatin1String("data"))
            return QByteArray::fromBase64(text.toLatin1());
        // Any other element name is an error here, for example <foo>.
        return fail(QStringLiteral("unknown element <%1>").arg(kind));
    }

    template <class Number> std::optional<QVariant> number(Number value, const QString& text)
    {
        if (!converted_)
            return fail(QStringLiteral("\"%1\" is not a number").arg(text));
        return QVariant::fromValue(value);
    }

    std::optional<QVariant> date(const QString& text)
    {
        QDateTime time = QDateTime::fromString(text, Qt::ISODate);
        if (!time.isValid())
            return fail(QStringLiteral("\"%1\" is not a date").arg(text));
        // Any offset in the text is applied, then the time is stored as UTC.
        return time.toUTC();
    }

    QXmlStreamReader xml_;
    QString error_;
    bool converted_ = false;
};

} // namespace

std::optional<QVariant> fromXml(const QByteArray& bytes, QString* error)
{
    // Binary property lists begin with this magic and are refused before any XML parsing.
    if (bytes.startsWith("bplist")) {
        if (error)
            *error = QStringLiteral("binary property lists are not read");
        return std::nullopt;
    }
    Reader reader(bytes);
    std::optional<QVariant> result = reader.read();
    // error is written only on failure and left untouched on success.
    if (!result && error)
        *error = reader.error();
    return result;
}

} // namespace PropertyList
