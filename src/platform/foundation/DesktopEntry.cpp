// DesktopEntry: the small part of the Desktop Entry format needed to start an application with
// files: the group, Name, Exec with its quoting and field codes. Escapes in values are taken as
// the format defines them (\s \n \t \r \\), then the Exec quoting rules apply.
#include "platform/foundation/DesktopEntry.h"

#include <QFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

QString unescapeValue(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 >= value.size()) {
            out += value[i];
            continue;
        }
        const QChar c = value[++i];
        // Any other escaped character stands for itself, so "\\" gives one backslash and "\;"
        // gives ";".
        out += c == 's'   ? QChar(' ')
               : c == 'n' ? QChar('\n')
               : c == 't' ? QChar('\t')
               : c == 'r' ? QChar('\r')
                          : c;
    }
    return out;
}

// Expands one argument's field codes; a code standing alone for a file list becomes many.
QStringList expandArgument(const QString& argument, const QStringList& files)
{
    const auto urls = [&files] {
        QStringList out;
        for (const QString& f : files)
            out << QString::fromUtf8(QUrl::fromLocalFile(f).toEncoded());
        return out;
    };
    // Only a whole argument "%F" or "%U" expands to several arguments; with no files it gives
    // none.
    if (argument == "%F")
        return files;
    if (argument == "%U")
        return urls();
    QString out;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        if (argument[i] != '%' || i + 1 >= argument.size()) {
            out += argument[i];
            continue;
        }
        const QChar code = argument[++i];
        if (code == '%')
            out += '%';
        else if (code == 'f' && !files.isEmpty())
            out += files.first();
        else if (code == 'u' && !files.isEmpty())
            out += urls().first();
        // Other codes (%i %c %k, deprecated ones, and %F %U inside a word) expand to nothing.
    }
    // An argument whose codes all expanded to nothing is dropped rather than passed on empty. "%f"
    // with no files vanishes, while a quoted empty argument has no "%" and stays.
    return out.isEmpty() && argument.contains('%') ? QStringList() : QStringList{out};
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::load(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fromText(QString::fromUtf8(file.readAll()), filePath);
}

std::optional<DesktopEntry> DesktopEntry::find(const QString& desktopId)
{
    // Only a plain file name is looked up, so the id cannot reach outside the applications
    // folders.
    if (desktopId.isEmpty() || desktopId.contains('/'))
        return std::nullopt;
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    return path.isEmpty() ? std::nullopt : load(path);
}

std::optional<DesktopEntry> DesktopEntry::fromText(const QString& text, const QString& filePath)
{
    DesktopEntry entry;
    entry.filePath_ = filePath;
    bool inMainGroup = false;
    QString exec;
    // Lines are trimmed after splitting on "\n", which also removes a "\r" before it and any
    // indentation.
    for (const QString& rawLine : text.split('\n')) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            // Only keys under exactly "[Desktop Entry]" count, and any later group stops the
            // reading. A key that appears twice takes its last value.
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inMainGroup || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = unescapeValue(line.mid(equals + 1).trimmed());
        if (key == "Name")
            entry.name_ = value;
        else if (key == "Exec")
            exec = value;
    }
    const auto arguments = splitExec(exec);
    // An entry with no Exec, or an Exec that is blank or has an unclosed quote, gives nothing even
    // when it has a Name.
    if (!arguments || arguments->isEmpty())
        return std::nullopt;
    entry.exec_ = *arguments;
    return entry;
}

std::optional<QStringList> DesktopEntry::splitExec(const QString& exec)
{
    QStringList arguments;
    QString current;
    bool quoted = false, inArgument = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size() &&
                       QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                current += exec[++i];
            } else {
                current += c;
            }
        } else if (c == '"') {
            // An opening quote starts an argument even if it stays empty, so "" becomes one empty
            // argument.
            quoted = inArgument = true;
        } else if (c == ' ' || c == '\t') {
            // Runs of unquoted spaces or tabs end the argument once and never produce empty
            // arguments.
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments << current;
    return arguments;
}

QStringList DesktopEntry::commandFor(const QStringList& files) const
{
    QStringList command;
    // Each Exec argument expands on its own, so one argument may become none, one or many.
    for (const QString& argument : exec_)
        command << expandArgument(argument, files);
    return command;
}
