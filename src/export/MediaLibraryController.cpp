// MediaLibraryController: parsers are shared with the tasks that read them, so a reload or the
// library's end never pulls a parser from under a running read.
#include "export/MediaLibraryController.h"

#include "export/MediaParser.h"
#include "export/PicturesFolderParser.h"
#include "platform/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QPointer>

#include <map>

MediaLibraryController::MediaLibraryController(QString mediaType, ParserFactory parsers)
    : mediaType_(std::move(mediaType)), parserFactory_(std::move(parsers))
{
}

MediaLibraryController::~MediaLibraryController() = default;

// One library per media type, kept in a function-local map; the application parent deletes it at
// quit, after which the QPointer is null and a later call would make a new one.
MediaLibraryController*
MediaLibraryController::sharedLibraryControllerWithMediaType(const QString& mediaType)
{
    static std::map<QString, QPointer<MediaLibraryController>> shared;
    QPointer<MediaLibraryController>& library = shared[mediaType];
    if (!library) {
        library = new MediaLibraryController(mediaType, [] {
            std::vector<std::unique_ptr<MediaParser>> parsers;
            parsers.push_back(std::make_unique<PicturesFolderParser>());
            return parsers;
        });
        library->setParent(QCoreApplication::instance()); // it goes with the application
    }
    return library;
}

// The factory runs on each reload, so every reload gets new parsers; with no factory there are
// none.
std::vector<std::shared_ptr<const MediaParser>> MediaLibraryController::loadParsers()
{
    std::vector<std::shared_ptr<const MediaParser>> kept;
    for (auto& parser :
         parserFactory_ ? parserFactory_() : std::vector<std::unique_ptr<MediaParser>>{}) {
        // A parser is kept only if its type matches, the delegate allows its name, and the
        // delegate accepts it once loaded; without a delegate, every parser of the type is kept.
        if (parser->mediaType() != mediaType_)
            continue;
        MediaLibraryControllerDelegate* owner = delegate();
        if (owner && !owner->parserControllerShouldLoadParser(this, parser->name(), mediaType_))
            continue;
        if (owner && !owner->parserControllerDidLoadParser(this, *parser, mediaType_))
            continue;
        kept.push_back(std::move(parser));
    }
    return kept;
}

void MediaLibraryController::reload()
{
    parsers_ = loadParsers();
    loading_ = true;
    const unsigned generation = ++generation_;
    // The queued work holds its own copies of the shared parsers, so they stay alive while their
    // trees are read even if reload or the library's end replaces parsers_.
    Dispatch::global().async(
        [parsers = parsers_, self = QPointer<MediaLibraryController>(this), generation] {
            std::vector<MediaNode> roots;
            for (const auto& parser : parsers)
                roots.push_back(parser->rootNode());
            Dispatch::main().async([self, generation, roots] {
                // Only the answer of the latest reload is applied, and only while the library
                // exists; loading_ stays true until then.
                if (!self || generation != self->generation_)
                    return;
                self->rootNodes_ = roots;
                self->loading_ = false;
                emit self->nodesChanged();
            });
        });
}

void MediaLibraryController::loadObjects(int parser, const MediaNode& node,
                                         std::function<void(std::vector<MediaObject>)> done)
{
    // With a parser index out of range, nothing is queued and done is never called.
    if (parser < 0 || parser >= int(parsers_.size()))
        return;
    // The reader is a copy of the shared parser pointer, so a reload during the read does not free
    // it.
    Dispatch::global().async([reader = parsers_[std::size_t(parser)], node, done = std::move(done),
                              self = QPointer<MediaLibraryController>(this)] {
        const std::vector<MediaObject> objects = reader->objectsInNode(node);
        Dispatch::main().async([self, done, objects] {
            if (self)
                done(objects);
        });
    });
}

bool MediaLibraryController::didDoubleClickSelectedObjects(const std::vector<MediaObject>& objects,
                                                           const MediaNode& node)
{
    // Without a delegate the double click is not taken and false is returned.
    MediaLibraryControllerDelegate* owner = delegate();
    return owner != nullptr &&
           owner->libraryControllerDidDoubleClickSelectedObjects(this, objects, node);
}
