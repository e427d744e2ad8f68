// The in-window dialog. The root view and its centre panel are built in code on first use (the
// dialog's "nib"); the built-in controls are made on first request and placed at each showing.
//
// The process-wide count of shown dialogs decides when the main window's top bar is switched off
// and on. Each dialog counts at most once, so hiding a dialog twice (or showing it twice) can never
// push the count below zero or leave the bar switched off for good; a dialog deleted while shown
// is uncounted too.
#include "kit/QKDialog.h"

#include "kit/QKDialogButton.h"
#include "kit/QKView.h"
#include "kit/SkinFont.h"
#include "kit/TLButton.h"
#include "kit/services/DocumentControllerServices.h"
#include "kit/services/MainWindowServices.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Localisation.h"
#include "platform/ui/Animation.h"
#include "platform/ui/YFlip.h"

#include <QEvent>
#include <QKeySequence>
#include <QLabel>

#include <cmath>

namespace {

// The shown dialogs of the process (main thread only).
int g_CountOfDialogs = 0;

// Skin types of the centre panel (see QKView).
constexpr int kDialogSkinType = 2;
constexpr int kNotificationSkinType = 3;
// Alpha of the black dimming layer.
constexpr double kDimmingAlpha = 0.5;
// How far a panel is raised above the centre of a tall enough host, in points.
constexpr float kRaise = 40.0f;
// A host counts as tall enough when this share of its height exceeds the panel's.
constexpr float kTallHostShare = 0.7f;
// The close cross: its size, its distance from the left and from the top of the panel.
constexpr geo::Size kCloseButtonSize{13.0, 15.0};
constexpr double kCloseButtonX = 13.0;
constexpr double kCloseButtonTopDistance = 24.0;
// Baseline of the button row, the message line's side margins, and fonts of the message line.
constexpr double kButtonRowY = 55.0;
constexpr double kMessageSideMargin = 65.0;
constexpr double kMessagePointSize = 14.0;
constexpr double kStyle2MessagePointSize = 16.0;
// Style 2: the message line's distance below the top and its height; the buttons' distance from
// the right edge and from each other.
constexpr double kStyle2MessageTopDistance = 66.0;
constexpr double kStyle2MessageHeight = 20.0;
constexpr double kStyle2ButtonMargin = 10.0;
// Style 3: the OK button's x, and the height the message line leaves to the rest of the panel.
constexpr double kStyle3OkX = 180.0;
constexpr double kStyle3MessageReserve = 151.0;
constexpr double kStyle3MessageLift = 10.0;

bool isZero(geo::Size size)
{
    return size.width == 0.0 && size.height == 0.0;
}

void tellMainWindowDisabled(bool disabled)
{
    if (MainWindowServices* mainWindow = DocumentControllerServices::currentMainWindow())
        mainWindow->setDisabledInteractions(disabled);
}

} // namespace

QKDialog::QKDialog(int style, QObject* parent)
    : QObject(parent), style_(style), dialogDoneButtonTitle_(tr_key("Done"))
{
}

QKDialog::~QKDialog()
{
    uncount(true);
    if (host_)
        host_->removeEventFilter(this);
    delete view_.data();
}

int QKDialog::countOfDialogs()
{
    return g_CountOfDialogs;
}

QKView* QKDialog::view()
{
    if (!view_)
        loadView();
    return view_;
}

QKView* QKDialog::dialogCenterView()
{
    view();
    return dialogCenterView_;
}

void QKDialog::loadView()
{
    view_ = new QKView();
    view_->setObjectName(QStringLiteral("QKDialogView"));
    // While it shows, the window behind it takes no commands: screen readers announce it.
    view_->setAccessibleName(tr_key("Dialog"));
    view_->hide();
    dialogCenterView_ = new QKView(view_);
    dialogCenterView_->setObjectName(QStringLiteral("dialogCenterView"));
    dialogCenterView_->resize(static_cast<int>(kDefaultPanelSize.width),
                              static_cast<int>(kDefaultPanelSize.height));
    awakeFromNib();
}

void QKDialog::awakeFromNib()
{
    view_->setBackgroundColor(
        QColor::fromRgbF(0.0f, 0.0f, 0.0f, static_cast<float>(kDimmingAlpha)));
    if (style_ == 0 || style_ == 2)
        dialogCenterView_->setType(kDialogSkinType);
    else if (style_ == 1 || style_ == 3)
        dialogCenterView_->setType(kNotificationSkinType);
}

void QKDialog::addSubview(QWidget* view)
{
    if (view == nullptr)
        return;
    view->setParent(dialogCenterView());
    view->show();
}

geo::Rect QKDialog::centerPanelFrame(geo::Size host, geo::Size panel)
{
    const float x =
        std::round(static_cast<float>(host.width) / 2.0f - static_cast<float>(panel.width) / 2.0f);
    float y = std::round(static_cast<float>(host.height) / 2.0f -
                         static_cast<float>(panel.height) / 2.0f);
    if (kTallHostShare * static_cast<float>(host.height) > static_cast<float>(panel.height))
        y += kRaise;
    return {x, y, panel.width, panel.height};
}

geo::Size QKDialog::panelSizeForStyle(int style, geo::Size requested, geo::Size current)
{
    if (!isZero(requested))
        return requested;
    if (style == 2)
        return kStyle2PanelSize;
    if (style == 3)
        return kStyle3PanelSize;
    return current;
}

void QKDialog::showInView(QWidget* host, const QString& message)
{
    if (host == nullptr)
        return;
    QKView* root = view();
    if (host_ != host)
        removeFromHost();
    host_ = host;
    root->setParent(host);
    root->setGeometry(host->rect());
    const geo::Size current{static_cast<double>(dialogCenterView_->width()),
                            static_cast<double>(dialogCenterView_->height())};
    const geo::Size panel = panelSizeForStyle(style_, dialogSize_, current);
    geo::setFrame(*dialogCenterView_,
                  centerPanelFrame({double(host->width()), double(host->height())}, panel));
    layOutBuiltInControls(panel, message);
    host->installEventFilter(this);
    root->show();
    root->raise();
    count();
    Animation::fade(root, 0.0, 0.0);
    Animation::fade(root, 1.0, kFadeSeconds);
}

void QKDialog::placeInPanel(QWidget& widget, const geo::Rect& frame)
{
    widget.setParent(dialogCenterView_);
    geo::setFrame(widget, frame);
    widget.show();
}

void QKDialog::layOutBuiltInControls(geo::Size panel, const QString& message)
{
    const double W = panel.width;
    const double H = panel.height;
    const auto buttonAt = [](double x, double y) { return geo::Rect({x, y}, kButtonSize); };
    if (style_ == 0 || style_ == 2)
        placeInPanel(*closeButton(),
                     geo::Rect({kCloseButtonX, H - kCloseButtonTopDistance}, kCloseButtonSize));
    if (style_ == 2) {
        // Done sits at the right edge and Cancel beside it, both inside the panel.
        const double doneX = W - kStyle2ButtonMargin - kButtonSize.width;
        destructiveButton()->setTitle(tr_key("Cancel"));
        placeInPanel(*destructiveButton(),
                     buttonAt(doneX - kStyle2ButtonMargin - kButtonSize.width, kButtonRowY));
        okButton()->setTitle(dialogDoneButtonTitle_);
        placeInPanel(*okButton(), buttonAt(doneX, kButtonRowY));
        messageTextField()->setFont(SkinFont::font(kStyle2MessagePointSize));
        placeInPanel(*messageTextField(), {kMessageSideMargin, H - kStyle2MessageTopDistance,
                                           W - 2 * kMessageSideMargin, kStyle2MessageHeight});
    } else if (style_ == 3) {
        destructiveButton()->setTitle(tr_key("Cancel"));
        placeInPanel(*destructiveButton(), buttonAt(kMessageSideMargin, kButtonRowY));
        okButton()->setTitle(tr_key("Ok"));
        placeInPanel(*okButton(), buttonAt(kStyle3OkX, kButtonRowY));
        const double messageHeight = H - kStyle3MessageReserve;
        const double y = std::round(H / 2.0 - messageHeight / 2.0) + kStyle3MessageLift;
        placeInPanel(*messageTextField(),
                     {kMessageSideMargin, y, W - 2 * kMessageSideMargin, messageHeight});
    }
    if (style_ == 2 || style_ == 3)
        messageTextField()->setText(message);
}

void QKDialog::count()
{
    if (counted_)
        return;
    if (g_CountOfDialogs == 0)
        tellMainWindowDisabled(true);
    ++g_CountOfDialogs;
    counted_ = true;
}

void QKDialog::uncount(bool givesTopBarBack)
{
    if (!counted_)
        return;
    counted_ = false;
    --g_CountOfDialogs;
    if (givesTopBarBack && g_CountOfDialogs == 0)
        tellMainWindowDisabled(false);
}

void QKDialog::removeFromHost()
{
    if (host_)
        host_->removeEventFilter(this);
    host_ = nullptr;
    if (view_) {
        view_->hide();
        view_->setParent(nullptr);
    }
}

void QKDialog::hideDialog()
{
    hideDialogWithEndHandler({});
}

void QKDialog::hideDialogWithEndHandler(std::function<void()> endHandler)
{
    Animation::fade(view_, 0.0, kFadeSeconds);
    const QPointer<QKDialog> self(this);
    Dispatch::after(std::chrono::milliseconds(Animation::scaledMilliseconds(kHideDelaySeconds)),
                    [self, endHandler = std::move(endHandler)] {
                        if (self)
                            self->hideDialogWithoutAnimation();
                        if (endHandler)
                            endHandler();
                    });
}

void QKDialog::dismiss(std::unique_ptr<QKDialog> dialog)
{
    if (!dialog)
        return;
    dialog->setDelegate(nullptr);
    const QPointer<QKDialog> hiding = dialog.release();
    hiding->hideDialogWithEndHandler([hiding] {
        if (hiding)
            hiding->deleteLater();
    });
}

void QKDialog::hideDialogWithoutAnimation()
{
    uncount(true);
    removeFromHost();
}

void QKDialog::hideView()
{
    uncount(false);
    removeFromHost();
}

void QKDialog::setMessageText(const QString& text)
{
    messageTextField()->setText(text);
}

void QKDialog::setDisableControls(bool disable)
{
    if (destructiveButton_)
        destructiveButton_->setEnabled(!disable);
    if (okButton_)
        okButton_->setEnabled(!disable);
    if (closeButton_)
        closeButton_->setEnabled(!disable);
}

QKDialogButton* QKDialog::makeButton(void (QKDialog::*action)(), const QKeySequence& key)
{
    auto* button = new QKDialogButton(dialogCenterView());
    button->hide();
    button->resize(static_cast<int>(kButtonSize.width), static_cast<int>(kButtonSize.height));
    button->setKeyEquivalent(key);
    connect(button, &QKDialogButton::clicked, this, action);
    return button;
}

QKDialogButton* QKDialog::destructiveButton()
{
    if (!destructiveButton_)
        destructiveButton_ =
            makeButton(&QKDialog::destructiveButtonClick, QKeySequence(Qt::Key_Escape));
    return destructiveButton_;
}

QKDialogButton* QKDialog::okButton()
{
    if (!okButton_)
        okButton_ = makeButton(&QKDialog::okButtonClick, QKeySequence(Qt::Key_Return));
    return okButton_;
}

TLButton* QKDialog::closeButton()
{
    if (closeButton_)
        return closeButton_;
    closeButton_ = new TLButton(dialogCenterView());
    closeButton_->setObjectName(QStringLiteral("closeDialogButton"));
    closeButton_->hide();
    closeButton_->resize(static_cast<int>(kCloseButtonSize.width),
                         static_cast<int>(kCloseButtonSize.height));
    closeButton_->setImage(SkinImage::named(QStringLiteral("close_dialog")));
    closeButton_->setHighlightedImageName(QStringLiteral("close_dialog_over"));
    closeButton_->setDisabledImageName(QStringLiteral("close_dialog_on"));
    closeButton_->initialize();
    connect(closeButton_, &TLButton::clicked, this, &QKDialog::destructiveButtonClick);
    return closeButton_;
}

QLabel* QKDialog::messageTextField()
{
    if (messageTextField_)
        return messageTextField_;
    messageTextField_ = new QLabel(dialogCenterView());
    messageTextField_->hide();
    messageTextField_->setGeometry(10, 10, 10, 10);
    messageTextField_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    messageTextField_->setWordWrap(true);
    messageTextField_->setTextInteractionFlags(Qt::NoTextInteraction);
    messageTextField_->setAttribute(Qt::WA_TranslucentBackground);
    messageTextField_->setFont(SkinFont::font(kMessagePointSize));
    QPalette palette = messageTextField_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    messageTextField_->setPalette(palette);
    return messageTextField_;
}

void QKDialog::destructiveButtonClick()
{
    if (QKDialogDelegate* delegate = delegate_.get())
        delegate->destructiveButtonClickInDialog(this);
}

void QKDialog::okButtonClick()
{
    if (QKDialogDelegate* delegate = delegate_.get())
        delegate->okButtonClickInDialog(this);
}

void QKDialog::fitToHost()
{
    if (!host_ || !view_ || !dialogCenterView_)
        return;
    view_->setGeometry(host_->rect());
    const geo::Size panel{double(dialogCenterView_->width()), double(dialogCenterView_->height())};
    geo::setFrame(*dialogCenterView_,
                  centerPanelFrame({double(host_->width()), double(host_->height())}, panel));
}

bool QKDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The dimming layer follows its host's size, with the panel kept in the middle.
    if (watched == host_ && event->type() == QEvent::Resize)
        fitToHost();
    return QObject::eventFilter(watched, event);
}
