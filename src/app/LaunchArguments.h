#pragma once
// What the process was started with: the host plug-in flags, given by a host application that
// starts the program as its external editor, the files to open and the sign-in addresses to hand
// on. Flags count only as whole arguments ("-TLPluginModeX" is not the flag).
#include <QStringList>

struct LaunchArguments {
    static inline const QString kPluginModeArgument = QStringLiteral("-TLPluginMode");
    static inline const QString kPhotoshopPluginOwnerArgument =
        QStringLiteral("-TLPhotoshopPluginOwner");
    // Hidden option of test runs: grab the window into FILE once it has settled, then quit.
    static inline const QString kScreenshotOption = QStringLiteral("--screenshot");

    bool pluginMode = false;
    bool photoshopPluginOwner = false;
    QString screenshotPath;
    // Addresses of the program's own scheme ("quorvel:..."), as the browser hands back a web
    // sign-in; they go to the running Quorvel.
    QStringList callbackURLs;
    // Every other argument that does not start with "-", in order.
    QStringList files;

    // arguments: the process arguments, program name first.
    static LaunchArguments parse(const QStringList& arguments);
};
