#pragma once
// What the media browser asks its owner (the main window controller): whether to use a parser,
// whether to keep one it has loaded, and what to do with pictures double-clicked in the browser.
// The defaults use every parser and take no double click.
#include "export/MediaNode.h"
#include "export/MediaObject.h"
#include "kit/DelegatePointer.h"

#include <QString>

#include <vector>

class MediaLibraryController;
class MediaParser;

class MediaLibraryControllerDelegate : public KitDelegate {
public:
    virtual bool parserControllerShouldLoadParser(MediaLibraryController* /*controller*/,
                                                  const QString& /*parserName*/,
                                                  const QString& /*mediaType*/)
    {
        return true;
    }
    virtual bool parserControllerDidLoadParser(MediaLibraryController* /*controller*/,
                                               const MediaParser& /*parser*/,
                                               const QString& /*mediaType*/)
    {
        return true;
    }
    // True when the delegate took the objects (it opened the picture).
    virtual bool
    libraryControllerDidDoubleClickSelectedObjects(MediaLibraryController* /*controller*/,
                                                   const std::vector<MediaObject>& /*objects*/,
                                                   const MediaNode& /*node*/)
    {
        return false;
    }
};
