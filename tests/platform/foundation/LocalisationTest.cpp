// Localisation tables: the file format, the current language before English, the key as the
// last resort, and table parts merged.
#include "platform/foundation/Localisation.h"

#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The helper creates any missing parent folders before writing the file.
void writeFile(const std::filesystem::path& path, const QByteArray& text)
{
    std::filesystem::create_directories(path.parent_path());
    QFile file(QString::fromStdString(path.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(LocalisationTest, ParsesEntriesEscapesAndSkipsTheRest)
{
    const auto table =
        Localisation::parseTable("// a comment\n"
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
    // "Localizable.kit.strings" is a second part of the English Localizable table, so its keys
    // join that table.
    writeFile(root.file("en/Localizable.kit.strings"), "\"Close\" = \"Close\";\n");
    writeFile(root.file("de/Localizable.strings"), "\"Ok\" = \"OK\";\n");
    writeFile(root.file("en/Errors.strings"), "\"e\" = \"Error text\";\n");
    const QString path = QString::fromStdString(root.path().string());

    // Lookup order for German is: the German table, then English, then the key itself.
    const Localisation german("de", path);
    EXPECT_EQ(german.string("Ok"), "OK");
    EXPECT_EQ(german.string("Revert"), "Revert") << "falls back to English";
    EXPECT_EQ(german.string("Close"), "Close") << "parts of a table are merged";
    EXPECT_EQ(german.string("kStringUnknown"), "kStringUnknown") << "falls back to the key";
    EXPECT_EQ(german.string("e", "Errors"), "Error text");
    // "e" exists only in the Errors table, so the default table returns the key.
    EXPECT_EQ(german.string("e"), "e") << "other tables are not searched";
    // The languages are the language folders found under the path, here de and en.
    EXPECT_EQ(Localisation::availableLanguages(path), (QStringList{"de", "en"}));
}

TEST(LocalisationTest, CurrentLocalisationUsesTheBuiltInEnglishTable)
{
    // Whatever language is current must be one of the built-in languages.
    EXPECT_TRUE(
        Localisation::availableLanguages().contains(Localisation::current().languageCode()));
    EXPECT_EQ(Localisation("en").string("Ok"), "Ok");
    // A missing key comes back unchanged through tr_key too.
    EXPECT_EQ(tr_key("no such key"), "no such key");
}

// Modules keep their own parts of a table; a key two parts define must not get two texts, or the
// text shown would depend on which part happens to be read last.
TEST(LocalisationTest, BuiltInTablePartsNeverGiveOneKeyTwoTexts)
{
    for (const QString& language : Localisation::availableLanguages()) {
        // The built-in tables are read from the Qt resource folder ":/localisation/<language>".
        const QDir folder(QStringLiteral(":/localisation/") + language);
        QHash<QString, std::pair<QString, QString>> seen; // "table/key" → part file, text
        for (const QString& part : folder.entryList({QStringLiteral("*.strings")}, QDir::Files)) {
            QFile file(folder.filePath(part));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << part.toStdString();
            // The text before the first dot names the table, so "Localizable.kit.strings" and
            // "Localizable.strings" both give "Localizable".
            const QString table = part.section('.', 0, 0);
            const auto entries = Localisation::parseTable(QString::fromUtf8(file.readAll()));
            for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
                const QString id = table + "/" + entry.key();
                const auto earlier = seen.constFind(id);
                // A key repeated with the same text passes. Only differing texts fail, and the
                // message names both part files.
                if (earlier != seen.constEnd())
                    EXPECT_EQ(earlier->second, entry.value())
                        << id.toStdString() << " in " << earlier->first.toStdString() << " and "
                        << part.toStdString();
                else
                    seen.insert(id, {part, entry.value()});
            }
        }
    }
}

} // namespace
