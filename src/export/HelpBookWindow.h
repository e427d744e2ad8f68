#pragma once
// The window that shows the help book offline: a kit window with a text browser, one for the
// application, opened at an anchor by the quick-help bubbles' "More Info" links.
#include "kit/QKWindow.h"

#include <QString>

class QTextBrowser;

class HelpBookWindow : public QKWindow {
    Q_OBJECT
public:
    // The application's help window, made on first use.
    static HelpBookWindow* shared();
    // Shows the shared window at the anchor (the contents page when the book has no such anchor).
    static void openAnchor(const QString& anchor);

    explicit HelpBookWindow(QWidget* parent = nullptr);

    void showAnchor(const QString& anchor);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_ = nullptr;
};
