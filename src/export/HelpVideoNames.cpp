// helpVideoForCommand: the menu's help-movie commands and their movies.
#include "export/HelpVideoNames.h"

#include <QHash>

std::optional<QString> helpVideoForCommand(const QString& action)
{
    static const QHash<QString, QString> movies{
        {QStringLiteral("removeSingleObjectClick"), TLRemoveUnwantedObjectTutorialHelpVideo},
        {QStringLiteral("removeMultipleObjectClick"), TLRemoveMultipleObjectsHelpVideo},
        {QStringLiteral("removeObjectsUsing2AlgorithmsClick"), TLRemoveObjectsusing2algorithmsHelpVideo},
        {QStringLiteral("removeSkinClick"), TLRemoveskinimperfecttionsHelpVideo},
        {QStringLiteral("removeWatermarksClick"), TLWatermarksRemovalVideoTutorialHelpVideo},
        {QStringLiteral("removeWiresClick"), TLWiresRetouchTutorialHelpVideo},
        {QStringLiteral("cloneHelpVideoClick"), TLCloneStampHelpVideo},
        {QStringLiteral("retouchHelpVideoClick"), TLRetouchHelpVideo},
        {QStringLiteral("adjustHelpVideoClick"), TLAdjustHelpVideo},
        {QStringLiteral("cropHelpVideoClick"), TLCropHelpVideo},
        {QStringLiteral("eraseHelpVideosClick"), QString()},
    };
    const auto found = movies.constFind(action);
    if (found == movies.cend())
        return std::nullopt;
    return found.value();
}
