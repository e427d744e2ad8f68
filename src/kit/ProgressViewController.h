#pragma once
// The progress pane of a long operation that reports a percentage: a title, a skinned bar, a
// percent label, a Cancel button and, while an erase runs, a short photo fact that changes at most
// every 12 seconds. Its owner puts view() into an in-window dialog, forwards every progress value
// to updateProgress, and is told through the delegate when the user cancels or the work is done.
//
// Three layouts: "ProgressViewFacts" (facts wanted, English interface), "ProgressViewHidedFacts"
// (facts wanted, other languages: the fact is hidden) and "ProgressView" (no facts).
#include "kit/DelegatePointer.h"
#include "kit/MessagesDB.h"
#include "kit/QKProgressBar.h"
#include "kit/TLAttributedTextField.h"
#include "kit/TLButton.h"
#include "platform/ui/Geometry.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class ProgressViewController;
class QWidget;

class ProgressViewControllerControllerDelegate : public KitDelegate {
public:
    virtual void modalViewControllerDidFinish(ProgressViewController* controller,
                                              bool isCanceled) = 0;
};

class ProgressViewController : public QObject {
    Q_OBJECT
public:
    // Seconds between two changes of the shown fact (a change needs strictly more).
    static constexpr double kFactInterval = 12.0;
    // Seconds of absolute time.
    using Clock = std::function<double()>;

    explicit ProgressViewController(bool amazingFacts, QObject* parent = nullptr);
    ~ProgressViewController() override;

    QString nibName() const { return nibName_; }
    // The pane, built and set up on first use (the first fact shows at once).
    QWidget* view();

    void updateProgress(double percent);
    QString title() const { return title_; }
    void setTitle(const QString& title);
    void cancelButtonClick(TLButton* sender);
    void processFinish();

    MessagesDB& factsDB();
    ProgressViewControllerControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ProgressViewControllerControllerDelegate* delegate) { delegate_ = delegate; }
    TLButton* cancelButton() const { return cancelButton_; }

    // The clock that times the facts (the system clock unless replaced, for tests), and the store
    // to use instead of the bundle's facts (tests).
    void setClock(Clock clock) { clock_ = std::move(clock); }
    void setFactsDB(std::unique_ptr<MessagesDB> facts) { factsDB_ = std::move(facts); }

    // The parts of the pane, once the view is built.
    TLAttributedTextField* titleTextField() const { return titleTextField_; }
    TLAttributedTextField* progressTextField() const { return progressTextField_; }
    TLAttributedTextField* amazingFacts() const { return amazingFacts_; }
    TLAttributedTextField* factTitle() const { return factTitle_; }
    QKProgressBar* progressIndicator() const { return progressIndicator_; }
    // The text the percent label shows for a percent: "42 %" for 42.9.
    static QString percentText(double percent);

private:
    void loadView();
    void awakeFromNib();
    void showNextFact();

    QString nibName_;
    QString title_;
    DelegatePointer<ProgressViewControllerControllerDelegate> delegate_;
    // The pane goes into a dialog that may delete it with its own children; ours only if not.
    QPointer<QWidget> view_;
    QPointer<TLAttributedTextField> titleTextField_;
    QPointer<TLAttributedTextField> progressTextField_;
    QPointer<TLAttributedTextField> amazingFacts_;
    QPointer<TLAttributedTextField> factTitle_;
    QPointer<QKProgressBar> progressIndicator_;
    QPointer<TLButton> cancelButton_;
    double showMessageInterval_ = 0.0;
    std::unique_ptr<MessagesDB> factsDB_;
    geo::Rect amazingFactsFrame_;
    Clock clock_;
};
