// The Facebook panel's requests to the Graph API: the photo upload, the user's name, and the wall
// posts of operations 1 to 3. Every request reports on the main thread; the user-name request has
// a slot of its own beside the operation's request. Only a 2xx answer holding an object with an
// "id" is a success; a cancelled request ends silently. Addresses and answers carry the access
// token and are never written to the log.
#include "sharing/facebook/TLFacebookViewController.h"

#include "kit/QKTextView.h"
#include "kit/ServiceUtils.h"
#include "platform/foundation/Localisation.h"
#include "sharing/facebook/FacebookGraphReply.h"
#include "sharing/facebook/FacebookUpload.h"
#include "sharing/http/QNFormDataRequest.h"
#include "sharing/http/QNHTTPRequestError.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kMeFeedPath = QStringLiteral("/me/feed");

// A request counts as cancelled only when its error has the HTTP request error domain and the
// cancel code; every other failure, and any success, is reported to the user by the callers.
bool isCancel(const QNHTTPRequest& request)
{
    const std::optional<Error>& error = request.error();
    return error && error->domain() == QNHTTPRequestError::domain &&
           error->code() == QNHTTPRequestError::RequestCancelled;
}

// The "id" of a successful answer; empty for any other.
QString createdID(const QNHTTPRequest& request)
{
    // When resultOf yields no object, the id is empty, and every caller takes an empty id as a
    // failure.
    const std::optional<json::Object> reply = FacebookGraphReply::resultOf(request);
    if (!reply)
        return {};
    const json::Value id = reply->value(QStringLiteral("id"));
    // An "id" that is not a string, such as a number, also yields the empty id.
    return id.isString() ? id.toString() : QString();
}

// Whether a post's id ("<user>_<post>") may go into a path.
bool isPostID(const QString& id)
{
    // Whole-string match, compiled once: "123_456" and "123" pass, while "", "123/likes" or "abc"
    // fail, so the id cannot add segments or text to the likes path.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+(_[0-9]+)?")));
    return pattern.match(id).hasMatch();
}

} // namespace

// Perform
// -------------------------------------------------------------------------------------------

void TLFacebookViewController::performOperation()
{
    // Without a token nothing is sent; failBeforeUpload shows the message and gives the pane its
    // Upload button back.
    if (accessToken().isEmpty()) {
        failBeforeUpload(QStringLiteral("kStringTwitterInvalidUserInput"));
        return;
    }
    switch (operation_) {
    case kUploadPhoto:
        // On the "Create New Album" row the album is created first; the upload then goes on from
        // albumHandlerDelegateDidFinishRequest through uploadIntoCreatedAlbum.
        if (isCreateAlbumRow(storedAlbumRow()))
            createNewAlbum();
        else
            _uploadImage();
        break;
    case kPostPresetCode:
        postPresetCode();
        break;
    case kPostLikeMessage:
        postLikeMessage();
        break;
    // The like (3) is never asked for directly; likeMessagePosted starts it once the like message
    // has an id.
    default:
        break;
    }
}

// The upload
// ----------------------------------------------------------------------------------------

// The album and the caption are those of the moment Upload was pressed; the JPEG is written on a
// worker thread before the request starts.
void TLFacebookViewController::_uploadImage()
{
    auto* dataSource = dataSource_.get();
    const SharingImage image = dataSource ? dataSource->imageForFacebookUpload() : SharingImage();
    // No data source gives a null image too, so both end with this message before the delegate
    // hears of any upload.
    if (image.isNull()) {
        failBeforeUpload(QStringLiteral("This image is already uploaded to Facebook"));
        return;
    }
    auto* delegate = delegate_.get();
    if (delegate)
        delegate->tlStartUpladingFacebookViewController(this);
    // A request still in flight is dropped without its report, so its ending cannot be taken for
    // this upload's.
    cancelOperationRequest();
    // The target and caption are captured now, so changing the album or caption while the JPEG is
    // written does not change what is sent.
    const QUrl target = FacebookURLs::graphURL(
        FacebookUpload::targetPath(storedAlbumRow(), albumIDs_), accessToken());
    const QString caption = customMessageTextField_->text();
    photo_.write(image, delegate ? delegate->sharedImageProperties() : QVariantMap(),
                 [this, target, caption](const QString& path, const Error& error) {
                     photoWritten(path, error, target, caption);
                 });
}

void TLFacebookViewController::photoWritten(const QString& path, const Error& error,
                                            const QUrl& target, const QString& caption)
{
    // An empty path means the write failed: an error with no domain gets the generic message,
    // otherwise its own description. finishUploading runs first, so the pane gets its button back
    // in either case.
    if (path.isEmpty()) {
        finishUploading();
        ServiceUtils::displayDropdownAlertViewWithMessage(
            error.domain().isEmpty() ? QStringLiteral("kStringFacebookImageUploadFailed")
                                     : error.localizedDescription());
        return;
    }
    activeRequest_ = QNFormDataRequest::requestWithURL(target);
    activeRequest_->addFile(path, QStringLiteral("media"));
    activeRequest_->addPostValue(caption, QStringLiteral("caption"));
    activeRequest_->setRequestMethod(QStringLiteral("POST"));
    activeRequest_->setDelegate(this);
    activeRequest_->setUploadProgressDelegate(this);
    // Restarted at zero for each upload, so the percentages of a second upload do not build on the
    // first.
    sendedBytes_ = 0;
    // The percent is measured against the JPEG's file size, not the whole form body with the
    // caption.
    uploadingDataLength_ = double(QFileInfo(path).size());
    activeRequest_->startAsynchronous();
}

void TLFacebookViewController::requestDidSendBytes(QNHTTPRequest& request, long long bytes)
{
    // Only the upload in the operation slot reports progress; the name request sets no progress
    // delegate.
    if (&request != activeRequest_.get())
        return;
    sendedBytes_ += double(bytes);
    if (auto* delegate = delegate_.get())
        delegate->tlUpladingFacebookViewControllerUploadPercents(
            this, FacebookUpload::percent(sendedBytes_, uploadingDataLength_));
}

void TLFacebookViewController::uploadEnded(const QNHTTPRequest& request)
{
    // Every ending, a cancel included, removes the photo file and tells the delegate; only a
    // non-cancelled ending shows an alert.
    finishUploading();
    if (isCancel(request))
        return;
    ServiceUtils::displayDropdownAlertViewWithMessage(
        createdID(request).isEmpty() ? QStringLiteral("kStringFacebookImageUploadFailed")
                                     : QStringLiteral("Image was successfully posted"));
}

void TLFacebookViewController::finishUploading()
{
    photo_.remove();
    if (auto* delegate = delegate_.get())
        delegate->tlFinishUpladingFacebookViewController(this);
}

void TLFacebookViewController::cancelRequest()
{
    // While the JPEG is still being written no request exists yet, so ending the upload is all
    // there is to stop.
    if (photo_.isWriting()) {
        finishUploading();
        return;
    }
    // A local owner: the request reports its cancel at once, and that report forgets it.
    if (const std::shared_ptr<QNFormDataRequest> request = activeRequest_)
        request->cancel();
}

void TLFacebookViewController::cancelOperationRequest()
{
    // Moving out empties the slot at once. Clearing both delegates before cancel keeps the
    // cancelled request from reporting, unlike cancelRequest, which lets its cancel run through
    // uploadEnded.
    if (const std::shared_ptr<QNFormDataRequest> request = std::move(activeRequest_)) {
        request->setDelegate(nullptr);
        request->setUploadProgressDelegate(nullptr);
        request->cancel();
    }
}

// The user's name
// -----------------------------------------------------------------------------------

void TLFacebookViewController::updateName()
{
    // The earlier name request is detached, so its answer is ignored once the new one replaces it.
    if (nameRequest_)
        nameRequest_->setDelegate(nullptr);
    nameRequest_ = QNFormDataRequest::requestWithURL(
        FacebookURLs::graphURL(QStringLiteral("/me"), accessToken()));
    nameRequest_->setDelegate(this);
    nameRequest_->startAsynchronous();
}

void TLFacebookViewController::nameRequestEnded(const QNHTTPRequest& request)
{
    const std::optional<json::Object> me = FacebookGraphReply::resultOf(request);
    // A failed or unusable answer leaves the name label as it was.
    if (!me)
        return;
    const json::Value name = me->value(QStringLiteral("name"));
    if (name.isString())
        showUserName(name.toString());
}

// Wall posts
// ----------------------------------------------------------------------------------------

void TLFacebookViewController::postPresetCode()
{
    auto* source = dataSource_.get();
    // With no data source nothing is posted and nothing is shown.
    if (source == nullptr)
        return;
    // The message joins prefix and code with a colon: a prefix "Code" and a code "ABC" give "Code:
    // ABC".
    startOperationRequest(
        kMeFeedPath, {
                         {QStringLiteral("message"),
                          QStringLiteral("%1: %2").arg(source->presetCodePrefixToPostOnFacebook(),
                                                       source->presetCodeToPostOnFacebook())},
                         {QStringLiteral("link"), source->appLinkToPostOnFacebook()},
                         {QStringLiteral("name"), source->appLinkNameToPostOnFacebook()},
                     });
}

void TLFacebookViewController::postLikeMessage()
{
    auto* source = dataSource_.get();
    if (source == nullptr)
        return;
    startOperationRequest(kMeFeedPath,
                          {
                              {QStringLiteral("message"), source->likeMessageOnFacebook()},
                              {QStringLiteral("link"), source->likeAppLinkOnFacebook()},
                              {QStringLiteral("name"), source->likeAppLinkNameOnFacebook()},
                              {QStringLiteral("picture"), source->likeImageLinkOnFacebook()},
                              {QStringLiteral("actions"), source->likeCustomActionsOnFacebook()},
                          });
}

void TLFacebookViewController::startOperationRequest(const QString& path,
                                                     const FacebookURLs::Parameters& fields)
{
    cancelOperationRequest();
    activeRequest_ = QNFormDataRequest::requestWithURL(FacebookURLs::graphURL(path, accessToken()));
    // Each entry is posted as a form value named by its key; the like passes an empty map and
    // sends a bare POST.
    for (auto field = fields.cbegin(); field != fields.cend(); ++field)
        activeRequest_->addPostValue(field.value(), field.key());
    activeRequest_->setRequestMethod(QStringLiteral("POST"));
    activeRequest_->setDelegate(this);
    activeRequest_->startAsynchronous();
}

void TLFacebookViewController::presetCodePosted(const QNHTTPRequest& request)
{
    if (isCancel(request))
        return;
    ServiceUtils::displayDropdownAlertViewWithMessage(
        createdID(request).isEmpty() ? QStringLiteral("kStringFacebookPresetPostFailed")
                                     : QStringLiteral("kStringFacebookPresetPostedOk"));
}

void TLFacebookViewController::likeMessagePosted(const QNHTTPRequest& request)
{
    // A failed post, or an id that does not fit a path, ends silently with no alert.
    const QString postID = createdID(request);
    if (!isPostID(postID))
        return;
    // After the switch, operation() answers 3, and the like's own ending falls to the default case
    // of operationRequestEnded, which shows nothing.
    operation_ = kLikePost;
    startOperationRequest(QStringLiteral("/%1/likes").arg(postID), {});
}

// Endings
// -------------------------------------------------------------------------------------------

void TLFacebookViewController::requestFinished(QNHTTPRequest& request)
{
    requestEnded(request);
}

void TLFacebookViewController::requestFailed(QNHTTPRequest& request)
{
    requestEnded(request);
}

// The request is forgotten before its ending is handled, so the handling may start the next one.
void TLFacebookViewController::requestEnded(QNHTTPRequest& request)
{
    // The name request is matched first, since it can be in flight beside the operation's request.
    if (&request == nameRequest_.get()) {
        const std::shared_ptr<QNFormDataRequest> ended = std::move(nameRequest_);
        nameRequestEnded(*ended);
        return;
    }
    // Endings of requests that were dropped or replaced are ignored here.
    if (&request != activeRequest_.get())
        return;
    // The local owner keeps the ended request alive through its handling, while the empty slot
    // lets likeMessagePosted start the like.
    const std::shared_ptr<QNFormDataRequest> ended = std::move(activeRequest_);
    operationRequestEnded(*ended);
}

void TLFacebookViewController::operationRequestEnded(const QNHTTPRequest& request)
{
    switch (operation_) {
    case kUploadPhoto:
        uploadEnded(request);
        break;
    case kPostPresetCode:
        presetCodePosted(request);
        break;
    case kPostLikeMessage:
        likeMessagePosted(request);
        break;
    // The like (3) ends here with no message, whatever its result.
    default:
        break;
    }
}
