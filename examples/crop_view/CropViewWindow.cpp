// The crop view example's window and its keys: L and R turn a quarter, H and V flip, C switches
// the crop tool, 0 to 8 choose a proportion preset, [ and ] turn freely by a degree, F fits,
// + and - zoom, and Return applies the crop.
#include "CropViewWindow.h"

#include "app/imageview/CropProportions.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Step passed to zoomIn and zoomOut by the + and - keys.
constexpr double kZoomFactor = 1.25;

} // namespace

CropViewWindow::CropViewWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Crop view"));
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xd0, 0xd0, 0xd0));
    setPalette(dark);

    view_ = new TLImageView(this);
    // The window receives the view's delegate callbacks, and the event filter lets it see the
    // view's resizes.
    view_->setDelegate(this);
    view_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the view all extra height; the button bar keeps its natural height.
    layout->addWidget(view_, 1);
    layout->addWidget(makeButtonBar());
}

QWidget* CropViewWindow::makeButtonBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 6);
    addButton(bar, QStringLiteral("Turn left"), [this] { view_->rotateLeft(true); });
    addButton(bar, QStringLiteral("Turn right"), [this] { view_->rotateRight(true); });
    addButton(bar, QStringLiteral("Flip H"), [this] { view_->flipHorizontal(true); });
    addButton(bar, QStringLiteral("Flip V"), [this] { view_->flipVertical(true); });
    addButton(bar, QStringLiteral("Crop tool"), [this] { toggleCropTool(); });
    // One button per preset index, the same indices the 0 to 8 keys choose.
    for (int preset = 0; preset < CropProportions::kPresetCount; ++preset) {
        addButton(bar, CropProportions::presetText(preset),
                  [this, preset] { view_->setProportionsConstrain(preset); });
    }
    applyButton_ = addButton(bar, QStringLiteral("Apply"), [this] { applyCrop(); });
    // Apply starts disabled; only setStateForCropButton enables it, and then only while the crop
    // tool is on.
    applyButton_->setEnabled(false);
    status_ = new QLabel(bar);
    row->addStretch(1);
    row->addWidget(status_);
    return bar;
}

QPushButton* CropViewWindow::addButton(QWidget* bar, const QString& title,
                                       std::function<void()> action)
{
    auto* button = new QPushButton(title, bar);
    // A click leaves keyboard focus where it was, so keys keep reaching this window's handler
    // instead of a button.
    button->setFocusPolicy(Qt::NoFocus);
    // With this as the context, the connection ends when the window is destroyed.
    connect(button, &QPushButton::clicked, this, std::move(action));
    bar->layout()->addWidget(button);
    return button;
}

void CropViewWindow::toggleCropTool()
{
    view_->setCropToolOn(!view_->isCropOn());
}

void CropViewWindow::applyCrop()
{
    // Return pressed with the crop tool off does nothing.
    if (!view_->isCropOn())
        return;
    // A failed apply keeps the crop tool on, so the frame can be moved over the picture and
    // applied again.
    if (!view_->applyCrop()) {
        status_->setText(QStringLiteral("Nothing of the picture is inside the crop frame"));
        return;
    }
    view_->setCropToolOn(false);
    view_->zoomToFit(true);
}

void CropViewWindow::setStateForCropButton(bool enabled)
{
    // The delegate is set before makeButtonBar runs, so callbacks can arrive before the button and
    // label exist; these checks cover that.
    if (applyButton_)
        applyButton_->setEnabled(enabled && view_->isCropOn());
}

void CropViewWindow::cropResolutionWidth(unsigned width, unsigned height, TLImageView*)
{
    if (status_)
        status_->setText(QStringLiteral("Crop %1 x %2").arg(width).arg(height));
}

void CropViewWindow::imageScaleDidChange(double scale, TLImageView*)
{
    // The zoom percentage is shown only while cropping is off, so it doesn't overwrite the crop
    // size. Example: a scale of 0.456 shows "46%".
    if (status_ && !view_->isCropOn())
        status_->setText(QStringLiteral("%1%").arg(qRound(scale * 100)));
}

bool CropViewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The window keeps the picture centred as the view changes size.
    if (watched == view_ && event->type() == QEvent::Resize && !view_->image().isNull())
        view_->centerImage(false);
    // The base handler runs after centring, so the view still receives its resize.
    return QWidget::eventFilter(watched, event);
}

void CropViewWindow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Key_0 to Key_8 are consecutive codes, so key - Key_0 gives presets 0 to 8.
    if (key >= Qt::Key_0 && key <= Qt::Key_8) {
        view_->setProportionsConstrain(key - Qt::Key_0);
        return;
    }
    switch (key) {
    case Qt::Key_L:
        view_->rotateLeft(true);
        break;
    case Qt::Key_R:
        view_->rotateRight(true);
        break;
    case Qt::Key_H:
        view_->flipHorizontal(true);
        break;
    case Qt::Key_V:
        view_->flipVertical(true);
        break;
    case Qt::Key_C:
        toggleCropTool();
        break;
    case Qt::Key_BracketLeft:
        // Each press turns one degree from the view's current angle.
        view_->rotateImageForCropToAngle(view_->rotationAngle() - 1, true);
        break;
    case Qt::Key_BracketRight:
        view_->rotateImageForCropToAngle(view_->rotationAngle() + 1, true);
        break;
    case Qt::Key_F:
        view_->zoomToFit(true);
        break;
    case Qt::Key_Plus:
    // Equal is accepted too, so the key that carries + zooms in without Shift.
    case Qt::Key_Equal:
        view_->zoomIn(true, kZoomFactor);
        break;
    case Qt::Key_Minus:
        view_->zoomOut(true, kZoomFactor);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        applyCrop();
        break;
    default:
        // Keys not handled here go to QWidget's own handling.
        QWidget::keyPressEvent(event);
        break;
    }
}
