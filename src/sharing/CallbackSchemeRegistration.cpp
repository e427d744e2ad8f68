// CallbackSchemeRegistration: the program path is written as one Exec argument, quoted only when
// it holds a character the Desktop Entry format reserves (plain paths stay bare, which the
// simplest openers need), and escaped twice as the format asks: inside the quotes, then as a value.
#include "sharing/CallbackSchemeRegistration.h"

#include <QDir>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

// The longest wait for xdg-mime, a shell script that answers at once in practice.
constexpr int xdgMimeTimeoutMs = 10000;
// xdg-mime's exit code for an action that failed.
constexpr int xdgMimeOperationFailed = 4;

// Characters that make an Exec argument need quotes.
const QString reservedCharacters = QStringLiteral(" \t\"'\\><~|&;$*?#()`");

bool holdsControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

QString execArgument(QString path)
{
    path.replace('%', QStringLiteral("%%"));
    if (!std::any_of(path.begin(), path.end(),
                     [](QChar c) { return reservedCharacters.contains(c); }))
        return path;
    QString quoted;
    for (const QChar c : path) {
        if (QStringLiteral("\"`$\\").contains(c))
            quoted += '\\';
        quoted += c;
    }
    return '"' + quoted.replace('\\', QStringLiteral("\\\\")) + '"';
}

} // namespace

CallbackSchemeRegistration::CallbackSchemeRegistration(QProcessEnvironment environment)
    : environment_(std::move(environment))
{
}

std::optional<QString> CallbackSchemeRegistration::entryText(const QString& programPath)
{
    if (programPath.isEmpty() || holdsControlCharacter(programPath))
        return std::nullopt;
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.0\n"
                          "Name=Quorvel\n"
                          "Comment=Brings web sign-ins back to Quorvel\n"
                          "Exec=%1 %u\n"
                          "Icon=org.quorvel.Quorvel\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n"
                          "MimeType=x-scheme-handler/quorvel;\n")
        .arg(execArgument(programPath));
}

QString CallbackSchemeRegistration::applicationsFolder() const
{
    QString dataHome = environment_.value(QStringLiteral("XDG_DATA_HOME"));
    if (!QDir::isAbsolutePath(dataHome))
        dataHome = environment_.value(QStringLiteral("HOME")) + QStringLiteral("/.local/share");
    return dataHome + QStringLiteral("/applications");
}

std::optional<CallbackSchemeRegistration::Answer>
CallbackSchemeRegistration::runXdgMime(const QStringList& arguments) const
{
    // Looked up in the given environment's PATH, not in the process's own.
    const QStringList path =
        environment_.value(QStringLiteral("PATH")).split(':', Qt::SkipEmptyParts);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"), path);
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.setProgram(program);
    process.setArguments(arguments);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForFinished(xdgMimeTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return Answer{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed()};
}

std::optional<QString> CallbackSchemeRegistration::currentHandler() const
{
    const auto answer = runXdgMime({QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!answer)
        return std::nullopt;
    if (answer->exitCode == 0)
        return answer->output;
    // Some desktops' lookups report "operation failed" when nothing handles the type.
    if (answer->exitCode == xdgMimeOperationFailed && answer->output.isEmpty())
        return QString();
    return std::nullopt;
}

bool CallbackSchemeRegistration::writeEntry(const QString& text) const
{
    if (!QDir().mkpath(applicationsFolder()))
        return false;
    QSaveFile file(applicationsFolder() + '/' + desktopId);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

CallbackSchemeRegistration::Outcome
CallbackSchemeRegistration::registerIfUnclaimed(const QString& programPath) const
{
    const std::optional<QString> handler = currentHandler();
    if (!handler)
        return Outcome::Failed;
    if (!handler->isEmpty())
        return Outcome::AlreadyHandled;
    const std::optional<QString> text = entryText(QDir(programPath).absolutePath());
    if (!text || !writeEntry(*text))
        return Outcome::Failed;
    const auto answer = runXdgMime({QStringLiteral("default"), desktopId, mimeType});
    return answer && answer->exitCode == 0 ? Outcome::Registered : Outcome::Failed;
}
