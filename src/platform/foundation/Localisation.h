#pragma once
// Texts shown to the user, looked up by key in tables compiled in from resources/localisation.
//
// Table files: resources/localisation/<language>/<Table>.strings, and any number of parts named
// <Table>.<anything>.strings (each module keeps its own part, e.g. Localizable.kit.strings).
// The default table is "Localizable". Each entry is one line
//     "key" = "value";
// with \" \\ \n and \t escapes inside the quotes; blank lines and lines starting with // are
// ignored. A lookup tries the current language, then English, and falls back to the key itself.
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <mutex>

class Localisation {
public:
    static inline const QString kDefaultTable = QStringLiteral("Localizable");

    // The localisation of the interface: the first of the user's preferred languages that has
    // tables, "en" when none has.
    static Localisation& current();
    // Tables of one language, read from the given resource folder (tests use their own folder).
    explicit Localisation(QString languageCode,
                          QString resourceRoot = QStringLiteral(":/localisation"));

    const QString& languageCode() const { return language_; }
    // The text for key in table; the key itself when no table has it.
    QString string(const QString& key, const QString& table = kDefaultTable) const;

    // Languages with tables under the resource root, and the user's preferred ones in order.
    static QStringList
    availableLanguages(const QString& resourceRoot = QStringLiteral(":/localisation"));
    static QStringList preferredLanguages();

    // Parses the text of one table file; malformed lines are skipped.
    static QHash<QString, QString> parseTable(const QString& text);

private:
    const QHash<QString, QString>& table(const QString& language, const QString& name) const;

    QString language_;
    QString root_;
    mutable std::mutex mutex_;
    // "<language>/<table>" → entries; a map, so references to loaded tables stay valid.
    mutable std::map<QString, QHash<QString, QString>> loaded_;
};

// The localised text for key in the default table of the current localisation.
QString tr_key(const QString& key);
inline QString tr_key(const char* key)
{
    return tr_key(QString::fromUtf8(key));
}
