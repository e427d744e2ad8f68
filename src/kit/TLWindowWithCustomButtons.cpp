// The frameless window with custom buttons. The three buttons sit in one transparent group whose
// frame is the union of theirs, so that entering or leaving the group is the hover of all three.
#include "kit/TLWindowWithCustomButtons.h"

#include "kit/TLCloseWindowButton.h"
#include "kit/TLWindowButton.h"
#include "kit/WindowResizeGrips.h"

#include <QEvent>

TLWindowWithCustomButtons::TLWindowWithCustomButtons(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    buttonGroup_ = new QWidget(this);
    buttonGroup_->setObjectName(QStringLiteral("windowButtons"));
    buttonGroup_->setAttribute(Qt::WA_Hover);
    buttonGroup_->installEventFilter(this);
    // The buttons are children of the group, so hiding the group in full screen hides all three.
    closeButton_ = new TLCloseWindowButton(buttonGroup_);
    zoomButton_ = new TLWindowButton(TLWindowButton::Zoom, buttonGroup_);
    hideButton_ = new TLWindowButton(TLWindowButton::Minimise, buttonGroup_);
    // Closing goes through QWidget::close, so a subclass's closeEvent still decides whether the
    // window closes.
    connect(closeButton_, &QAbstractButton::clicked, this, &QWidget::close);
    connect(hideButton_, &QAbstractButton::clicked, this, &QWidget::showMinimized);
    connect(zoomButton_, &QAbstractButton::clicked, this, &TLWindowWithCustomButtons::toggleZoom);
    resizeGrips_ = new WindowResizeGrips(this);
}

TLWindowWithCustomButtons::~TLWindowWithCustomButtons() = default;

QAbstractButton* TLWindowWithCustomButtons::standardWindowButton(WindowButton kind) const
{
    switch (kind) {
    case CloseButton:
        return closeButton_;
    case MiniaturizeButton:
        return hideButton_;
    case ZoomButton:
        return zoomButton_;
    default:
        return nullptr;
    }
}

void TLWindowWithCustomButtons::setDocumentEdited(bool edited)
{
    // Qt's modified flag is the only store; isDocumentEdited reads it back.
    setWindowModified(edited);
    closeButton_->setDirty(edited);
}

void TLWindowWithCustomButtons::setButtonFrames(const std::array<QRect, 3>& closeMinimiseZoom)
{
    // Frames at x 7, 27 and 47, each 12 wide, give a group from x 7 to 59; each button is then
    // placed relative to the group's origin, at 0, 20 and 40.
    const QRect group =
        closeMinimiseZoom[0].united(closeMinimiseZoom[1]).united(closeMinimiseZoom[2]);
    buttonGroup_->setGeometry(group);
    closeButton_->setGeometry(closeMinimiseZoom[0].translated(-group.topLeft()));
    hideButton_->setGeometry(closeMinimiseZoom[1].translated(-group.topLeft()));
    zoomButton_->setGeometry(closeMinimiseZoom[2].translated(-group.topLeft()));
    // Raised so the buttons stay above sibling widgets such as a title bar; the grips are laid out
    // again after every placement.
    buttonGroup_->raise();
    resizeGrips_->layOut();
}

QRect TLWindowWithCustomButtons::buttonTrackingRect() const
{
    return buttonGroup_->geometry();
}

void TLWindowWithCustomButtons::setButtonsAlternateState(bool alternate)
{
    closeButton_->setIsAlternateState(alternate);
    hideButton_->setIsAlternateState(alternate);
    zoomButton_->setIsAlternateState(alternate);
}

bool TLWindowWithCustomButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == buttonGroup_) {
        if (event->type() == QEvent::Enter)
            setButtonsAlternateState(true);
        else if (event->type() == QEvent::Leave)
            setButtonsAlternateState(false);
    }
    // The filter only watches; every event still goes on to the group.
    return QWidget::eventFilter(watched, event);
}

void TLWindowWithCustomButtons::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const bool fullScreen = windowState() & Qt::WindowFullScreen;
    // State changes that keep the same full-screen state are dropped, so each hook is called once
    // per transition.
    if (fullScreen == wasFullScreen_)
        return;
    wasFullScreen_ = fullScreen;
    if (fullScreen)
        willEnterFullScreen();
    else
        willExitFullScreen();
}

void TLWindowWithCustomButtons::willEnterFullScreen()
{
    buttonGroup_->hide();
}

void TLWindowWithCustomButtons::willExitFullScreen()
{
    buttonGroup_->show();
}

void TLWindowWithCustomButtons::toggleZoom()
{
    // Zoom switches between maximised and normal.
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}
