#pragma once
// A folder of the media browser's tree: its name, its path, the folders in it, and whether it is
// missing from the disk (the browser then names it instead of showing it empty).
#include <QString>

#include <vector>

struct MediaNode {
    QString name;
    QString path;
    bool missing = false;
    std::vector<MediaNode> subnodes;
};
