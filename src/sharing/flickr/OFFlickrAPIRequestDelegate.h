#pragma once
// What a Flickr request tells its delegate, on the main thread, once per call it was given:
// the token of an OAuth step, the reply of an API call or upload, or the error; and, while a
// photo goes up, how much of it has been sent. Every member is optional. A delegate may start
// the next call on the same request, or destroy it, from inside any of them.
#include "kit/DelegatePointer.h"
#include "platform/foundation/Error.h"

#include <QString>
#include <QVariantMap>

class OFFlickrAPIRequest;

class OFFlickrAPIRequestDelegate : public KitDelegate {
public:
    virtual void flickrAPIRequestDidObtainOAuthRequestToken(OFFlickrAPIRequest&,
                                                            const QString& /*token*/,
                                                            const QString& /*secret*/)
    {
    }
    virtual void flickrAPIRequestDidObtainOAuthAccessToken(
        OFFlickrAPIRequest&, const QString& /*token*/, const QString& /*secret*/,
        const QString& /*userFullName*/, const QString& /*userName*/, const QString& /*userNSID*/)
    {
    }
    // The reply as nested maps (see FlickrRESTReply).
    virtual void flickrAPIRequestDidCompleteWithResponse(OFFlickrAPIRequest&,
                                                         const QVariantMap& /*response*/)
    {
    }
    virtual void flickrAPIRequestDidFailWithError(OFFlickrAPIRequest&, const Error&) {}
    // Bytes of the upload's body sent so far, of its total (never 0).
    virtual void flickrAPIRequestImageUploadSentBytes(OFFlickrAPIRequest&, qint64 /*sent*/,
                                                      qint64 /*total*/)
    {
    }
};
