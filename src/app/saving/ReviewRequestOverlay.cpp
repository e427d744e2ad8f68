// The review request overlay over the main window (see the header).
#include "app/saving/ReviewRequestOverlay.h"

#include "export/TLReviewAppViewController.h"

#include <QWidget>

// Takes the overlay's answer and hands it on.
class ReviewRequestOverlay::Answer : public TLReviewAppViewControllerDelegate {
public:
    // The controller is built from the same settings, and this object registers as its delegate.
    // Answer is held by the overlay's unique_ptr, so it outlives every call the controller can
    // make while the overlay exists.
    Answer(UserDefaults& defaults, Answered answered)
        : controller(defaults), answered_(std::move(answered))
    {
        controller.setDelegate(this);
    }

    void modalViewControllerDidFinish(TLReviewAppViewController* answeredController,
                                      bool isCanceled) override
    {
        // A finish from any other controller is ignored, and so is one when no callback was given.
        // The controller's isCanceled flag becomes the callback's second argument.
        if (answeredController == &controller && answered_)
            answered_(controller.view(), isCanceled);
    }

    TLReviewAppViewController controller;

private:
    Answered answered_;
};

ReviewRequestOverlay::ReviewRequestOverlay(UserDefaults& defaults, QObject* owner,
                                           Answered answered)
    : QObject(owner), answer_(std::make_unique<Answer>(defaults, std::move(answered)))
{
}

ReviewRequestOverlay::~ReviewRequestOverlay() = default;

QWidget* ReviewRequestOverlay::show(QWidget& contentView, UserDefaults& defaults, QObject* owner,
                                    Answered answered)
{
    // The overlay is a child of owner. Its own end comes from the destroyed connection below, not
    // from show's caller.
    auto* overlay = new ReviewRequestOverlay(defaults, owner, std::move(answered));
    QWidget* view = overlay->answer_->controller.view();
    // The view is reparented into the content view and sized to its whole rect. raise() puts it
    // above the content's other children.
    view->setParent(&contentView);
    view->setGeometry(contentView.rect());
    view->show();
    view->raise();
    // When the view is destroyed, the overlay deletes itself on a later event-loop turn, and its
    // Answer and controller go with it.
    connect(view, &QObject::destroyed, overlay, &QObject::deleteLater);
    return view;
}
