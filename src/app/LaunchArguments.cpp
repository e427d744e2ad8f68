// Reading the launch arguments once, into flags and files.
#include "app/LaunchArguments.h"

#include "sharing/CallbackRouter.h"

LaunchArguments LaunchArguments::parse(const QStringList& arguments)
{
    LaunchArguments parsed;
    // Starts at 1 to skip the program name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Flags are compared exactly and case-sensitively, so they count only as whole arguments.
        if (argument == kPluginModeArgument)
            parsed.pluginMode = true;
        else if (argument == kPhotoshopPluginOwnerArgument)
            parsed.photoshopPluginOwner = true;
        else if (argument == kScreenshotOption && i + 1 < arguments.size())
            parsed.screenshotPath = arguments[++i];
        else if (argument.startsWith(CallbackRouter::scheme + QLatin1Char(':'),
                                     Qt::CaseInsensitive))
            parsed.callbackURLs.append(argument);
        else if (!argument.startsWith(QLatin1Char('-')))
            parsed.files.append(argument);
    }
    return parsed;
}
