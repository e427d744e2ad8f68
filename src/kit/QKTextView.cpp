// The styled text view on a QLineEdit. The line edit reports each user edit (textEdited) after
// applying it; the view measures the edit against the last accepted text, asks the filter, and
// either keeps the result or restores the accepted text. So every path the line edit offers for
// editing goes through the one filter.
#include "kit/QKTextView.h"

#include "kit/SkinDrawing.h"
#include "kit/SkinFont.h"
#include "kit/TextEditingClickMonitor.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SecretStore.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

// Default text colour (grey) and size of the text font, in points.
constexpr float kTextGrey = 0.682f;
constexpr double kTextPointSize = 13.0;
// Height of the three-part skin, in points.
constexpr double kSkinHeight = 23.0;
// Style 2: its text inset, the search icon's frame and the clear button's distance from the right
// edge, its y and size (top-down in the field).
constexpr QSizeF kSearchInset{25.0, 10.0};
constexpr QRect kSearchIconFrame{5, 10, 19, 19};
constexpr int kClearButtonRightDistance = 25;
constexpr int kClearButtonY = 11;
constexpr int kClearButtonSize = 18;

// Password mode shows one of these per character, while the real text is kept in
// originalPassword_.
QString bullets(qsizetype count)
{
    return QString(count, QKTextView::kBullet);
}

} // namespace

// textEdited is emitted only for user edits and not for setText, so the view's own showText calls
// never re-enter the filter.
QKTextView::QKTextView(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(this, &QLineEdit::textEdited, this, &QKTextView::userEdited);
    validateInterior();
}

// Overwrites the kept password before the view goes.
QKTextView::~QKTextView()
{
    wipePassword();
}

QColor QKTextView::color() const
{
    return color_.isValid() ? color_ : QColor::fromRgbF(kTextGrey, kTextGrey, kTextGrey, 1.0f);
}

QFont QKTextView::font() const
{
    // A font equal to a default-constructed QFont counts as unset and falls back to the skin font.
    return font_ != QFont() ? font_ : SkinFont::font(kTextPointSize);
}

void QKTextView::setFont(const QFont& font)
{
    font_ = font;
    QLineEdit::setFont(this->font());
}

void QKTextView::setTextColor(const QColor& color)
{
    setColor(color);
    validateInterior();
}

void QKTextView::setStyle(int style)
{
    style_ = style;
    validateInterior();
}

// Only the width becomes the left and right margins; the height is stored but sets no margin.
void QKTextView::setTextContainerInset(QSizeF inset)
{
    inset_ = inset;
    setTextMargins(static_cast<int>(inset.width()), 0, static_cast<int>(inset.width()), 0);
}

// Style 4 keeps whatever inset it was given. Style 2 sets its own inset and builds its icon and
// clear button.
void QKTextView::validateInterior()
{
    if (style_ == 2)
        buildSearchBar();
    else if (style_ != 4)
        setTextContainerInset({2.0, 5.0});
    QLineEdit::setFont(font());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, color());
    palette.setColor(QPalette::Highlight, QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(palette);
    update();
}

// The icon is made only once, but the clear button is deleted and made again on each call, placed
// from the view's width at that moment.
void QKTextView::buildSearchBar()
{
    setTextContainerInset(kSearchInset);
    if (!searchIcon_)
        searchIcon_ = new SkinImageView(SkinImage::named(QStringLiteral("search_btn")), this);
    searchIcon_->setGeometry(kSearchIconFrame);
    searchIcon_->show();
    delete closeButton_.data();
    closeButton_ = new TLButton(this);
    closeButton_->setObjectName(QStringLiteral("searchClearButton"));
    closeButton_->setGeometry(width() - kClearButtonRightDistance, kClearButtonY, kClearButtonSize,
                              kClearButtonSize);
    closeButton_->setImage(SkinImage::named(QStringLiteral("close_btn")));
    closeButton_->initialize();
    connect(closeButton_, &TLButton::clicked, this, &QKTextView::resetTextButtonClick);
    validateCloseButton();
}

void QKTextView::validateCloseButton()
{
    if (closeButton_)
        closeButton_->setVisible(!text().isEmpty());
}

// Sets the baseline that the next user edit is measured against; QLineEdit::setText emits no
// textEdited.
void QKTextView::showText(const QString& text)
{
    acceptedText_ = text;
    QLineEdit::setText(text);
}

// The delegate hears about this change only while informDelegate_ is set, which
// resignFirstResponder does for its own duration.
void QKTextView::setString(const QString& newText)
{
    const bool changed = newText != text();
    showText(newText);
    if (changed && informDelegate_) {
        if (QKTextViewTextDelegate* delegate = textDelegate_.get())
            delegate->textDidChangeInTextView(this);
    }
}

// Returns the committed start value, not the text being edited.
QString QKTextView::stringValue() const
{
    return QString::number(startIntValue_);
}

// A minimum that is not below the current maximum is ignored; an accepted one raises the start
// value to it if needed. setMaxIntValue mirrors this from above.
void QKTextView::setMinIntValue(qint64 value)
{
    if (value >= maxIntValue_)
        return;
    minIntValue_ = value;
    if (startIntValue_ < value)
        startIntValue_ = value;
}

void QKTextView::setMaxIntValue(qint64 value)
{
    if (value <= minIntValue_)
        return;
    maxIntValue_ = value;
    if (startIntValue_ > value)
        startIntValue_ = value;
}

// Out-of-range values are ignored; an accepted one replaces the shown text.
void QKTextView::setStartIntValue(qint64 value)
{
    if (value < minIntValue_ || value > maxIntValue_)
        return;
    startIntValue_ = value;
    resetVisibleText();
}

void QKTextView::resetVisibleText()
{
    setString(QString::number(startIntValue_));
}

void QKTextView::postNotification()
{
    NotificationCenter::defaultCenter().post(kStartIntValueUserDidChange, this);
}

// Edits.

void QKTextView::userEdited(const QString& newText)
{
    // The edit is recovered from the last accepted text and the new text, using where the cursor
    // ended up.
    const QKTextEditFilter::Edit edit =
        QKTextEditFilter::editBetween(acceptedText_, newText, cursorPosition());
    const auto decision = QKTextEditFilter::shouldChangeTextInRange(style_, acceptedText_, edit,
                                                                    paramsForSliderString_);
    if (!applyDecision(edit, decision))
        return;
    // In password mode acceptedText_ holds bullets of the same length as the password, so the
    // edit's range maps onto originalPassword_ position for position and the typed characters go
    // in there.
    if (sequired_)
        originalPassword_.replace(edit.start, edit.length, edit.replacement);
    acceptedText_ = newText;
    editedSinceFocus_ = true;
    didChangeText();
}

// Returns true only when the line edit's new text may stay. A correction replaces the text and,
// for style 4, starts the delayed commit. A plain refusal puts the accepted text back with the
// cursor at the end of the refused range: start 2 and length 3 in a 4-character text gives
// position 4.
bool QKTextView::applyDecision(const QKTextEditFilter::Edit& edit,
                               const QKTextEditFilter::Decision& decision)
{
    if (decision.accept)
        return true;
    if (decision.correctedText) {
        editedSinceFocus_ = true;
        showText(*decision.correctedText);
        if (decision.postsCommit)
            delayedCommit_.start(std::chrono::milliseconds(kCommitDelayMs),
                                 [this] { postNotification(); });
        return false;
    }
    showText(acceptedText_);
    setCursorPosition(std::min<int>(edit.start + edit.length, text().size()));
    if (decision.endsEditing)
        endEditing();
    return false;
}

// Masking replaces typed characters with bullets but keeps the cursor where the user left it; the
// bullets become the new accepted text.
void QKTextView::didChangeText()
{
    if (sequired_ && !text().isEmpty()) {
        const int cursor = cursorPosition();
        showText(bullets(text().size()));
        setCursorPosition(cursor);
    }
    // Reformats an accepted slider value, e.g. "07" to "7".
    if (style_ == 4) {
        const QString shown = QKTextEditFilter::acceptedSliderText(text(), paramsForSliderString_);
        if (shown != text())
            showText(shown);
    }
    validateCloseButton();
    if (QKTextViewTextDelegate* delegate = textDelegate_.get())
        delegate->textDidChangeInTextView(this);
}

// The clear button also wipes the kept password, then reports the empty text like a user edit.
void QKTextView::resetTextButtonClick()
{
    if (sequired_)
        wipePassword();
    showText(QString());
    didChangeText();
}

// Return, Enter, Tab and Backtab are consumed here and end editing instead of reaching QLineEdit.
void QKTextView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        event->accept();
        endEditing();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void QKTextView::endEditing()
{
    if (hasFocus())
        clearFocus();
}

void QKTextView::selectWholeText()
{
    delayedSelectAll_.cancel();
    selectAll();
}

// Focus.

bool QKTextView::isEditingFocusChange(const QFocusEvent& event)
{
    // The field stays the one being edited while its window is inactive or a menu is open.
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

// Focus changes caused by window activation or popups are left out, so leaving the window or
// opening a menu does not commit the field.
void QKTextView::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (isEditingFocusChange(*event))
        becomeFirstResponder();
}

void QKTextView::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (isEditingFocusChange(*event))
        resignFirstResponder();
}

// Starts watching clicks elsewhere, reloads the slider bounds from the delegate, and replaces an
// invalid style 1 text with the minimum. It selects all after a zero delay, so the selection is
// made once the current event has been handled.
void QKTextView::becomeFirstResponder()
{
    NotificationCenter::defaultCenter().addObserver(
        this, TextEditingClickMonitor::kNotification, nullptr,
        [this](const Notification& notification) {
            resignFirstResponderFromNotification(notification.userInfo);
        });
    editedSinceFocus_ = false;
    QKTextViewTextDelegate* delegate = textDelegate_.get();
    if (delegate != nullptr && delegate->answersParamsDictionaryForSlider())
        paramsForSliderString_ = delegate->getParamsDictionaryForSlider();
    if (style_ == 1) {
        const int value = QKTextEditFilter::intValue(text());
        const bool valid = QKTextEditFilter::isCorrectedString(1, text(), text()).accept &&
                           value >= minIntValue_ && value <= maxIntValue_;
        showText(QString::number(valid ? value : minIntValue_));
    }
    if (style_ == 2) {
        isSelected_ = true;
        update();
    }
    delayedSelectAll_.start(std::chrono::milliseconds(0), [this] { selectWholeText(); });
}

// Editing ends only for a click in this view's own window that lands outside this view and its
// children; clicks in other windows are ignored.
void QKTextView::resignFirstResponderFromNotification(const QVariantMap& userInfo)
{
    QWidget* clickedWindow =
        qobject_cast<QWidget*>(userInfo.value(QStringLiteral("window")).value<QObject*>());
    if (!hasFocus() || clickedWindow == nullptr || clickedWindow != window())
        return;
    const QPoint location = userInfo.value(QStringLiteral("locationInWindow")).toPointF().toPoint();
    QWidget* hit = clickedWindow->childAt(location);
    if (hit != this && !isAncestorOf(hit))
        endEditing();
}

// informDelegate_ is set only for this call, so setString inside the commit paths reports changes
// to the delegate.
void QKTextView::resignFirstResponder()
{
    informDelegate_ = true;
    if (style_ == 1)
        resignInteger();
    else if (style_ == 4)
        resignSliderValue();
    else
        deselect();
    if (style_ == 2) {
        isSelected_ = false;
        update();
    }
    NotificationCenter::defaultCenter().removeObservers(this);
    informDelegate_ = false;
}

// A valid value in range is kept; anything else falls back to the start value. The notification is
// posted only when the committed value differs from the start value.
void QKTextView::resignInteger()
{
    const int value = QKTextEditFilter::intValue(text());
    const bool valid = QKTextEditFilter::isCorrectedString(1, text(), text()).accept &&
                       value >= minIntValue_ && value <= maxIntValue_;
    if (valid) {
        setString(QString::number(value));
        deselect();
    } else {
        resetVisibleText();
    }
    const int committed = QKTextEditFilter::intValue(text());
    if (committed != startIntValue_) {
        startIntValue_ = committed;
        postNotification();
    }
}

// needsCommit is judged before the steps run, since they rewrite the text. Each step goes through
// setString, so the delegate may be told of every intermediate text.
void QKTextView::resignSliderValue()
{
    delayedSelectAll_.cancel();
    deselect();
    const bool needsCommit = editedSinceFocus_ || QKTextEditFilter::committedSliderText(
                                                      text(), paramsForSliderString_) != text();
    for (const QString& step : QKTextEditFilter::sliderCommitSteps(text(), paramsForSliderString_))
        setString(step);
    // The slider commits (and clamps) the value it was given while typing.
    if (needsCommit) {
        // Cancelling any pending delayed commit makes the notification go out once.
        delayedCommit_.cancel();
        postNotification();
    }
}

// Password mode.

void QKTextView::wipePassword()
{
    // Filling with zeros first overwrites the characters in the buffer before it is released.
    originalPassword_.fill(QChar(u'\0'));
    originalPassword_.clear();
}

void QKTextView::setSequired(bool sequired)
{
    if (sequired == sequired_)
        return;
    sequired_ = sequired;
    if (sequired_ && !text().isEmpty())
        setOriginalPassword(text());
}

// An unchanged password whose bullets already match in length is left alone; otherwise the old one
// is wiped and the field shows one bullet per character.
void QKTextView::setOriginalPassword(const QString& password)
{
    if (password == originalPassword_ && text().size() == password.size())
        return;
    wipePassword();
    originalPassword_ = password;
    showText(bullets(password.size()));
}

// Saves the password in the secret store under passwordStoreKey_ and returns that key, not the
// password; an empty password writes nothing.
QString QKTextView::cryptedPassword() const
{
    if (originalPassword_.isEmpty())
        return {};
    SecretStore::shared().writeSecret(passwordStoreKey_, originalPassword_);
    return passwordStoreKey_;
}

// The QPointer makes a late answer do nothing if the view is already gone; a missing secret also
// leaves the field unchanged and skips the callback.
void QKTextView::setCryptedPassword(const QString& key, std::function<void()> arrived)
{
    if (key.isEmpty())
        return;
    passwordStoreKey_ = key;
    const QPointer<QKTextView> self(this);
    SecretStore::shared().readSecret(
        key, [self, arrived = std::move(arrived)](std::optional<QString> secret, const QString&) {
            if (!self || !secret)
                return;
            self->setOriginalPassword(*secret);
            if (arrived)
                arrived();
        });
}

// Drawing.

void QKTextView::paintEvent(QPaintEvent* event)
{
    // Style 4 draws no skin background, only what QLineEdit paints. For the other styles the skin
    // is drawn first, so the text lies over it.
    if (style_ != 4) {
        QPainter painter(this);
        const bool highlighted = style_ == 2 && isSelected_;
        const auto parts =
            highlighted ? SkinDrawing::threeParts("text_left_hl", "text_center_hl", "text_right_hl")
                        : SkinDrawing::threeParts("text_left", "text_center", "text_right");
        SkinDrawing::drawThreePart(painter, QRectF(0, 0, width(), kSkinHeight), parts);
    }
    QLineEdit::paintEvent(event);
}
