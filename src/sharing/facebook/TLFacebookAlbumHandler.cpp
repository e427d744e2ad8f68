// TLFacebookAlbumHandler: a creation reply must carry the new album's id; without a usable one the
// album could not be found in the list, so the creation is reported as failed rather than followed
// by a listing that would leave the caller waiting for an album that never shows.
#include "sharing/facebook/TLFacebookAlbumHandler.h"

#include "sharing/facebook/FacebookAlbumList.h"
#include "sharing/facebook/FacebookGraphReply.h"
#include "sharing/facebook/FacebookURLs.h"
#include "sharing/http/QNFormDataRequest.h"

namespace {

// Used for listing (GET) and for creating (POST with a "name" field) alike.
const QString albumsPath = QStringLiteral("/me/albums");

} // namespace

TLFacebookAlbumHandler::TLFacebookAlbumHandler(QString accessToken)
    : accessToken_(std::move(accessToken))
{
}

TLFacebookAlbumHandler::~TLFacebookAlbumHandler()
{
    cancelRequest();
}

void TLFacebookAlbumHandler::cancelRequest()
{
    if (!activeRequest_)
        return;
    activeRequest_->setDelegate(nullptr);
    activeRequest_->cancel();
    activeRequest_.reset();
}

void TLFacebookAlbumHandler::start(std::shared_ptr<QNFormDataRequest> request, Operation operation)
{
    cancelRequest();
    // requestFinished reads the reply by operationType_, so it must be set before the request can
    // answer.
    operationType_ = operation;
    activeRequest_ = std::move(request);
    activeRequest_->setDelegate(this);
    activeRequest_->startAsynchronous();
}

void TLFacebookAlbumHandler::startCollectAlbumsInfos()
{
    start(QNFormDataRequest::requestWithURL(FacebookURLs::graphURL(albumsPath, accessToken_)),
          Operation::ListingAlbums);
}

void TLFacebookAlbumHandler::createNewAlbumWithName(const QString& name)
{
    auto request =
        QNFormDataRequest::requestWithURL(FacebookURLs::graphURL(albumsPath, accessToken_));
    // The album's name is the value and "name" is the field's key.
    request->addPostValue(name, QStringLiteral("name"));
    request->setRequestMethod(QStringLiteral("POST"));
    start(std::move(request), Operation::CreatingAlbum);
}

void TLFacebookAlbumHandler::requestFinished(QNHTTPRequest& request)
{
    // Reset first: finishCreation starts a listing through start(), whose cancelRequest() would
    // otherwise detach and cancel the very request reporting now.
    activeRequest_.reset();
    const std::optional<json::Object> reply = FacebookGraphReply::resultOf(request);
    // Any reply without a result fails, whichever operation it answers.
    if (!reply)
        fail();
    else if (operationType_ == Operation::CreatingAlbum)
        finishCreation(reply->value(QStringLiteral("id")));
    else
        finishListing(reply->value(QStringLiteral("data")));
}

void TLFacebookAlbumHandler::requestFailed(QNHTTPRequest&)
{
    activeRequest_.reset();
    fail();
}

void TLFacebookAlbumHandler::finishCreation(const json::Value& id)
{
    // FacebookAlbumList::albumID decides whether the reply's id is usable. Without one, the
    // creation fails and no listing follows.
    const std::optional<QString> created = FacebookAlbumList::albumID(id);
    if (!created) {
        fail();
        return;
    }
    // Stored before the listing starts, so it is ready when that listing reports. If the listing
    // then fails, the id stays set.
    createdAlbumID_ = *created;
    // A creation reports nothing by itself; the delegate hears of it only through the listing's
    // success or failure.
    startCollectAlbumsInfos();
}

void TLFacebookAlbumHandler::finishListing(const json::Value& data)
{
    // The previous list is replaced as a whole only on success.
    albumsInfos_ = data.toArray();
    if (auto* delegate = delegate_.get())
        delegate->albumHandlerDelegateDidFinishRequest(*this);
}

// A failure leaves albumsInfos_ as it was, so the delegate can still read the last good listing.
void TLFacebookAlbumHandler::fail()
{
    if (auto* delegate = delegate_.get())
        delegate->albumHandlerDelegateDidFailRequest(*this);
}
