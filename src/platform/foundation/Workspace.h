#pragma once
// Other applications: opening files in an application named by its bundle identifier, asking
// whether such an application is installed, and opening URLs in the desktop's handler.
//
// A bundle identifier ("com.adobe.Photoshop") maps to one or more .desktop ids, tried in order.
// The setting "ApplicationDesktopEntries" (a dictionary: identifier → id or list of ids) comes
// first; a few built-in choices follow. Applications are started directly, never through a shell.
#include <QString>
#include <QStringList>
#include <QUrl>

class Workspace {
public:
    static inline const QString kMapSettingKey = QStringLiteral("ApplicationDesktopEntries");

    // The .desktop ids tried for the identifier, the setting's before the built-in ones.
    static QStringList desktopIdsForBundleIdentifier(const QString& bundleIdentifier);
    // The path of the first installed .desktop file for the identifier; empty when none.
    static QString applicationPathForBundleIdentifier(const QString& bundleIdentifier);
    // Starts that application with the files; false when none is installed or it cannot start.
    static bool openFiles(const QStringList& paths, const QString& bundleIdentifier);
    // Opens the URL with the desktop's handler for it (a browser for http and https).
    static bool openURL(const QUrl& url);
};
