#pragma once
// What the process was started with: the host plug-in flags, given by a host application that
// starts the program as its external editor, and the files to open. Flags count only as whole
// arguments ("-TLPluginModeX" is not the flag).
#include <QStringList>

struct LaunchArguments {
    static inline const QString kPluginModeArgument = QStringLiteral("-TLPluginMode");
    static inline const QString kPhotoshopPluginOwnerArgument = QStringLiteral("-TLPhotoshopPluginOwner");
    // Hidden option of test runs: grab the window into FILE once it has settled, then quit.
    static inline const QString kScreenshotOption = QStringLiteral("--screenshot");

    bool pluginMode = false;
    bool photoshopPluginOwner = false;
    QString screenshotPath;
    // Every other argument that does not start with "-", in order.
    QStringList files;

    // arguments: the process arguments, program name first.
    static LaunchArguments parse(const QStringList& arguments);
};
