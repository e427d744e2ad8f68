#pragma once
// Where one host looks for Quorvel's plug-in, as the host list gives it. The root is the host's
// own folder, made by the host's first run; it may start with $HOME, $XDG_CONFIG_HOME or
// $XDG_DATA_HOME. The other paths are relative to the root.
#include <QString>

struct PluginPlace {
    enum class Scope { User, System };

    QString root;
    QString path; // the plug-in file
    QString item; // the store item it stands for (a payload's name)
    Scope scope = Scope::User;
    QString folder;           // a folder of Quorvel's own on the way to path, removed when empty
    QString registrationFile; // a file of the host that must name the plug-in, and the line to add
    QString registrationLine;
};
