#pragma once
// The kit's skinned single-line text field. Its style fixes both its look and its input rules
// (see QKTextEditFilter): 0 short text, 1 a bounded positive integer, 2 a search field with a
// clear button, 3 long text, 4 a slider's value field. Every edit, whatever its source (typing,
// deleting, pasting, cutting, dropping, input methods), passes the same filter; a refused edit
// leaves the text as it was.
//
// Style 1 keeps a committed integer (startIntValue) within [minIntValue, maxIntValue]; ending an
// edit with a new valid value commits it and posts "QKTextViewStartIntValueUserDidChange". Style 4
// commits through the same notification when a typed value is corrected to a bound (0.1 s later)
// and when editing ends after a change.
//
// Password mode (sequired) shows one bullet per character and keeps the password only in memory;
// cryptedPassword() stores it in the application's secret store and returns the key it is filed
// under, never the password itself.
//
// Return and Tab end editing; so does a click elsewhere in the window. Tab never moves into the
// field. Positions of the search bar's parts are in the field's own (top-down) coordinates.
#include "kit/QKTextEditFilter.h"
#include "kit/QKTextViewTextDelegate.h"
#include "kit/SkinImageView.h"
#include "kit/TLButton.h"
#include "platform/foundation/DelayedCall.h"

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPointer>
#include <QSizeF>

#include <functional>

class QKTextView : public QLineEdit {
    Q_OBJECT
public:
    static inline const QString kStartIntValueUserDidChange =
        QStringLiteral("QKTextViewStartIntValueUserDidChange");
    // The character shown for each character of a password.
    static constexpr QChar kBullet = QChar(0x25CF);
    // Delay of the commit after a correction to a bound, in milliseconds.
    static constexpr int kCommitDelayMs = 100;
    // The default name under which cryptedPassword files the password.
    static inline const QString kDefaultPasswordStoreKey = QStringLiteral("QKTextViewPassword");

    explicit QKTextView(QWidget* parent = nullptr);
    ~QKTextView() override;

    int style() const { return style_; }
    // Stores the style and re-applies the look.
    void setStyle(int style);

    QKTextViewTextDelegate* textDelegate() const { return textDelegate_.get(); }
    void setTextDelegate(QKTextViewTextDelegate* delegate) { textDelegate_ = delegate; }

    // Text colour (grey 0.682 unless set) and font (the kit's 13-point font unless set).
    QColor color() const;
    void setColor(const QColor& color) { color_ = color; }
    void setTextColor(const QColor& color);
    QFont font() const;
    void setFont(const QFont& font);
    // Space between the text and the field's edges (left and right; vertically the text is
    // centred). Styles 0, 1 and 3 use (2, 5), style 2 (25, 10); style 4 keeps what is set.
    QSizeF textContainerInset() const { return inset_; }
    void setTextContainerInset(QSizeF inset);

    // The current text (bullets in password mode). Setting it reports the change to the delegate
    // while the field is ending an edit.
    QString string() const { return text(); }
    void setString(const QString& text);
    void setStringValue(const QString& text) { setString(text); }
    // The committed integer as text ("%ld"), for every style.
    QString stringValue() const;

    qint64 minIntValue() const { return minIntValue_; }
    void setMinIntValue(qint64 value);
    qint64 maxIntValue() const { return maxIntValue_; }
    void setMaxIntValue(qint64 value);
    qint64 startIntValue() const { return startIntValue_; }
    void setStartIntValue(qint64 value);
    void resetVisibleText();

    // Style 4's bounds dictionary, fetched from the delegate at each focus.
    QVariantMap paramsForSliderString() const { return paramsForSliderString_; }
    void setParamsForSliderString(const QVariantMap& params) { paramsForSliderString_ = params; }

    bool isShouldInformDelegateWhenStringDidChange() const { return informDelegate_; }
    void setShouldInformDelegateWhenStringDidChange(bool inform) { informDelegate_ = inform; }

    // Password mode.
    bool sequired() const { return sequired_; }
    void setSequired(bool sequired);
    // The password as typed (kept in memory only, wiped when replaced or when the field goes).
    QString originalPassword() const { return originalPassword_; }
    void setOriginalPassword(const QString& password);
    // Stores the password in the secret store and returns the key it is filed under; empty
    // without a password.
    QString cryptedPassword() const;
    // Reads the password filed under key from the secret store (when it answers); arrived runs
    // once the stored password is in the field, not when none is stored.
    void setCryptedPassword(const QString& key, std::function<void()> arrived = {});
    QString passwordStoreKey() const { return passwordStoreKey_; }
    void setPasswordStoreKey(const QString& key) { passwordStoreKey_ = key; }

    void selectWholeText();
    // The clear button's action: empties the field.
    void resetTextButtonClick();
    void validateCloseButton();
    TLButton* closeButton() const { return closeButton_; }
    // Style 2: whether the field shows its focus highlight.
    bool isSelected() const { return isSelected_; }
    void postNotification();
    // Ends editing: the field gives up the focus.
    void endEditing();

    bool canBecomeKeyView() const { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void validateInterior();
    void buildSearchBar();
    void userEdited(const QString& newText);
    bool applyDecision(const QKTextEditFilter::Edit& edit,
                       const QKTextEditFilter::Decision& decision);
    void didChangeText();
    static bool isEditingFocusChange(const QFocusEvent& event);
    void becomeFirstResponder();
    void resignFirstResponder();
    void resignInteger();
    void resignSliderValue();
    void resignFirstResponderFromNotification(const QVariantMap& userInfo);
    void showText(const QString& text);
    void wipePassword();

    int style_ = 0;
    DelegatePointer<QKTextViewTextDelegate> textDelegate_;
    qint64 minIntValue_ = 1;
    qint64 maxIntValue_ = 50000;
    qint64 startIntValue_ = 500;
    bool sequired_ = false;
    bool informDelegate_ = false;
    QString originalPassword_;
    QString passwordStoreKey_ = kDefaultPasswordStoreKey;
    QPointer<TLButton> closeButton_;
    QPointer<SkinImageView> searchIcon_;
    bool isSelected_ = false;
    QFont font_;
    QColor color_;
    QSizeF inset_{2.0, 5.0};
    QVariantMap paramsForSliderString_;
    // The text as last accepted, against which each user edit is measured.
    QString acceptedText_;
    bool editedSinceFocus_ = false;
    DelayedCall delayedCommit_;
    DelayedCall delayedSelectAll_;
};
