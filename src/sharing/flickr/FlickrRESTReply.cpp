// FlickrRESTReply: one pass of QXmlStreamReader with an explicit stack of open elements, so a
// deep document costs memory, not the call stack, and stops at a fixed depth. The reader never
// loads external entities and limits entity expansion; type declarations are refused outright,
// as the service sends none.
#include "sharing/flickr/FlickrRESTReply.h"

#include "sharing/flickr/OFFlickrAPIRequestError.h"

#include <QList>
#include <QXmlStreamReader>

namespace FlickrRESTReply {
namespace {

const QString textKey = QStringLiteral("_text");
// The deepest nesting accepted; the service's replies go four or five levels down.
constexpr qsizetype maximumDepth = 256;

struct OpenElement {
    QString name;
    QVariantMap content;
    QString text;
};

OpenElement opened(const QXmlStreamReader& reader)
{
    OpenElement element{reader.name().toString(), {}, {}};
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        element.content.insert(attribute.qualifiedName().toString(), attribute.value().toString());
    return element;
}

// The element's map, with its text when it has more than white space.
QVariantMap closed(OpenElement element)
{
    if (!element.text.trimmed().isEmpty())
        element.content.insert(textKey, element.text);
    return std::move(element.content);
}

// Adds a child's map under its name; a repeated name gathers the maps in a list.
void addChild(QVariantMap& parent, const QString& name, const QVariantMap& child)
{
    const auto existing = parent.find(name);
    if (existing == parent.end() || existing->typeId() == QMetaType::QString) {
        parent.insert(name, child);
        return;
    }
    QVariantList list = existing->typeId() == QMetaType::QVariantList ? existing->toList()
                                                                      : QVariantList{*existing};
    list.append(child);
    *existing = list;
}

} // namespace

std::optional<QVariantMap> elementTree(const QByteArray& xml, QString& problem, QString* rootName)
{
    QXmlStreamReader reader(xml);
    QList<OpenElement> open;
    std::optional<QVariantMap> root;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            problem = QStringLiteral("the reply declares a document type");
            return std::nullopt;
        case QXmlStreamReader::StartElement:
            if (open.size() == maximumDepth) {
                problem =
                    QStringLiteral("the reply nests elements more than %1 deep").arg(maximumDepth);
                return std::nullopt;
            }
            open.append(opened(reader));
            break;
        case QXmlStreamReader::Characters:
            if (!open.isEmpty())
                open.last().text += reader.text();
            break;
        case QXmlStreamReader::EndElement: {
            OpenElement element = open.takeLast();
            const QString name = element.name;
            if (open.isEmpty()) {
                if (rootName)
                    *rootName = name;
                root = closed(std::move(element));
            } else {
                addChild(open.last().content, name, closed(std::move(element)));
            }
            break;
        }
        default:
            break;
        }
    }
    if (reader.hasError()) {
        problem = QStringLiteral("line %1, column %2: %3")
                      .arg(reader.lineNumber())
                      .arg(reader.columnNumber())
                      .arg(reader.errorString());
        return std::nullopt;
    }
    if (!root)
        problem = QStringLiteral("the reply is empty");
    return root;
}

std::optional<QVariantMap> read(const QByteArray& body, Error& error)
{
    QString problem;
    QString rootName;
    const std::optional<QVariantMap> tree = elementTree(body, problem, &rootName);
    if (!tree) {
        error = OFFlickrAPIRequestError::faultyReply(problem);
        return std::nullopt;
    }
    const QString status = tree->value(QStringLiteral("stat")).toString();
    if (rootName == QLatin1String("rsp") && status == QLatin1String("ok"))
        return tree;
    const QVariantMap failure = tree->value(QStringLiteral("err")).toMap();
    if (rootName == QLatin1String("rsp") && status == QLatin1String("fail") &&
        failure.contains(QStringLiteral("code"))) {
        error = OFFlickrAPIRequestError::service(
            failure.value(QStringLiteral("code")).toString().toLong(),
            failure.value(QStringLiteral("msg")).toString());
        return std::nullopt;
    }
    error = OFFlickrAPIRequestError::faultyReply(
        QStringLiteral("the reply is not a service answer (<%1 stat=\"%2\">)")
            .arg(rootName, status));
    return std::nullopt;
}

} // namespace FlickrRESTReply
