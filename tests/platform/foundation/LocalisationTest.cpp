// Localisation tables: the file format, the current language before English, the key as the
// last resort, and table parts merged.
#include "platform/foundation/Localisation.h"

#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

void writeFile(const std::filesystem::path& path, const QByteArray& text)
{
    std::filesystem::create_directories(path.parent_path());
    QFile file(QString::fromStdString(path.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(LocalisationTest, ParsesEntriesEscapesAndSkipsTheRest)
{
    const auto table = Localisation::parseTable(
        "// a comment\n"
        "\"Ok\" = \"OK\";\n"
        "  \"quote \\\"x\\\"\"   =   \"two\\nlines\\ttab \\\\ done\" ;\n"
        "not an entry\n"
        "\"unterminated\" = \"value\n"
        "\"Don't Save\" = \"Nicht sichern\";\n");
    EXPECT_EQ(table.size(), 3);
    EXPECT_EQ(table.value("Ok"), "OK");
    EXPECT_EQ(table.value("quote \"x\""), "two\nlines\ttab \\ done");
    EXPECT_EQ(table.value("Don't Save"), "Nicht sichern");
}

TEST(LocalisationTest, LanguageThenEnglishThenTheKey)
{
    testsupport::ScratchDir root;
    writeFile(root.file("en/Localizable.strings"), "\"Ok\" = \"Ok\";\n\"Revert\" = \"Revert\";\n");
    writeFile(root.file("en/Localizable.kit.strings"), "\"Close\" = \"Close\";\n");
    writeFile(root.file("de/Localizable.strings"), "\"Ok\" = \"OK\";\n");
    writeFile(root.file("en/Errors.strings"), "\"e\" = \"Error text\";\n");
    const QString path = QString::fromStdString(root.path().string());

    const Localisation german("de", path);
    EXPECT_EQ(german.string("Ok"), "OK");
    EXPECT_EQ(german.string("Revert"), "Revert") << "falls back to English";
    EXPECT_EQ(german.string("Close"), "Close") << "parts of a table are merged";
    EXPECT_EQ(german.string("kStringUnknown"), "kStringUnknown") << "falls back to the key";
    EXPECT_EQ(german.string("e", "Errors"), "Error text");
    EXPECT_EQ(german.string("e"), "e") << "other tables are not searched";
    EXPECT_EQ(Localisation::availableLanguages(path), (QStringList{"de", "en"}));
}

TEST(LocalisationTest, CurrentLocalisationUsesTheBuiltInEnglishTable)
{
    EXPECT_TRUE(Localisation::availableLanguages().contains(Localisation::current().languageCode()));
    EXPECT_EQ(Localisation("en").string("Ok"), "Ok");
    EXPECT_EQ(tr_key("no such key"), "no such key");
}

} // namespace
