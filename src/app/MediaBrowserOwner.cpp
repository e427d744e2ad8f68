// MediaBrowserOwner: the shared browser panel and library live for the application's run; the
// owner only becomes the library's delegate each time its command runs.
#include "app/MediaBrowserOwner.h"

#include "export/MediaBrowserPanelController.h"
#include "export/MediaLibraryController.h"
#include "export/MediaParser.h"
#include "kit/ServiceUtils.h"

MediaBrowserOwner::MediaBrowserOwner(std::function<void(const QUrl&)> opener)
    : opener_(std::move(opener))
{
}

void MediaBrowserOwner::importFromIMediaMenuItemClick()
{
    const QString type = MediaLibraryController::kMediaTypeImage;
    // The shared library outlives any one command, so this owner becomes its delegate again on
    // each run before the panel is toggled or made.
    MediaLibraryController::sharedLibraryControllerWithMediaType(type)->setDelegate(this);
    if (MediaBrowserPanelController* panel = MediaBrowserPanelController::sharedPanelController()) {
        if (panel->isWindowVisible())
            panel->hideWindow();
        else
            panel->showWindow();
        return;
    }
    // With no panel yet, the first use makes it with this owner as delegate and only the image
    // media type, then shows it.
    MediaBrowserPanelController::sharedPanelControllerWithDelegate(this, {type})->showWindow();
}

bool MediaBrowserOwner::parserControllerShouldLoadParser(MediaLibraryController* /*controller*/,
                                                         const QString& parserName,
                                                         const QString& /*mediaType*/)
{
    // Every parser is allowed to load except the device one.
    return parserName != kDeviceParserName;
}

bool MediaBrowserOwner::parserControllerDidLoadParser(MediaLibraryController* /*controller*/,
                                                      const MediaParser& parser,
                                                      const QString& /*mediaType*/)
{
    // False only for the web photos parser; any other loaded parser gets true.
    return parser.name() != kWebPhotosParserName;
}

bool MediaBrowserOwner::libraryControllerDidDoubleClickSelectedObjects(
    MediaLibraryController* /*controller*/, const std::vector<MediaObject>& objects,
    const MediaNode& /*node*/)
{
    if (objects.empty())
        return false;
    // Only the first object opens, however many are selected.
    const QUrl url = objects.front().locationUrl();
    if (url.isEmpty()) {
        ServiceUtils::displayDropdownAlertViewWithMessage(kCannotOpenMessage);
        return false;
    }
    if (opener_)
        opener_(url);
    // The panel is visible while something in it is double-clicked, so running the menu command
    // again hides it.
    importFromIMediaMenuItemClick();
    return true;
}
