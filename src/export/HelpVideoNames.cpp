// The menu's help-movie commands and their movies, in one table.
#include "export/HelpVideoNames.h"

#include <array>
#include <utility>

namespace {

// One static table, built on the first call, pairs each command with its movie file name;
// helpVideoCommands returns the commands in its order.
const std::array<std::pair<QString, QString>, 11>& commandMovies()
{
    // The last command maps to an empty name rather than being absent, so helpVideoForCommand
    // returns an engaged optional that holds an empty string for it.
    static const std::array<std::pair<QString, QString>, 11> movies{{
        {QStringLiteral("removeSingleObjectClick"), TLRemoveUnwantedObjectTutorialHelpVideo},
        {QStringLiteral("removeMultipleObjectClick"), TLRemoveMultipleObjectsHelpVideo},
        {QStringLiteral("removeObjectsUsing2AlgorithmsClick"),
         TLRemoveObjectsusing2algorithmsHelpVideo},
        {QStringLiteral("removeSkinClick"), TLRemoveskinimperfecttionsHelpVideo},
        {QStringLiteral("removeWatermarksClick"), TLWatermarksRemovalVideoTutorialHelpVideo},
        {QStringLiteral("removeWiresClick"), TLWiresRetouchTutorialHelpVideo},
        {QStringLiteral("cloneHelpVideoClick"), TLCloneStampHelpVideo},
        {QStringLiteral("retouchHelpVideoClick"), TLRetouchHelpVideo},
        {QStringLiteral("adjustHelpVideoClick"), TLAdjustHelpVideo},
        {QStringLiteral("cropHelpVideoClick"), TLCropHelpVideo},
        {QStringLiteral("eraseHelpVideosClick"), QString()},
    }};
    return movies;
}

} // namespace

// A linear search over the eleven pairs, where the first match wins; an unknown action gives
// nullopt, which callers can tell apart from the erase command's empty name.
std::optional<QString> helpVideoForCommand(const QString& action)
{
    for (const auto& [command, movie] : commandMovies()) {
        if (command == action)
            return movie;
    }
    return std::nullopt;
}

QStringList helpVideoCommands()
{
    QStringList commands;
    for (const auto& entry : commandMovies())
        commands << entry.first;
    return commands;
}
