#pragma once
// The answer of the review request: isCanceled is true when the user declined for good ("No"),
// false when the page was opened or the request postponed.
#include "kit/DelegatePointer.h"

class TLReviewAppViewController;

class TLReviewAppViewControllerDelegate : public KitDelegate {
public:
    virtual void modalViewControllerDidFinish(TLReviewAppViewController* controller,
                                              bool isCanceled) = 0;
};
