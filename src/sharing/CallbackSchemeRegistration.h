#pragma once
// Makes the desktop send "quorvel:" addresses to this program when nothing does yet. An installed
// program brings its hidden desktop entry (packaging/org.quorvel.Quorvel.Callback.desktop) and
// needs nothing; a program run from its build folder writes the same entry, with the absolute
// path of its binary, into the user's applications folder and names it the scheme's default
// through xdg-mime. A handler the user or a package already set is never replaced.
//
//   CallbackSchemeRegistration().registerIfUnclaimed(QCoreApplication::applicationFilePath());
//
// It runs xdg-mime and waits for it (a few tens of milliseconds). The environment (HOME, the XDG
// folders, the desktop in use) is the one given, the process's own by default.
#include <QProcessEnvironment>
#include <QString>

#include <optional>

class CallbackSchemeRegistration {
public:
    static inline const QString mimeType = QStringLiteral("x-scheme-handler/quorvel");
    static inline const QString desktopId = QStringLiteral("org.quorvel.Quorvel.Callback.desktop");

    enum class Outcome {
        AlreadyHandled, // xdg-mime names a handler: left as it is
        Registered,     // the entry was written and made the default
        Failed,         // xdg-mime is missing or failed, or the entry could not be written
    };

    explicit CallbackSchemeRegistration(
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

    // The desktop id xdg-mime names for the scheme: empty when none, nothing when it cannot tell.
    std::optional<QString> currentHandler() const;
    Outcome registerIfUnclaimed(const QString& programPath) const;

    // The user's applications folder ($XDG_DATA_HOME or ~/.local/share, then "applications").
    QString applicationsFolder() const;
    // The hidden entry that starts program with the address; nothing for a path that an Exec
    // line cannot hold (a line break or another control character).
    static std::optional<QString> entryText(const QString& programPath);

private:
    struct Answer {
        int exitCode;
        QString output;
    };

    // Nothing when xdg-mime could not run or did not end.
    std::optional<Answer> runXdgMime(const QStringList& arguments) const;
    bool writeEntry(const QString& text) const;

    QProcessEnvironment environment_;
};
