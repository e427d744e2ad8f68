// The kit gallery: one custom title-bar window with every control of the kit.
//   kit_gallery [--screenshot FILE] [--sheet] [--overlays] [--dialog]
// --screenshot grabs the window after it has settled and quits; --sheet begins the progress sheet;
// --overlays opens the list popover and the popover window, --dialog an in-window dialog.
#include "GalleryContent.h"
#include "GalleryKitTwo.h"

#include "kit/ProgressViewController.h"
#include "kit/QKView.h"
#include "kit/SkinFont.h"
#include "kit/TLButton.h"
#include "kit/TLButtonController.h"
#include "kit/TLProgress.h"
#include "kit/TLWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace {

// Clips to the given path, then fills a top-to-bottom gradient that is slightly lighter when the
// window draws as main, and adds a 1-point dark line along the bottom. save and restore keep the
// clip from leaking into later drawing.
void paintDarkTitleBar(QPainter& painter, bool drawsAsMain, const QRectF& rect,
                       const QPainterPath& clip)
{
    painter.save();
    painter.setClipPath(clip);
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, drawsAsMain ? QColor(0x3a, 0x3a, 0x3a) : QColor(0x33, 0x33, 0x33));
    gradient.setColorAt(1.0, drawsAsMain ? QColor(0x2a, 0x2a, 0x2a) : QColor(0x2e, 0x2e, 0x2e));
    painter.fillRect(rect, gradient);
    // A QRectF's bottom() is top + height, so the line covers the last row of the rect.
    painter.fillRect(QRectF(rect.left(), rect.bottom() - 1, rect.width(), 1),
                     QColor(0x14, 0x14, 0x14));
    painter.restore();
}

// Moves the pane's view into a type-2 panel with a 12-point margin on each side. For example, a
// 300 × 100 view gives a 324 × 124 panel.
QWidget* makePaneDialog(QWidget* parent, ProgressViewController& pane)
{
    auto* dialog = new QKView(parent);
    dialog->setType(2);
    QWidget* view = pane.view();
    dialog->resize(view->width() + 24, view->height() + 24);
    view->setParent(dialog);
    view->move(12, 12);
    return dialog;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvel");
    SkinFont::install();
    const QStringList arguments = QApplication::arguments();
    // Index 0 is the program name, hence the > 0 test. A trailing --screenshot with no value
    // leaves screenshot empty.
    const int shotIndex = arguments.indexOf("--screenshot");
    const QString screenshot =
        shotIndex > 0 && shotIndex + 1 < arguments.size() ? arguments[shotIndex + 1] : QString();

    TLWindow window;
    window.setWindowTitle("Kit gallery");
    window.resize(1420, 1010);
    window.setTitleBarDrawingBlock(paintDarkTitleBar);
    // tools drives the top bar and precision is passed to makeButtons as its radio group. Both
    // live on main's stack, and the click lambdas hold references to them.
    TLButtonController tools;
    TLButtonController precision;
    auto* topBarLayout = new QHBoxLayout(window.titleBarView());
    topBarLayout->setContentsMargins(0, 0, 0, 0);
    topBarLayout->addWidget(gallery::makeTopBar(tools));

    QWidget* content = window.contentView();
    gallery::makePanels(content)->setGeometry(16, 16, 430, 600);
    gallery::makeButtons(content, precision)->setGeometry(460, 16, 330, 214);
    gallery::makeScrolling(content)->setGeometry(460, 244, 480, 206);
    gallery::makeProgress(content)->setGeometry(460, 464, 480, 190);
    // The second row starts at y 668, below the panels, which end at 16 + 600 = 616.
    gallery::makeKitTwo(content, &window, arguments)->setGeometry(16, 668, 1388, 245);

    ProgressViewController pane(true);
    pane.setTitle("Removing objects...");
    QWidget* paneDialog = makePaneDialog(content, pane);
    paneDialog->move(956, 16);
    pane.updateProgress(42.9);

    // The button is found by the object name makeTopBar gives it. A click begins the sheet and
    // ends it 2500 ms later.
    auto* sheetButton = window.titleBarView()->findChild<TLButton*>("openButton");
    QObject::connect(sheetButton, &TLButton::clicked, &window, [&window] {
        TLProgress::beginProgressForWindow(&window, "Opening photo...");
        QTimer::singleShot(2500, &window, [&window] { TLProgress::endProgressForWindow(&window); });
    });

    window.show();
    window.activateWindow();
    // With --sheet, the progress sheet begins with no scheduled end.
    if (arguments.contains("--sheet"))
        TLProgress::beginProgressForWindow(&window, "Opening photo...");
    if (!screenshot.isEmpty()) {
        // The window is grabbed 1500 ms after it is shown.
        QTimer::singleShot(1500, &window, [&window, screenshot] {
            // Exits with an error when the picture could not be saved.
            QApplication::exit(window.grab().save(screenshot) ? 0 : 1);
        });
    }
    return app.exec();
}
