// Localisation: tables are read lazily from the resource folder of each language, parts of one
// table merged in file-name order, and kept for the life of the process.
#include "platform/foundation/Localisation.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace {

// English is the fallback twice: current() uses it when no preferred language has tables, and
// string() searches it after the current language.
const QString kEnglishCode = QStringLiteral("en");

// Reads one quoted string starting at text[pos] == '"'; returns false when unterminated.
bool readQuoted(const QString& text, qsizetype& pos, QString& out)
{
    // pos points at the opening quote on entry, and on success it ends just past the closing one;
    // for example the input "a\"b" yields a"b.
    out.clear();
    for (++pos; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        // A backslash that is the last character is kept literally, and the loop then ends without
        // finding the closing quote.
        if (c != '\\' || pos + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar escaped = text[++pos];
        out += escaped == 'n' ? QChar('\n') : escaped == 't' ? QChar('\t') : escaped;
    }
    return false;
}

void skipSpaces(const QString& text, qsizetype& pos)
{
    while (pos < text.size() && text[pos].isSpace() && text[pos] != '\n')
        ++pos;
}

// One line `"key" = "value";`: returns false for anything else.
bool parseEntry(const QString& line, QString& key, QString& value)
{
    qsizetype pos = 0;
    skipSpaces(line, pos);
    // Blank lines and lines beginning with // fail here because their first non-space character is
    // not a quote; this is how comments are skipped.
    if (pos >= line.size() || line[pos] != '"' || !readQuoted(line, pos, key))
        return false;
    skipSpaces(line, pos);
    if (pos >= line.size() || line[pos] != '=')
        return false;
    ++pos;
    skipSpaces(line, pos);
    // Text after the closing quote of the value, including the ';', is not checked.
    return pos < line.size() && line[pos] == '"' && readQuoted(line, pos, value);
}

} // namespace

Localisation& Localisation::current()
{
    // A function-local static, so the language is chosen once, on the first call.
    static Localisation localisation = [] {
        const QStringList available = availableLanguages();
        // The user's order decides; for example a preferred "pt-BR" with only a "pt" folder
        // present matches "pt", through the base code that preferredLanguages adds.
        for (const QString& language : preferredLanguages()) {
            if (available.contains(language))
                return Localisation(language);
        }
        return Localisation(kEnglishCode);
    }();
    return localisation;
}

Localisation::Localisation(QString languageCode, QString resourceRoot)
    : language_(std::move(languageCode)), root_(std::move(resourceRoot))
{
}

QString Localisation::string(const QString& key, const QString& tableName) const
{
    // When the current language is "en" the same cached table is simply searched twice.
    for (const QString& language : {language_, kEnglishCode}) {
        const auto& entries = table(language, tableName);
        const auto found = entries.constFind(key);
        if (found != entries.constEnd())
            return found.value();
    }
    return key;
}

QStringList Localisation::availableLanguages(const QString& resourceRoot)
{
    // Each subfolder name is taken as a language code.
    return QDir(resourceRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList Localisation::preferredLanguages()
{
    QStringList languages;
    for (const QString& name : QLocale().uiLanguages()) {
        // "pt-BR" stays as it is and also offers "pt".
        languages << name;
        const QString base = name.section('-', 0, 0);
        if (base != name)
            languages << base;
    }
    // Keeps the first occurrence, so order is preserved; for example "en-GB", "en-US" gives
    // "en-GB", "en", "en-US".
    languages.removeDuplicates();
    return languages;
}

QHash<QString, QString> Localisation::parseTable(const QString& text)
{
    QHash<QString, QString> entries;
    // A key repeated within one text keeps its last value.
    for (const QString& line : text.split('\n')) {
        QString key, value;
        if (parseEntry(line, key, value))
            entries.insert(key, value);
    }
    return entries;
}

const QHash<QString, QString>& Localisation::table(const QString& language,
                                                   const QString& name) const
{
    // The lock covers the whole load; the reference returned stays valid after unlocking because
    // map nodes never move and no entry is ever erased or changed.
    std::lock_guard lock(mutex_);
    const QString cacheKey = language + "/" + name;
    const auto cached = loaded_.find(cacheKey);
    if (cached != loaded_.end())
        return cached->second;

    QHash<QString, QString> merged;
    const QDir folder(root_ + "/" + language);
    // The files are merged in name order, and on a shared key the file later in that order wins,
    // because QHash::insert replaces existing values.
    const QStringList files =
        folder.entryList({name + ".strings", name + ".*.strings"}, QDir::Files, QDir::Name);
    for (const QString& fileName : files) {
        QFile file(folder.filePath(fileName));
        // An unreadable file is skipped without notice; a missing language folder gives an empty
        // table.
        if (file.open(QIODevice::ReadOnly))
            merged.insert(parseTable(QString::fromUtf8(file.readAll())));
    }
    // An empty result is cached too, so a missing table is not searched on disk again.
    return loaded_.emplace(cacheKey, std::move(merged)).first->second;
}

QString tr_key(const QString& key)
{
    return Localisation::current().string(key);
}
