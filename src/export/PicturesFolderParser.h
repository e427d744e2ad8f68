#pragma once
// The media browser's pictures: the user's Pictures folder and the folders in it, and in each the
// files whose type (by name) is a picture. Hidden files and folders are left out; the tree stops
// at kMaximumDepth levels and kMaximumFolders folders, so a link loop or a huge tree cannot keep
// the browser busy.
#include "export/MediaParser.h"

class PicturesFolderParser : public MediaParser {
public:
    static inline const QString kName = QStringLiteral("PicturesFolderParser");
    static constexpr int kMaximumDepth = 8;
    static constexpr int kMaximumFolders = 2000;

    // The folder browsed; the user's Pictures folder when empty.
    explicit PicturesFolderParser(QString rootFolder = {});

    QString name() const override { return kName; }
    QString mediaType() const override;
    MediaNode rootNode() const override;
    std::vector<MediaObject> objectsInNode(const MediaNode& node) const override;

    // Whether a file of that name is a picture the browser shows.
    static bool isPictureFileName(const QString& fileName);

private:
    void addSubnodes(MediaNode& node, int depth, int& folders) const;

    QString rootFolder_;
};
