#pragma once
// What the Twitter engine tells its owner, on the main thread, each call naming the request by the
// identifier the engine returned for it. Every member is optional and does nothing by default.
//
// For a request that succeeds: connectionStarted (while the call that made it runs), then
// requestSucceeded, then the result (statuses, users, the access token, ...), then
// connectionFinished. A failing request gets requestFailed, then connectionFinished.
#include "kit/DelegatePointer.h"
#include "sharing/json/Value.h"
#include "sharing/oauth/OAToken.h"

#include "platform/foundation/Error.h"

#include <QImage>

class BXTwitterEngineDelegate : public KitDelegate {
public:
    virtual void requestSucceeded(const QString& /*connectionIdentifier*/) {}
    // Transport failures carry the transport's error; answers with a status of 400 or more an
    // error in the domain "HTTP" with the status as code and the answer under "body".
    virtual void requestFailed(const QString& /*connectionIdentifier*/, const Error& /*error*/) {}
    virtual void connectionStarted(const QString& /*connectionIdentifier*/) {}
    virtual void connectionFinished(const QString& /*connectionIdentifier*/) {}

    virtual void accessTokenReceived(const OAToken& /*token*/,
                                     const QString& /*connectionIdentifier*/)
    {
    }
    // Each parsed object as it comes, when the delivery options ask for it.
    virtual void receivedObject(const json::Value& /*object*/,
                                const QString& /*connectionIdentifier*/)
    {
    }

    virtual void statusesReceived(const json::Array& /*statuses*/,
                                  const QString& /*connectionIdentifier*/)
    {
    }
    virtual void userInfoReceived(const json::Array& /*userInfo*/,
                                  const QString& /*connectionIdentifier*/)
    {
    }
    virtual void directMessagesReceived(const json::Array& /*messages*/,
                                        const QString& /*connectionIdentifier*/)
    {
    }
    virtual void miscInfoReceived(const json::Array& /*miscInfo*/,
                                  const QString& /*connectionIdentifier*/)
    {
    }
    virtual void searchResultsReceived(const json::Array& /*searchResults*/,
                                       const QString& /*connectionIdentifier*/)
    {
    }
    virtual void socialGraphInfoReceived(const json::Array& /*socialGraphInfo*/,
                                         const QString& /*connectionIdentifier*/)
    {
    }
    virtual void userListsReceived(const json::Array& /*userListInfo*/,
                                   const QString& /*connectionIdentifier*/)
    {
    }
    virtual void imageReceived(const QImage& /*image*/, const QString& /*connectionIdentifier*/) {}
};
