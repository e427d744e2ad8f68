// HelpBookWindow: the browser follows links between the book's pages; nothing is fetched from
// the network.
#include "export/HelpBookWindow.h"

#include "export/HelpBook.h"
#include "platform/foundation/Localisation.h"

#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

constexpr QSize kWindowSize(620, 560);

} // namespace

HelpBookWindow* HelpBookWindow::shared()
{
    // The QPointer becomes null once the window is deleted on close, so the next call builds a
    // fresh window.
    static QPointer<HelpBookWindow> window;
    if (!window)
        window = new HelpBookWindow;
    return window;
}

void HelpBookWindow::openAnchor(const QString& anchor)
{
    shared()->showAnchor(anchor);
}

HelpBookWindow::HelpBookWindow(QWidget* parent) : QKWindow(parent)
{
    // Closing deletes the window rather than hiding it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr_key("kStringHelpBookTitle"));
    resize(kWindowSize);
    browser_ = new QTextBrowser(this);
    // Links are kept inside the browser and are not handed to the system.
    browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    // The layout leaves a bottom margin of kBottomContentBorder below the browser.
    layout->setContentsMargins(0, 0, 0, int(kBottomContentBorder));
    layout->addWidget(browser_);
}

void HelpBookWindow::showAnchor(const QString& anchor)
{
    const QUrl url = HelpBook::urlForAnchor(anchor);
    browser_->setSource(url);
    // Scrolls explicitly to the fragment, if there is one, after the page loads.
    if (url.hasFragment())
        browser_->scrollToAnchor(url.fragment());
    // Shows the window, raises it and activates it, so an already open window comes to the front.
    show();
    raise();
    activateWindow();
}
