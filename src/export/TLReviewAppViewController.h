#pragma once
// The review request shown over the document window after some saves: a dimmed cover that fades
// in, a short text and three answers. "Write a Review" opens the application's page in the
// desktop's software centre (the setting "ReviewPageURL", an "appstream:" address by default) and
// says so with an alert when nothing on the desktop opens it; "Remind Me Later" and "No, Thanks"
// only answer. The answer reaches the delegate after the click has been handled, so the delegate
// may remove and destroy the controller at once.
#include "export/TLReviewAppViewControllerDelegate.h"
#include "kit/QKView.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class TLButton;
class UserDefaults;

class TLReviewAppViewController : public QObject {
    Q_OBJECT
public:
    static inline const QString kReviewPageURLKey = QStringLiteral("ReviewPageURL");
    static inline const QString kDefaultReviewPageURL =
        QStringLiteral("appstream://org.quorvel.Quorvel");
    // Seconds of the fade-in.
    static constexpr double kFadeInSeconds = 0.3;

    explicit TLReviewAppViewController(UserDefaults& defaults);
    ~TLReviewAppViewController() override;

    // The cover; the caller sizes it and adds it to the window's content view, which then owns it
    // (it is deleted with the controller when it has no parent).
    QKView* view() const;

    TLReviewAppViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TLReviewAppViewControllerDelegate* delegate) { delegate_ = delegate; }

    // The page "Write a Review" opens.
    QUrl reviewPageUrl() const;

    void reviewButtonClick();
    void remindMeLaterButtonClick();
    void noButtonClick();

    TLButton* reviewButton() const { return reviewButton_; }
    TLButton* remindMeLaterButton() const { return remindMeLaterButton_; }
    TLButton* noButton() const { return noButton_; }

private:
    void makeView();
    void layoutPanel();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void finish(bool isCanceled);

    UserDefaults& defaults_;
    QPointer<QKView> view_;   // the content view owns it once it is added
    QKView* panel_ = nullptr; // the cover owns the panel and its buttons
    TLButton* reviewButton_ = nullptr;
    TLButton* remindMeLaterButton_ = nullptr;
    TLButton* noButton_ = nullptr;
    DelegatePointer<TLReviewAppViewControllerDelegate> delegate_;
    bool answered_ = false; // the first answer counts
};
