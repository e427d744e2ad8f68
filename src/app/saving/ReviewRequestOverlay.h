#pragma once
// The review request over the main window after saves: the auxiliary windows' review overlay,
// laid over the content view at its size, and its answer handed on with the overlay's view.
// The overlay's controller lives until its view goes (the window removes the view once it has
// the answer).
#include <QObject>

#include <functional>
#include <memory>

class QWidget;
class UserDefaults;

class ReviewRequestOverlay : public QObject {
    Q_OBJECT
public:
    // declinedForGood: the user does not want to be asked again.
    using Answered = std::function<void(QWidget* view, bool declinedForGood)>;

    // Shows the request over contentView; answered gets its view and the answer. The overlay
    // belongs to owner until its view goes. Returns the view.
    static QWidget* show(QWidget& contentView, UserDefaults& defaults, QObject* owner,
                         Answered answered);

    ~ReviewRequestOverlay() override;

private:
    class Answer;
    ReviewRequestOverlay(UserDefaults& defaults, QObject* owner, Answered answered);

    std::unique_ptr<Answer> answer_;
};
