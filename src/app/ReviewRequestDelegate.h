#pragma once
// What the review request overlay tells the main window when the user answers it. The overlay
// is a view laid over the content view; the window removes it and takes its controls back.
#include "kit/DelegatePointer.h"

class QWidget;

class ReviewRequestDelegate : public KitDelegate {
public:
    // reviewView: the overlay that was answered. isCanceled: the user declined for good ("No");
    // false after a review or a "remind me later".
    virtual void modalViewControllerDidFinish(QWidget* reviewView, bool isCanceled) = 0;
};
