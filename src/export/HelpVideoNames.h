#pragma once
// The file names of the tutorial movies. The movies are data files outside the program (see
// TLVideoHelpWindowController for where they are looked up).
#include <QString>
#include <QStringList>

#include <optional>

inline const QString TLRemoveUnwantedObjectTutorialHelpVideo =
    QStringLiteral("RemoveUnwantedObjectTutorial.mov");
inline const QString TLRemoveMultipleObjectsHelpVideo =
    QStringLiteral("RemoveMultipleObjectsTutorial.mov");
inline const QString TLRemoveObjectsusing2algorithmsHelpVideo =
    QStringLiteral("RemoveObjectsusing2algorithms.mov");
inline const QString TLRemoveskinimperfecttionsHelpVideo =
    QStringLiteral("Removeskinimperfecttions.mov");
inline const QString TLWatermarksRemovalVideoTutorialHelpVideo =
    QStringLiteral("WatermarksRemovalVideoTutorial.mov");
inline const QString TLWiresRetouchTutorialHelpVideo = QStringLiteral("WiresRetouchTutorial.mov");
inline const QString TLCloneStampHelpVideo = QStringLiteral("Clone&StampToolTutorial.mov");
inline const QString TLRetouchHelpVideo = QStringLiteral("RetouchImageTutorial.mov");
inline const QString TLAdjustHelpVideo = QStringLiteral("ImageAdjustVideoTutorial.mov");
inline const QString TLCropHelpVideo = QStringLiteral("CropImageVideoTutorial.mov");

// The movie a help-movie command plays: "removeSingleObjectClick" → the single-object tutorial,
// ..., "eraseHelpVideosClick" → the empty name (the movie window plays the erase tutorial for it);
// nothing for any other command.
std::optional<QString> helpVideoForCommand(const QString& action);
// Every help-movie command (the tutorials first, the erase list last).
QStringList helpVideoCommands();
