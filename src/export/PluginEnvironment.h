#pragma once
// The user's folders that host places are written against: $HOME, $XDG_CONFIG_HOME and
// $XDG_DATA_HOME, with the XDG defaults (~/.config, ~/.local/share) when a variable is unset or
// not an absolute path, as the hosts themselves read them.
#include <QString>

class PluginEnvironment {
public:
    PluginEnvironment() = default;
    PluginEnvironment(QString home, QString configHome, QString dataHome);
    // From the running process's environment.
    static PluginEnvironment fromProcess();

    const QString& home() const { return home_; }
    const QString& configHome() const { return configHome_; }
    const QString& dataHome() const { return dataHome_; }

    // The pattern with a leading variable replaced and the result cleaned; empty when the
    // variable is unknown, when the result is not absolute, or when it climbs with "..".
    QString expand(const QString& pattern) const;

private:
    QString home_;
    QString configHome_;
    QString dataHome_;
};
