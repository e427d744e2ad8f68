// The host list as data: the shipped list and its templates, faulty lists refused with a reason,
// and the user's folders that places are written against.
#include "export/PluginHostCatalog.h"
#include "export/PlaceInspector.h"
#include "export/PluginEnvironment.h"
#include "export/PluginPayloadText.h"
#include "platform/foundation/Bundle.h"

#include <gtest/gtest.h>

namespace {

TEST(PluginHostCatalogTest, ShippedListHasGimp3AndDarktableWithTheirTemplates)
{
    // The bundled list has exactly two hosts, with GIMP 3 first and darktable second.
    const PluginHostCatalog catalog = PluginHostCatalog::bundled();
    ASSERT_EQ(catalog.hosts().size(), 2u);
    const PluginHost& gimp = catalog.hosts()[0];
    EXPECT_EQ(gimp.displayName, "GIMP 3");
    ASSERT_EQ(gimp.places.size(), 1u);
    // The root is kept as an unexpanded template; PluginEnvironment turns it into a real folder.
    EXPECT_EQ(gimp.places[0].root, "$XDG_CONFIG_HOME/GIMP/3.0")
        << "GIMP 2.10 keeps its own folder and is not a host";
    EXPECT_EQ(gimp.places[0].path, "plug-ins/quorvel/quorvel.py");
    // Places refer to payloads by item name; the GIMP payload looked up this way must be marked
    // executable.
    EXPECT_TRUE(catalog.payload(gimp.places[0].item)->executable);
    const PluginHost& darktable = catalog.hosts()[1];
    EXPECT_EQ(darktable.displayName, "darktable");
    EXPECT_TRUE(darktable.processNames.contains("darktable"));
    // darktable registers the plug-in by adding this line to the luarc file inside its root.
    EXPECT_EQ(darktable.places[0].registrationFile, "luarc");
    EXPECT_EQ(darktable.places[0].registrationLine, "require \"quorvel\"");

    // Every shipped payload must carry the placeholder and, within its first 512 bytes, the
    // payload marker.
    for (const PluginPayload& payload : catalog.payloads()) {
        const QByteArray text = Bundle::dataForResource(payload.name, {}, "plugins");
        EXPECT_TRUE(text.contains(PluginPayloadText::placeholder)) << payload.name.toStdString();
        EXPECT_TRUE(text.left(512).contains(PlaceInspector::payloadMarker))
            << payload.name.toStdString();
    }
}

TEST(PluginHostCatalogTest, FaultyListsAreRefusedWithTheReason)
{
    // One valid lua payload named a/p.lua, shared by all cases so each one fails only on its own
    // field.
    const QByteArray payloads = R"("payloads": [{"name": "a/p.lua", "language": "lua"}])";
    // Wraps a single place into a whole document with one host H; list(X) gives {payloads,
    // "hosts": [{"name": "H", "places": [X]}]}.
    const auto list = [&](const QByteArray& place) {
        return "{" + payloads + R"(, "hosts": [{"name": "H", "places": [)" + place + "]}]}";
    };
    // Each bad document is paired with text that must appear in the reason, so a list refused for
    // another cause still fails the test.
    const struct {
        QByteArray json;
        const char* reason;
    } cases[] = {
        {"not json", "illegal value"},
        {"[]", "not a JSON object"},
        {list(R"({"root": "/r", "path": "../escape.lua", "item": "a/p.lua"})"),
         "clean relative path"},
        {list(R"({"root": "/r", "path": "/abs.lua", "item": "a/p.lua"})"), "clean relative path"},
        {list(R"({"root": "/r", "path": "x/p.lua", "item": "other.lua"})"), "no payload is named"},
        {list(R"({"root": "/r", "path": "x/p.lua", "item": "a/p.lua", "scope": "everyone"})"),
         "unknown scope"},
        {list(R"({"root": "/r", "path": "x/p.lua", "item": "a/p.lua", "folder": "y"})"),
         "must contain"},
        {list(R"({"path": "x/p.lua", "item": "a/p.lua"})"), "\"root\" is missing"},
        {"{" + payloads + R"(, "hosts": [{"name": "H", "places": []}]})", "has no places"},
        {R"({"payloads": [{"name": "p.rb", "language": "ruby"}], "hosts": []})",
         "unknown language"},
    };
    // A refused list gives no catalog and fills the reason out-parameter.
    for (const auto& c : cases) {
        QString reason;
        EXPECT_FALSE(PluginHostCatalog::fromJson(c.json, &reason).has_value())
            << c.json.toStdString();
        EXPECT_TRUE(reason.contains(c.reason))
            << c.json.toStdString() << " gave: " << reason.toStdString();
    }
    // The same builder with a valid place must parse, so each failure above comes from the one
    // changed field alone.
    QString reason;
    EXPECT_TRUE(PluginHostCatalog::fromJson(
        list(R"({"root": "/r", "path": "x/p.lua", "item": "a/p.lua"})"), &reason))
        << reason.toStdString();
}

TEST(PluginEnvironmentTest, PlacesAreExpandedAgainstTheUsersFolders)
{
    // Home, config and data folders are passed in directly, so expansion does not depend on the
    // process environment.
    const PluginEnvironment environment("/home/u", "/home/u/.config", "/home/u/.local/share");
    const struct {
        const char* pattern;
        const char* expanded;
    } cases[] = {
        {"$XDG_CONFIG_HOME/GIMP/3.0", "/home/u/.config/GIMP/3.0"},
        {"$XDG_DATA_HOME/x", "/home/u/.local/share/x"},
        {"$HOME", "/home/u"},
        {"$HOME//a/./b/", "/home/u/a/b"},
        {"/usr/lib/gimp/3.0", "/usr/lib/gimp/3.0"},
        {"$UNKNOWN/x", ""},
        {"relative/x", ""},
        {"$HOME/../other", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(environment.expand(c.pattern), c.expanded) << c.pattern;
    // With an empty config folder, a template using it expands to nothing.
    EXPECT_EQ(PluginEnvironment("/h", "", "").expand("$XDG_CONFIG_HOME/x"), "")
        << "no folder, no place";
}

TEST(PluginEnvironmentTest, XdgDefaultsApplyWhenVariablesAreUnsetOrRelative)
{
    // The real values are saved here and put back at the end, because fromProcess reads the live
    // process environment.
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    const struct {
        const char* config;
        const char* expectedConfig;
    } cases[] = {
        {nullptr, "/h/.config"},
        {"relative/config", "/h/.config"},
        {"/elsewhere/config/", "/elsewhere/config"},
    };
    // HOME is fixed to /h and XDG_DATA_HOME unset, so the data folder falls back to
    // /h/.local/share in every case.
    qputenv("HOME", "/h");
    qunsetenv("XDG_DATA_HOME");
    // An unset or relative XDG_CONFIG_HOME falls back to HOME/.config; an absolute one is used
    // with its trailing slash removed.
    for (const auto& c : cases) {
        if (c.config != nullptr)
            qputenv("XDG_CONFIG_HOME", c.config);
        else
            qunsetenv("XDG_CONFIG_HOME");
        const PluginEnvironment environment = PluginEnvironment::fromProcess();
        EXPECT_EQ(environment.configHome(), c.expectedConfig) << (c.config ? c.config : "(unset)");
        EXPECT_EQ(environment.dataHome(), "/h/.local/share");
    }
    qputenv("HOME", savedHome);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    qputenv("XDG_DATA_HOME", savedData);
}

} // namespace
