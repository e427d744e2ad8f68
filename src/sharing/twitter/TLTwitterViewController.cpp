// The Twitter panel's set-up, sign-in, the engine's reports and log-out. Credentials are read from
// the fields at each Upload; the password only ever leaves the field for the engine's sign-in
// request and the secret store.
#include "sharing/twitter/TLTwitterViewController.h"

#include "kit/ServiceUtils.h"
#include "platform/net/CookieJar.h"
#include "sharing/twitter/BXTwitterEngine.h"
#include "sharing/twitter/TwitterServiceSettings.h"

#include <QUrl>

namespace {

// ServiceUtils' field type for credentials: no white space or line break at the start.
constexpr int kCredentialFieldType = 1;

} // namespace

// The view is built before the engine, and loadView already fills the fields from the remembered
// account; the cursor is set to go to the user-name field on first show only when no earlier
// sign-in left a cached token.
TLTwitterViewController::TLTwitterViewController(int operationType) : operation_(operationType)
{
    loadView();
    setUpEngine();
    focusUsernameWhenShown_ = !account_.haveCachedToken();
}

TLTwitterViewController::~TLTwitterViewController()
{
    // The upload stops first, so the request no longer reports to this object and the JPEG is
    // deleted; the view was created without a parent, so it is deleted here.
    stopUpload();
    twitterEngine_.reset();
    delete view_.data();
}

void TLTwitterViewController::setUpEngine()
{
    // The consumer key is set only when both halves are configured; with either one empty,
    // setConsumerKey is not called.
    twitterEngine_ = BXTwitterEngine::twitterEngineWithDelegate(this);
    const QString key = TwitterServiceSettings::consumerKey();
    const QString secret = TwitterServiceSettings::consumerSecret();
    if (!key.isEmpty() && !secret.isEmpty())
        twitterEngine_->setConsumerKey(key, secret);
}

QWidget* TLTwitterViewController::view()
{
    return view_;
}

bool TLTwitterViewController::canUpload()
{
    // The password's original text decides this, so a password filled in later from the secret
    // store enables Upload once it arrives; with no field, Upload stays off.
    return passwordTextField_ && !passwordTextField_->originalPassword().isEmpty();
}

void TLTwitterViewController::quitController()
{
    if (auto* delegate = delegate_.get())
        delegate->tlTwitterViewControllerWantsRelease(this);
}

void TLTwitterViewController::notifyCredentialsChanged()
{
    if (auto* delegate = delegate_.get())
        delegate->tlTwitterControllerDidChangePassword(this);
}

void TLTwitterViewController::textDidChangeInTextView(QKTextView*)
{
    // The delegate is told only while both fields hold text, so clearing either field sends no
    // notice.
    if (!usernameTextField_->string().isEmpty() && !passwordTextField_->string().isEmpty())
        notifyCredentialsChanged();
}

// Sign-in -----------------------------------------------------------------------------------------

void TLTwitterViewController::performOperation()
{
    const QString username = usernameTextField_->string();
    const QString password = passwordTextField_->originalPassword();
    // kCredentialFieldType rejects a leading space or line break; if either field fails, no
    // request is made, the invalid-input message shows and Upload is given back.
    if (!ServiceUtils::isTextFieldStringValid(username, kCredentialFieldType) ||
        !ServiceUtils::isTextFieldStringValid(password, kCredentialFieldType)) {
        failBeforeUpload(QStringLiteral("kStringTwitterInvalidUserInput"));
        return;
    }
    // An empty connection identifier counts as a failure to start; otherwise the sign-in ends in
    // accessTokenReceived or in requestFailed.
    if (twitterEngine_->getXAuthAccessTokenForUsername(username, password).isEmpty())
        failBeforeUpload(QStringLiteral("kStringTwitterImageUploadFailed"));
}

void TLTwitterViewController::failBeforeUpload(const QString& message)
{
    // The message is shown first, and then the change notice lets the pane give Upload back.
    ServiceUtils::displayDropdownAlertViewWithMessage(message);
    notifyCredentialsChanged();
}

void TLTwitterViewController::accessTokenReceived(const OAToken& token, const QString&)
{
    // The name is read from the field again and the password is stored in its crypted form, the
    // entry the field filed it under, never as plain text.
    account_.remember(usernameTextField_->string(), passwordTextField_->cryptedPassword(), token);
    // The token must be on the engine before the operation runs, because the tweet and the photo's
    // echo headers both use it.
    twitterEngine_->setAccessToken(token);
    buttonUploadClick();
}

void TLTwitterViewController::buttonUploadClick()
{
    switch (operation_) {
    case UploadImage:
        uploadImage();
        break;
    case PostPreset:
        postPreset();
        break;
    // Any other operation value does nothing.
    default:
        break;
    }
}

// The sign-in and the tweet (or preset post) are the engine's only requests.
void TLTwitterViewController::requestFailed(const QString& connectionIdentifier, const Error&)
{
    // The identifier is cleared so a later report cannot be mistaken for the preset post; every
    // engine failure, whether sign-in or tweet, shows the same message.
    if (connectionIdentifier == presetPostIdentifier_)
        presetPostIdentifier_.clear();
    failBeforeUpload(QStringLiteral("kStringTwitterImageUploadFailed"));
}

void TLTwitterViewController::requestSucceeded(const QString& connectionIdentifier)
{
    // Only the preset post's success is announced. The empty check stops an empty identifier from
    // matching when no preset post is waiting.
    if (connectionIdentifier.isEmpty() || connectionIdentifier != presetPostIdentifier_)
        return;
    presetPostIdentifier_.clear();
    ServiceUtils::displayDropdownAlertViewWithMessage(
        QStringLiteral("Preset successfully uploaded"));
}

void TLTwitterViewController::postPreset()
{
    auto* dataSource = dataSource_.get();
    const QString prefix =
        dataSource != nullptr ? dataSource->presetCodePrefixToPostOnTwitter() : QString();
    const QString code =
        dataSource != nullptr ? dataSource->presetCodeToPostOnTwitter() : QString();
    // For example, prefix "Code" and code "A1" make "Code: A1"; with no data source both parts are
    // empty and the status is ": ".
    presetPostIdentifier_ = twitterEngine_->sendUpdate(QStringLiteral("%1: %2").arg(prefix, code));
    if (presetPostIdentifier_.isEmpty())
        failBeforeUpload(QStringLiteral("kStringTwitterImageUploadFailed"));
}

// Log-out -----------------------------------------------------------------------------------------

void TLTwitterViewController::logout()
{
    // The fields and the account are cleared, so canUpload is now false; the final notice lets the
    // pane disable Upload.
    deleteAPIHostCookies();
    usernameTextField_->setString(QString());
    passwordTextField_->setOriginalPassword(QString());
    account_.forget();
    notifyCredentialsChanged();
}

// Every cookie of the API host, whatever its path.
void TLTwitterViewController::deleteAPIHostCookies() const
{
    const QString host = QUrl(QStringLiteral("https://") + twitterEngine_->APIDomain()).host();
    CookieJar& jar = CookieJar::shared();
    for (const Cookie& cookie : jar.cookies()) {
        if (Cookie::domainMatches(host, cookie.domain()))
            jar.deleteCookie(cookie);
    }
}
