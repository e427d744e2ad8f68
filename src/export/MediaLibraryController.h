#pragma once
// The media browser's library of one media type: its parsers (each one allowed and kept by the
// delegate's parser questions), their folder trees and the pictures of a folder, all read on a
// global queue and handed back on the main thread. There is one shared library per media type;
// tests and special set-ups make their own with their own parsers.
#include "export/MediaLibraryControllerDelegate.h"
#include "export/MediaNode.h"
#include "export/MediaObject.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class MediaParser;

class MediaLibraryController : public QObject {
    Q_OBJECT
public:
    static inline const QString kMediaTypeImage = QStringLiteral("image");

    // Makes the parsers the library may use (the delegate decides which it does).
    using ParserFactory = std::function<std::vector<std::unique_ptr<MediaParser>>()>;

    MediaLibraryController(QString mediaType, ParserFactory parsers);
    ~MediaLibraryController() override;

    // The shared library of a media type, with the program's parsers (the Pictures folder).
    static MediaLibraryController* sharedLibraryControllerWithMediaType(const QString& mediaType);

    const QString& mediaType() const { return mediaType_; }
    MediaLibraryControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(MediaLibraryControllerDelegate* delegate) { delegate_ = delegate; }

    // Asks the parser questions and reads the parsers' trees; nodesChanged follows.
    void reload();
    // The root nodes, one per parser kept, in the parsers' order.
    const std::vector<MediaNode>& rootNodes() const { return rootNodes_; }
    bool isLoading() const { return loading_; }

    // Reads the pictures of a node (of the parser at index parser); done runs on the main thread
    // while the library lives.
    void loadObjects(int parser, const MediaNode& node,
                     std::function<void(std::vector<MediaObject>)> done);

    // The browser's double click: the delegate's answer, false without a delegate.
    bool didDoubleClickSelectedObjects(const std::vector<MediaObject>& objects,
                                       const MediaNode& node);

signals:
    void nodesChanged();

private:
    std::vector<std::shared_ptr<const MediaParser>> loadParsers();

    QString mediaType_;
    ParserFactory parserFactory_;
    std::vector<std::shared_ptr<const MediaParser>> parsers_;
    std::vector<MediaNode> rootNodes_;
    DelegatePointer<MediaLibraryControllerDelegate> delegate_;
    bool loading_ = false;
    unsigned generation_ = 0; // counts reloads, so a late answer of an earlier one is dropped
};
