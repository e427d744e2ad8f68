#pragma once
// One application's .desktop file (freedesktop Desktop Entry): its name and the command line of
// its Exec key, built for a list of files with the field codes expanded and no shell involved.
#include <QString>
#include <QStringList>

#include <optional>

class DesktopEntry {
public:
    // Reads the [Desktop Entry] group of the file; nothing when it has no usable Exec key.
    static std::optional<DesktopEntry> load(const QString& filePath);
    // The installed entry with this id ("org.gimp.GIMP.desktop") in the XDG applications folders.
    static std::optional<DesktopEntry> find(const QString& desktopId);
    static std::optional<DesktopEntry> fromText(const QString& text, const QString& filePath = {});

    const QString& name() const { return name_; }
    const QString& filePath() const { return filePath_; }
    // The Exec key split into arguments by the Desktop Entry quoting rules.
    const QStringList& execArguments() const { return exec_; }
    // Program and arguments to open files: %f and %u take the first file, %F and %U all of them
    // (file names, or file URLs for %u and %U); other field codes are dropped; %% is a percent.
    QStringList commandFor(const QStringList& files) const;

    // Splits an Exec value into arguments; nothing when its quoting is broken.
    static std::optional<QStringList> splitExec(const QString& exec);

private:
    QString name_;
    QString filePath_;
    QStringList exec_;
};
