#pragma once
// Fetches the user's Facebook albums and creates new ones through the Graph API ("/me/albums").
// Creating an album is followed at once by a new listing, so the delegate hears of the new album
// together with the refreshed list; createdAlbumID() then names it.
//
//   auto handler = std::make_unique<TLFacebookAlbumHandler>(token);
//   handler->setDelegate(this);
//   handler->startCollectAlbumsInfos();   // later: albumHandlerDelegateDidFinishRequest(*handler)
//
// One request at a time (a new one replaces the one in flight); destroying the handler cancels
// it silently.
#include "sharing/facebook/TLFacebookAlbumHandlerDelegate.h"
#include "sharing/http/QNHTTPRequestDelegate.h"
#include "sharing/json/Value.h"

#include <QString>

#include <memory>

class QNFormDataRequest;

class TLFacebookAlbumHandler : public QNHTTPRequestDelegate {
public:
    enum class Operation { ListingAlbums = 0, CreatingAlbum = 1 };

    explicit TLFacebookAlbumHandler(QString accessToken);
    ~TLFacebookAlbumHandler() override;
    TLFacebookAlbumHandler(const TLFacebookAlbumHandler&) = delete;
    TLFacebookAlbumHandler& operator=(const TLFacebookAlbumHandler&) = delete;

    void startCollectAlbumsInfos();
    void createNewAlbumWithName(const QString& name);

    // The "data" of the last listing as the service sent it (objects with "name", "id",
    // "can_upload" and more); empty until a listing has arrived.
    const json::Array& albumsInfos() const { return albumsInfos_; }
    // The id of the album this handler created; empty until then.
    const QString& createdAlbumID() const { return createdAlbumID_; }
    Operation operationType() const { return operationType_; }

    TLFacebookAlbumHandlerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TLFacebookAlbumHandlerDelegate* delegate) { delegate_ = delegate; }

    void requestFinished(QNHTTPRequest& request) override;
    void requestFailed(QNHTTPRequest& request) override;

private:
    void start(std::shared_ptr<QNFormDataRequest> request, Operation operation);
    void cancelRequest();
    void finishListing(const json::Value& data);
    void finishCreation(const json::Value& id);
    void fail();

    QString accessToken_;
    json::Array albumsInfos_;
    QString createdAlbumID_;
    Operation operationType_ = Operation::ListingAlbums;
    DelegatePointer<TLFacebookAlbumHandlerDelegate> delegate_;
    std::shared_ptr<QNFormDataRequest> activeRequest_;
};
