#pragma once
// The welcome window: a short illustrated introduction shown one page at a time (a text and a
// picture per page, from the resource "welcome_screen_data.json"), previous and next buttons and
// page dots, a check box for showing the window at start-up, Continue, and a newsletter sign-up.
//
// Each window made starts on the page after the one the last window started on, so successive
// launches walk through the pages. The check box is stored only when the window ends, by Continue
// or by its close button (which acts as Continue); either way the window's modal loop stops and
// the callback runs.
#include "kit/WindowController.h"

#include <QVariantList>

#include <functional>

class QKTextView;
class QKView;
class QLabel;
class SkinImageView;
class TLAttributedTextField;
class TLButton;
class TLPageControl;
class TLSpinner;
class UserDefaults;

class TLWelcomeScreenWindowController : public WindowController {
    Q_OBJECT
public:
    static inline const QString kTextKey = QStringLiteral("text");
    static inline const QString kImageNameKey = QStringLiteral("imageName");
    static inline const QString kShowWelcomeScreenOnStartupKey =
        QStringLiteral("showWelcomeScreenOnStartup");
    static inline const QString kCurrentPageIndexKey = QStringLiteral("currentPageIndex");
    // The pause between Subscribe and checking the address, so the spinner is seen.
    static constexpr int kSubscribeDelayMs = 250;

    // Reads the pages and the settings, and stores the index this window starts on.
    explicit TLWelcomeScreenWindowController(UserDefaults& defaults);
    ~TLWelcomeScreenWindowController() override;

    // Runs once the window has ended (Continue or close).
    void setCallback(std::function<void()> callback) { callback_ = std::move(callback); }

    const QVariantList& data() const { return data_; }
    int currentPageIndex() const { return currentPageIndex_; }
    bool showWelcomeScreenOnStartup() const { return showWelcomeScreenOnStartup_; }

    // The page list of the resource's JSON ({"data": [{"text": ..., "imageName": ...}, ...]});
    // empty for anything else.
    static QVariantList pagesFromJson(const QByteArray& json);
    // An index below 0 becomes the last page, one at or past the count the first.
    static int validatedPageIndex(int index, int count);
    // The page a new window starts on: the page after the stored one, 0 when none is stored.
    static int startPageIndex(const QVariant& storedIndex, int count);

    // Actions.
    void onShowPreviousPageButtonClicked();
    void onShowNextPageButtonClicked();
    void pageControlClicked();
    void toggleShowOnStartupButtonClicked();
    void continueButtonClick();
    void subscribeButtonClicked();

    void showCurrentPage();
    // Puts the application icon just left of the centred title's text.
    void validateTopIcons();

    // The window's parts (the nib's outlets).
    TLAttributedTextField* titleField() const { return titleField_; }
    QLabel* iconView() const { return iconView_; }
    TLPageControl* pageControl() const { return pageControl_; }
    SkinImageView* imageView() const { return imageView_; }
    QLabel* infoTextField() const { return infoTextField_; }
    SkinImageView* tickImageView() const { return tickImageView_; }
    QKTextView* subscribeEmailTextField() const { return subscribeEmailTextField_; }
    QWidget* emailFieldBackground() const { return emailFieldBackground_; }
    TLButton* subscribeButton() const { return subscribeButton_; }
    TLSpinner* progressIndicator() const { return progressIndicator_; }
    QLabel* noSpamTextField() const { return noSpamTextField_; }
    QLabel* invalidEmailTextField() const { return invalidEmailTextField_; }
    QWidget* thankYouBox() const { return thankYouBox_; }
    TLButton* continueButton() const { return continueButton_; }

protected:
    std::unique_ptr<QWidget> makeWindow() override;
    void windowDidLoad() override;
    void windowWillClose() override;

private:
    void makeTitle(QWidget* view);
    void makePageArea(QWidget* view);
    void makeCheckBox(QWidget* view);
    void makeNewsletterForm(QWidget* view);
    void showPage(int index);
    void validateCheckBox();
    void checkAddressAndSubscribe();
    void subscriptionDidEnd(bool subscribed);
    // Stores the check box, hides the window, stops its modal loop and runs the callback; once.
    void finish();

    UserDefaults& defaults_;
    QVariantList data_;
    int currentPageIndex_ = 0;
    bool showWelcomeScreenOnStartup_ = true;
    bool finished_ = false;
    std::function<void()> callback_;

    // The window's views; the window (owned by the controller) owns them.
    QKView* view_ = nullptr;
    TLAttributedTextField* titleField_ = nullptr;
    QLabel* iconView_ = nullptr;
    TLPageControl* pageControl_ = nullptr;
    SkinImageView* imageView_ = nullptr;
    QLabel* infoTextField_ = nullptr;
    SkinImageView* tickImageView_ = nullptr;
    QKTextView* subscribeEmailTextField_ = nullptr;
    QWidget* emailFieldBackground_ = nullptr;
    TLButton* subscribeButton_ = nullptr;
    TLSpinner* progressIndicator_ = nullptr;
    QLabel* noSpamTextField_ = nullptr;
    QLabel* invalidEmailTextField_ = nullptr;
    QWidget* thankYouBox_ = nullptr;
    TLButton* continueButton_ = nullptr;
};
