// TLEraseHelpWindowController: a kit window with a column of skinned buttons.
#include "export/TLEraseHelpWindowController.h"

#include "export/HelpVideoNames.h"
#include "kit/QKWindow.h"
#include "kit/TLButton.h"
#include "platform/foundation/Localisation.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace {

// Each topic button gets this fixed size; the window's fixed size then follows from six of these,
// kSpacing between them and kMargin around them.
constexpr QSize kTopicButtonSize(280, 26);
constexpr int kSpacing = 8;
constexpr int kMargin = 16;

} // namespace

TLEraseHelpWindowController::TLEraseHelpWindowController(QObject* parent) : QObject(parent)
{
}

// The window is made without a parent, so only this destructor deletes it; if it is already gone,
// the QPointer reads null and the delete does nothing.
TLEraseHelpWindowController::~TLEraseHelpWindowController()
{
    delete window_.data();
}

// The window is built on the first call, and every later call returns that same window.
QWidget* TLEraseHelpWindowController::window()
{
    if (!window_)
        loadWindow();
    return window_;
}

void TLEraseHelpWindowController::loadWindow()
{
    // The window has no parent, so it is top-level and owned by the controller.
    window_ = new QKWindow;
    window_->setWindowTitle(tr_key("kStringEraseTipsTitle"));
    // The filter routes the window's close event to eventFilter, so the close button reports to
    // the delegate like a topic does.
    window_->installEventFilter(this);
    auto* layout = new QVBoxLayout(window_);
    // The bottom margin also clears QKWindow::kBottomContentBorder, so the last button stays above
    // the window's bottom border.
    layout->setContentsMargins(kMargin, kMargin, kMargin,
                               kMargin + int(QKWindow::kBottomContentBorder));
    layout->setSpacing(kSpacing);
    addTopic(QStringLiteral("kStringEraseTipSingleObject"),
             &TLEraseHelpWindowController::removeSingleObjectClick);
    addTopic(QStringLiteral("kStringEraseTipMultipleObjects"),
             &TLEraseHelpWindowController::removeMultipleObjectClick);
    addTopic(QStringLiteral("kStringEraseTipTwoAlgorithms"),
             &TLEraseHelpWindowController::removeObjectsUsing2AlgorithmsClick);
    addTopic(QStringLiteral("kStringEraseTipSkin"), &TLEraseHelpWindowController::removeSkinClick);
    addTopic(QStringLiteral("kStringEraseTipWatermarks"),
             &TLEraseHelpWindowController::removeWatermarksClick);
    addTopic(QStringLiteral("kStringEraseTipWires"),
             &TLEraseHelpWindowController::removeWiresClick);
    // The size is fixed from the layout's size hint once all six buttons are in, so a topic added
    // after this line would not enlarge the window.
    window_->setFixedSize(layout->sizeHint());
}

// window_ must already exist, because the button is parented to it and added to its layout.
void TLEraseHelpWindowController::addTopic(const QString& titleKey,
                                           void (TLEraseHelpWindowController::*action)())
{
    auto* button = new TLButton(window_);
    button->setThreePartImageName(QStringLiteral("button"));
    button->setTitle(titleKey);
    button->setFixedSize(kTopicButtonSize);
    // The click is bound to the given member function, so each button calls its own topic handler
    // on this controller.
    connect(button, &TLButton::clicked, this, action);
    window_->layout()->addWidget(button);
    // Buttons are kept in the order they were added, which is the order topicButtons() reports.
    topicButtons_.push_back(button);
}

void TLEraseHelpWindowController::showWindow()
{
    // window() builds the window on the first show; raise and activateWindow bring an already open
    // window to the front.
    window()->show();
    window_->raise();
    window_->activateWindow();
}

void TLEraseHelpWindowController::removeSingleObjectClick()
{
    closeWithYouTubeVideo(TLRemoveUnwantedObjectTutorialHelpVideo);
}

void TLEraseHelpWindowController::removeMultipleObjectClick()
{
    closeWithYouTubeVideo(TLRemoveMultipleObjectsHelpVideo);
}

void TLEraseHelpWindowController::removeObjectsUsing2AlgorithmsClick()
{
    closeWithYouTubeVideo(TLRemoveObjectsusing2algorithmsHelpVideo);
}

void TLEraseHelpWindowController::removeSkinClick()
{
    closeWithYouTubeVideo(TLRemoveskinimperfecttionsHelpVideo);
}

void TLEraseHelpWindowController::removeWatermarksClick()
{
    closeWithYouTubeVideo(TLWatermarksRemovalVideoTutorialHelpVideo);
}

void TLEraseHelpWindowController::removeWiresClick()
{
    closeWithYouTubeVideo(TLWiresRetouchTutorialHelpVideo);
}

// The window is only hidden, never deleted, so the next showWindow reuses it; every topic and the
// close button come through here with modal set to true.
void TLEraseHelpWindowController::closeWithYouTubeVideo(const std::optional<QString>& videoName)
{
    if (window_)
        window_->hide();
    // With no delegate set, the window is hidden and nobody is told.
    if (auto* delegate = delegate_.get())
        delegate->tlEraseHelpWindowControllerClose(this, true, videoName);
}

bool TLEraseHelpWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // This handles only the close event of the controller's own window; every other event goes to
    // the base filter.
    if (watched == window_ && event->type() == QEvent::Close) {
        // Hidden here instead of closed, so the delegate hears of it once, with no movie.
        event->ignore();
        closeWithYouTubeVideo(std::nullopt);
        // Returning true consumes the event, so the default close handling never runs and the
        // window is only hidden.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
