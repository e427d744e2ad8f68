#pragma once
// A source of pictures for the media browser. A parser is asked for on a worker thread: its tree
// of folders, then the pictures of one folder. Its name is what the delegate's parser questions
// see.
#include "export/MediaNode.h"
#include "export/MediaObject.h"

#include <QString>

#include <vector>

class MediaParser {
public:
    virtual ~MediaParser() = default;

    virtual QString name() const = 0;
    virtual QString mediaType() const = 0;
    virtual MediaNode rootNode() const = 0;
    virtual std::vector<MediaObject> objectsInNode(const MediaNode& node) const = 0;
};
