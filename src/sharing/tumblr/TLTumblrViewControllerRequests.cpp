// The Tumblr panel's requests to the API: the user information (the blog list) and the photo post.
// One request is active at a time; a reply is only taken from the active request, which is
// dropped before the reply is handled, so handling it may start the next one.
#include "sharing/tumblr/TLTumblrViewController.h"

#include "kit/ServiceUtils.h"
#include "platform/foundation/Localisation.h"
#include "sharing/UploadPercent.h"
#include "sharing/http/QNFormDataRequest.h"
#include "sharing/http/QNHTTPRequestError.h"
#include "sharing/oauth/OAMutableURLRequest.h"
#include "sharing/tumblr/TumblrReply.h"
#include "sharing/tumblr/TumblrServiceSettings.h"

namespace {

// The status of a revoked or unknown access token.
constexpr int kUnauthorized = 401;

// Any status from 200 to 299 counts as success, so 199 and 300 both count as a refusal.
bool succeeded(const QNHTTPRequest& request)
{
    return request.responseStatusCode() >= 200 && request.responseStatusCode() < 300;
}

// A reply without a readable body is read as empty text, so the TumblrReply readers find no JSON
// in it and give nothing.
QString replyText(const QNHTTPRequest& request)
{
    return request.responseString().value_or(QString());
}

// Why the service refused: the message it wrote, or its status.
QString refusalDescription(const QNHTTPRequest& request)
{
    // The service's own wording comes first; only when it wrote none is the bare status shown,
    // e.g. a 503 with no JSON body gives the kStringTumblrRefusedStatus text with 503 filled in.
    const QString message = TumblrReply::firstErrorMessage(replyText(request));
    if (!message.isEmpty())
        return message;
    return tr_key("kStringTumblrRefusedStatus").arg(request.responseStatusCode());
}

} // namespace

// The signer only computes the Authorization header over the URL, POST and signedFields; the
// request actually sent is a separate form request carrying that header, so the fields it posts
// must match signedFields or the signature will not verify.
std::shared_ptr<QNFormDataRequest>
TLTumblrViewController::startSignedRequest(const QUrl& url, const OARequestParameters& signedFields)
{
    OAMutableURLRequest signer(url, TumblrServiceSettings::consumer(), accessToken_,
                               TumblrServiceSettings::APIRootURL().toString());
    signer.setHTTPMethod(QStringLiteral("POST"));
    signer.setSignedFormFields(signedFields);
    signer.prepare();

    // The earlier request is dropped only after signing, just before the new one takes its place.
    dropActiveRequest();
    activeRequest_ = QNFormDataRequest::requestWithURL(url);
    activeRequest_->setRequestMethod(QStringLiteral("POST"));
    activeRequest_->addRequestHeader(
        QStringLiteral("Authorization"),
        signer.valueForHTTPHeaderField(QStringLiteral("Authorization")));
    activeRequest_->setUseCookiePersistence(false);
    activeRequest_->setDelegate(this);
    activeRequest_->setUploadProgressDelegate(this);
    return activeRequest_;
}

void TLTumblrViewController::dropActiveRequest()
{
    if (!activeRequest_)
        return;
    // The request is moved out and its delegates cleared before cancel, so whatever the cancelled
    // request reports does not reach this controller.
    const std::shared_ptr<QNFormDataRequest> dropped = std::move(activeRequest_);
    dropped->setDelegate(nullptr);
    dropped->setUploadProgressDelegate(nullptr);
    dropped->cancel();
}

// User information -------------------------------------------------------------------------------

void TLTumblrViewController::requestUserInformation()
{
    // No fields are signed; the reply comes back through requestFinished, which picks
    // finishUserInformation by the path.
    startSignedRequest(TumblrServiceSettings::userInfoURL(), {})->startAsynchronous();
}

void TLTumblrViewController::finishUserInformation(const QNHTTPRequest& request)
{
    if (request.responseStatusCode() == kUnauthorized) {
        // The user revoked the application, or the token is not the service's any more.
        forgetAccessToken();
        // The token is forgotten before the new sign-in starts, so a later launch does not try the
        // rejected token again.
        startSignIn();
        return;
    }
    if (!succeeded(request)) {
        ServiceUtils::displayDropdownAlertViewWithMessage(
            tr_key("Error: %@").arg(refusalDescription(request)));
        return;
    }
    // A reply that is not JSON shows an empty blog list rather than an error.
    showBlogs(TumblrReply::blogs(replyText(request)).value_or(TumblrBlogs()));
}

void TLTumblrViewController::showBlogs(const TumblrBlogs& blogs)
{
    blogs_ = blogs;
    QStringList titles;
    for (const TumblrBlog& blog : blogs_)
        titles << blog.blogTitle;
    // The titles are set before the selection is shown, so the button shows the title at the kept
    // index within the new list.
    blogList_.setTitles(titles);
    blogList_.showSelectedTitle();
}

// The post
// -----------------------------------------------------------------------------------------

void TLTumblrViewController::performOperation()
{
    // When no usable blog is chosen, nothing starts, not even the pane's progress; chosenBlog has
    // already told the user why.
    const std::optional<TumblrBlog> blog = chosenBlog();
    if (!blog)
        return;
    if (auto* delegate = delegate_.get())
        delegate->tlStartUpladingTumblrViewController(this);
    // If the caption field is gone, the post goes with an empty caption.
    postPhoto(*blog, captionTextField_ ? captionTextField_->string() : QString());
}

std::optional<TumblrBlog> TLTumblrViewController::chosenBlog()
{
    const int index = blogList_.selectedIndex();
    // An index of -1 (nothing chosen) is refused, and so is one past a shorter list, e.g. 3 after
    // the list shrank to 2 blogs.
    if (index < 0 || index >= blogs_.size()) {
        refuseUpload(tr_key("kStringTumblrChooseBlog"));
        return std::nullopt;
    }
    const TumblrBlog& blog = blogs_.at(index);
    // The name is checked here because postURL puts it into the post's host name.
    if (!TumblrBlog::isSendableName(blog.blogName)) {
        refuseUpload(tr_key("kStringTumblrUnusableBlogName").arg(blog.blogName));
        return std::nullopt;
    }
    return blog;
}

void TLTumblrViewController::refuseUpload(const QString& message)
{
    ServiceUtils::displayDropdownAlertViewWithMessage(message);
    // The pane gives the Upload button back.
    if (auto* delegate = delegate_.get())
        delegate->tlTumblrControllerDidChangePassword(this);
}

void TLTumblrViewController::postPhoto(const TumblrBlog& blog, const QString& caption)
{
    auto* dataSource = dataSource_.get();
    auto* delegate = delegate_.get();
    // Without a data source an empty image is written; without a delegate the photo is written
    // with no properties.
    const SharingImage image = dataSource ? dataSource->imageForTumblrUpload() : SharingImage();
    const QVariantMap properties = delegate ? delegate->sharedImageProperties() : QVariantMap();
    // The blog and caption are captured by value because the callback may run after this returns;
    // an empty path means the file was not written, and the upload then ends with the writer's
    // description.
    photo_.write(image, properties, [this, blog, caption](const QString& path, const Error& error) {
        if (path.isEmpty())
            failUpload(SharingPhotoFile::failureDescription(error));
        else
            sendPost(blog, caption, path);
    });
}

void TLTumblrViewController::sendPost(const TumblrBlog& blog, const QString& caption,
                                      const QString& photoPath)
{
    // The same type and caption go into both the signature and the multipart body; changing one
    // without the other breaks the signature.
    const QString type = QStringLiteral("photo");
    auto post =
        startSignedRequest(TumblrServiceSettings::postURL(blog.blogName),
                           {{QStringLiteral("type"), type}, {QStringLiteral("caption"), caption}});
    post->addPostValue(type, QStringLiteral("type"));
    post->addPostValue(caption, QStringLiteral("caption"));
    post->addFile(photoPath, QStringLiteral("data"));
    post->setPostFormat(QNFormDataRequest::PostFormat::MultipartFormData);
    // The count restarts for each post because requestDidSendBytes adds to it.
    sendedBytes_ = 0;
    post->startAsynchronous();
}

void TLTumblrViewController::finishPost(const QNHTTPRequest& request)
{
    // A refused post ends through failUpload, which also tells the pane the upload is over.
    if (!succeeded(request)) {
        failUpload(refusalDescription(request));
        return;
    }
    if (auto* delegate = delegate_.get())
        delegate->tlFinishUpladingTumblrViewController(this);
}

void TLTumblrViewController::failUpload(const QString& description)
{
    // The pane is told first, so its progress closes before the alert shows.
    if (auto* delegate = delegate_.get())
        delegate->tlFinishUpladingTumblrViewController(this);
    ServiceUtils::displayDropdownAlertViewWithMessage(tr_key("Error: %@").arg(description));
}

// The requests' callbacks -------------------------------------------------------------------------

void TLTumblrViewController::requestDidSendBytes(QNHTTPRequest& request, long long bytes)
{
    // Bytes reported by a dropped or finished request are ignored.
    if (&request != activeRequest_.get())
        return;
    sendedBytes_ += bytes;
    // When underWay gives no value, nothing is reported to the pane.
    const std::optional<unsigned> percent =
        UploadPercent::underWay(sendedBytes_, qint64(request.postLength()));
    auto* delegate = delegate_.get();
    if (percent && delegate)
        delegate->tlUpladingTumblrViewControllerUploadPercents(this, *percent);
}

void TLTumblrViewController::requestFinished(QNHTTPRequest& request)
{
    if (&request != activeRequest_.get())
        return;
    const std::shared_ptr<QNFormDataRequest> finished = std::move(activeRequest_);
    // The last path segment tells the request kind: userInfoURL ends in "info", while postURL ends
    // in "post", so any other ending is handled as a post.
    if (finished->url().path().section('/', -1) == QLatin1String("info"))
        finishUserInformation(*finished);
    else
        finishPost(*finished);
}

bool TLTumblrViewController::isCancel(const Error& error)
{
    // Only the HTTP layer's own cancelled code counts as a cancel; under any other domain, the
    // failure is shown as an error.
    return error.domain() == QNHTTPRequestError::domain &&
           error.code() == QNHTTPRequestError::RequestCancelled;
}

void TLTumblrViewController::requestFailed(QNHTTPRequest& request)
{
    if (&request != activeRequest_.get())
        return;
    const std::shared_ptr<QNFormDataRequest> failed = std::move(activeRequest_);
    // A failure without an error object is described by a default Error.
    const Error error = failed->error().value_or(Error());
    // A cancel ends without a word to the pane or the user; any other failure, of the post or of
    // the user information, goes through failUpload.
    if (!isCancel(error))
        failUpload(error.localizedDescription());
}
