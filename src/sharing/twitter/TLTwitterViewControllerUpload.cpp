// The Twitter panel's upload: the pane's picture is written as a JPEG off the main thread
// (SharingPhotoFile), sent to the image host with the echo headers, and the link the host answers
// is tweeted. Progress counts the bytes sent against the JPEG's size. One upload runs at a time;
// a report from any other request is ignored.
#include "sharing/twitter/TLTwitterViewController.h"

#include "kit/QKTextView.h"
#include "kit/ServiceUtils.h"
#include "platform/foundation/Localisation.h"
#include "sharing/http/QNFormDataRequest.h"
#include "sharing/http/QNHTTPRequestError.h"
#include "sharing/twitter/BXTwitterEngine.h"
#include "sharing/twitter/TwitterImageHost.h"
#include "sharing/twitter/TwitterImageHostReply.h"
#include "sharing/twitter/TwitterText.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

unsigned TLTwitterViewController::uploadPercent(double sentBytes, double totalBytes)
{
    // The negated test sends zero, negative and NaN totals to 100.
    if (!(totalBytes > 0))
        return 100;
    // Sent bytes are clamped to the total, so extra form bytes cannot go past 100. For 0 of 200
    // the floor is 0 and the result is 1; for 199 of 200 the floor is 99 and the result is 100;
    // for 200 of 200 it is 101, capped at 100.
    const double done = std::floor(std::clamp(sentBytes, 0.0, totalBytes) * 100.0 / totalBytes);
    return std::min(100u, unsigned(done) + 1);
}

void TLTwitterViewController::uploadImage()
{
    // Any earlier write or upload is stopped first, so only one runs; the delegate hears of the
    // start before the JPEG is written.
    stopUpload();
    if (auto* delegate = delegate_.get())
        delegate->tlStartUpladingTwitterViewController(this);
    const SharingImage image =
        dataSource_ ? dataSource_.get()->imageForTwitPicUpload() : SharingImage();
    const QVariantMap properties =
        delegate_ ? delegate_.get()->sharedImageProperties() : QVariantMap();
    // sendPhoto runs when the write ends, and an empty path there means the write failed.
    photo_.write(image, properties,
                 [this](const QString& path, const Error& error) { sendPhoto(path, error); });
}

void TLTwitterViewController::sendPhoto(const QString& jpegPath, const Error& writeError)
{
    if (jpegPath.isEmpty()) {
        // A write error that has a domain is described to the user; without one, the generic
        // failure message is shown.
        const bool described = !writeError.domain().isEmpty();
        failUpload(described ? tr_key("Error: %1").arg(writeError.localizedDescription())
                             : tr_key("kStringTwitterImageUploadFailed"));
        return;
    }
    // The echo headers are signed now, with the token that accessTokenReceived set.
    activeRequest_ = TwitterImageHost::makeUploadRequest(
        {twitterEngine_->APIDomain(),
         OAConsumer(twitterEngine_->consumerKey(), twitterEngine_->consumerSecret()),
         twitterEngine_->accessToken(), customMessageTextField_->string(), jpegPath});
    // The total is the JPEG's file size alone, so the form fields sent with it count against the
    // JPEG.
    uploadingDataLength_ = double(QFileInfo(jpegPath).size());
    sendedBytes_ = 0;
    // The delegates are set before the start so that no report is missed; stopUpload clears them
    // again.
    activeRequest_->setDelegate(this);
    activeRequest_->setUploadProgressDelegate(this);
    activeRequest_->startAsynchronous();
}

void TLTwitterViewController::requestDidSendBytes(QNHTTPRequest& request, long long bytes)
{
    if (!isActiveRequest(request))
        return;
    sendedBytes_ += double(bytes);
    if (auto* delegate = delegate_.get())
        delegate->tlUpladingTwitterViewControllerUploadPercents(
            this, uploadPercent(sendedBytes_, uploadingDataLength_));
}

void TLTwitterViewController::requestFinished(QNHTTPRequest& request)
{
    if (!isActiveRequest(request))
        return;
    // The reply is read before finishUpload releases activeRequest_, because request may not
    // outlive that release.
    const TwitterImageHostReply reply =
        TwitterImageHostReply::read(request.responseString().value_or(QString()));
    finishUpload();
    // Upload has already been given back by this point, so the tweet of the link is a request of
    // its own.
    if (reply.hasLink())
        tweetLink(reply.link());
    else
        ServiceUtils::displayDropdownAlertViewWithMessage(reply.failureMessage());
}

void TLTwitterViewController::requestFailed(QNHTTPRequest& request)
{
    if (!isActiveRequest(request))
        return;
    const Error error = request.error().value_or(Error());
    // A cancellation ends silently, with no finish notice and no message.
    if (error.domain() == QNHTTPRequestError::domain &&
        error.code() == QNHTTPRequestError::RequestCancelled) {
        stopUpload();
        return;
    }
    failUpload(tr_key("Error: %1").arg(error.localizedDescription()));
}

void TLTwitterViewController::failUpload(const QString& message)
{
    finishUpload();
    ServiceUtils::displayDropdownAlertViewWithMessage(message);
}

// The request and the JPEG go; the pane closes its progress and gives Upload back.
void TLTwitterViewController::finishUpload()
{
    stopUpload();
    if (auto* delegate = delegate_.get())
        delegate->tlFinishUpladingTwitterViewController(this);
}

void TLTwitterViewController::tweetLink(const QString& link)
{
    const QString status = TwitterText::withLink(tweetTextField_->string(), link,
                                                 BXTwitterEngine::maximumStatusLength);
    // The tweet's result comes back through requestSucceeded or requestFailed; an empty identifier
    // means it never started.
    if (twitterEngine_->sendUpdate(status).isEmpty())
        failBeforeUpload(QStringLiteral("kStringTwitterImageUploadFailed"));
}

void TLTwitterViewController::cancelRequest()
{
    stopUpload();
}

bool TLTwitterViewController::isActiveRequest(const QNHTTPRequest& request) const
{
    // Matching is by address; once stopUpload runs, no request matches, so late reports are
    // ignored.
    return activeRequest_ && &request == activeRequest_.get();
}

// Stops the JPEG's writing or the upload, silently, and deletes the JPEG.
void TLTwitterViewController::stopUpload()
{
    // The JPEG, or its pending write, is removed even when no request exists yet.
    photo_.remove();
    if (!activeRequest_)
        return;
    // activeRequest_ is emptied and the delegates are cleared before cancel, so the cancel's own
    // report never reaches this object.
    const std::shared_ptr<QNFormDataRequest> request = std::move(activeRequest_);
    request->setDelegate(nullptr);
    request->setUploadProgressDelegate(nullptr);
    request->cancel();
}
