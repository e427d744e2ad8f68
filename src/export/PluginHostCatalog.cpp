// PluginHostCatalog: the JSON is checked entry by entry; the first fault found is the error.
#include "export/PluginHostCatalog.h"

#include "platform/foundation/Bundle.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace {

// A fault of the data file, caught once at the top.
struct CatalogError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws the CatalogError that fromJson catches, so every reader below can stop at the first fault
// without passing an error back through each level.
[[noreturn]] void fail(const QString& what)
{
    throw CatalogError(what.toStdString());
}

// A key that is absent, null, not a string or an empty string all read as "" through toString, so
// all of these give the same message.
QString requiredString(const QJsonObject& object, const char* key)
{
    const QString value = object.value(key).toString();
    if (value.isEmpty())
        fail(QStringLiteral("\"%1\" is missing or empty").arg(key));
    return value;
}

// A path below a root: relative, clean, never climbing out.
QString relativePath(const QString& value, const char* key)
{
    // An empty value passes unchecked so optional keys such as "folder" stay empty. The cleanPath
    // comparison rejects "./a", "a//b" and "a/", whose clean forms differ from them; "../x" and
    // "a/../b" are caught by the ".." part test.
    if (value.isEmpty())
        return value;
    if (QDir::isAbsolutePath(value) || value.split('/').contains("..") ||
        QDir::cleanPath(value) != value)
        fail(QStringLiteral("\"%1\" must be a clean relative path: %2").arg(key, value));
    return value;
}

// The value a name stands for, among the names allowed.
template <class Value>
Value named(const QString& name, std::initializer_list<std::pair<const char*, Value>> values,
            const char* what)
{
    // Matches the exact, case-sensitive text, so "Python" is unknown. fail never returns, so
    // control cannot fall off the end.
    for (const auto& [text, value] : values)
        if (name == text)
            return value;
    fail(QStringLiteral("unknown %1 \"%2\"").arg(what, name));
}

PluginPayload::Language language(const QString& name)
{
    return named<PluginPayload::Language>(
        name, {{"python", PluginPayload::Language::Python}, {"lua", PluginPayload::Language::Lua}},
        "language");
}

PluginPlace::Scope scope(const QString& name)
{
    return named<PluginPlace::Scope>(
        name, {{"user", PluginPlace::Scope::User}, {"system", PluginPlace::Scope::System}},
        "scope");
}

// The payload's name is also a relative path under the store and the resources, so it gets the
// same clean-path check as a place's path.
PluginPayload readPayload(const QJsonObject& object)
{
    PluginPayload payload;
    payload.name = relativePath(requiredString(object, "name"), "name");
    payload.language = language(requiredString(object, "language"));
    payload.executable = object.value("executable").toBool(false);
    return payload;
}

PluginPlace readPlace(const QJsonObject& object, const PluginHostCatalog& catalog)
{
    PluginPlace place;
    place.root = requiredString(object, "root");
    place.path = relativePath(requiredString(object, "path"), "path");
    place.item = requiredString(object, "item");
    // Needs a catalog that already holds every payload; readCatalog builds one before reading any
    // host.
    if (catalog.payload(place.item) == nullptr)
        fail(QStringLiteral("no payload is named \"%1\"").arg(place.item));
    // A missing scope means "user"; a present but unknown one fails.
    place.scope = scope(object.value("scope").toString(QStringLiteral("user")));
    place.folder = relativePath(object.value("folder").toString(), "folder");
    // The "/" makes "plug-ins/quorvel" contain "plug-ins/quorvel/quorvel.py" but not
    // "plug-ins/quorvelx/a.py", nor a path equal to the folder itself.
    if (!place.folder.isEmpty() && !place.path.startsWith(place.folder + "/"))
        fail(QStringLiteral("\"folder\" must contain \"path\": %1").arg(place.folder));
    // A missing or non-object "registration" gives an empty object and no registration; once one
    // is given, both "file" and "line" are required.
    const QJsonObject registration = object.value("registration").toObject();
    if (!registration.isEmpty()) {
        place.registrationFile = relativePath(requiredString(registration, "file"), "file");
        place.registrationLine = requiredString(registration, "line");
    }
    return place;
}

PluginHost readHost(const QJsonObject& object, const PluginHostCatalog& catalog)
{
    PluginHost host;
    host.displayName = requiredString(object, "name");
    for (const QJsonValue& name : object.value("processes").toArray())
        host.processNames << name.toString();
    // A place that is not an object reads as an empty one and fails on its missing "root".
    for (const QJsonValue& place : object.value("places").toArray())
        host.places.push_back(readPlace(place.toObject(), catalog));
    if (host.places.empty())
        fail(QStringLiteral("host \"%1\" has no places").arg(host.displayName));
    return host;
}

PluginHostCatalog readCatalog(const QJsonObject& root)
{
    std::vector<PluginPayload> payloads;
    for (const QJsonValue& payload : root.value("payloads").toArray())
        payloads.push_back(readPayload(payload.toObject()));
    // Payloads are read first and copied into this temporary catalog so readPlace can look items
    // up; the vector itself is moved into the final catalog only at the end.
    const PluginHostCatalog withPayloads(payloads, {});
    std::vector<PluginHost> hosts;
    for (const QJsonValue& host : root.value("hosts").toArray())
        hosts.push_back(readHost(host.toObject(), withPayloads));
    return PluginHostCatalog(std::move(payloads), std::move(hosts));
}

} // namespace

PluginHostCatalog::PluginHostCatalog(std::vector<PluginPayload> payloads,
                                     std::vector<PluginHost> hosts)
    : payloads_(std::move(payloads)), hosts_(std::move(hosts))
{
}

PluginHostCatalog PluginHostCatalog::bundled()
{
    return fromJson(Bundle::dataForResource("PluginHosts", "json")).value_or(PluginHostCatalog());
}

std::optional<PluginHostCatalog> PluginHostCatalog::fromJson(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    try {
        // Valid JSON that is not an object, such as "[]", has no parse error and gets its own
        // message.
        if (!document.isObject())
            fail(parseError.error != QJsonParseError::NoError
                     ? parseError.errorString()
                     : QStringLiteral("not a JSON object"));
        return readCatalog(document.object());
    } catch (const CatalogError& fault) {
        if (error != nullptr)
            *error = QString::fromStdString(fault.what());
        return std::nullopt;
    }
}

const PluginPayload* PluginHostCatalog::payload(const QString& name) const
{
    // Linear search; with duplicate names the first payload wins, and the pointer returned points
    // into payloads_.
    for (const PluginPayload& payload : payloads_)
        if (payload.name == name)
            return &payload;
    return nullptr;
}
