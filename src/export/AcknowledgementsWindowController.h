#pragma once
// The acknowledgements window: every library and font Quorvel is built with, and its licence,
// from the resource "Acknowledgements.html". Links open in the browser. Closing it tells the
// delegate, not modally.
#include "kit/WindowController.h"

class QTextBrowser;

class AcknowledgementsWindowController : public WindowController {
    Q_OBJECT
public:
    AcknowledgementsWindowController();
    ~AcknowledgementsWindowController() override;

    QTextBrowser* textView() const { return textView_; }

protected:
    std::unique_ptr<QWidget> makeWindow() override;
    void windowWillClose() override;

private:
    QTextBrowser* textView_ = nullptr; // the window owns it
};
