// The gallery's groups of controls.
#include "GalleryContent.h"

#include "kit/IndeterminateProgressControl.h"
#include "kit/KZProgressIndicatorTableColumnController.h"
#include "kit/ProgressViewController.h"
#include "kit/QKDropView.h"
#include "kit/QKProgressBar.h"
#include "kit/QKView.h"
#include "kit/SkinFont.h"
#include "kit/TLAttributedTextField.h"
#include "kit/TLButton.h"
#include "kit/TLButtonController.h"
#include "kit/TLDisablingView.h"
#include "kit/TLDrawingToolbarLineView.h"
#include "kit/TLPageControl.h"
#include "kit/TLScroller.h"
#include "kit/TLSpinner.h"
#include "kit/TLTextFieldCell.h"

#include <QHeaderView>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

namespace gallery {

namespace {

// Creates a text field with a skin font, alignment and text, but leaves awakeFromNib to the
// caller. That way options such as an underline or a horizontal line can still be set before it,
// and every caller in this file finishes the field with awakeFromNib.
TLAttributedTextField* label(QWidget* parent, const QString& text, QRect frame, double size = 12,
                             Qt::Alignment alignment = Qt::AlignLeft,
                             QFont::Weight weight = QFont::Normal)
{
    auto* field = new TLAttributedTextField(parent);
    field->setFont(SkinFont::font(size, weight));
    field->setAlignment(alignment);
    field->setGeometry(frame);
    field->setRawStringValue(text);
    return field;
}

// A centered demi-bold label with a horizontal line. It calls awakeFromNib only after the line is
// turned on, since label itself never calls it.
TLAttributedTextField* heading(QWidget* parent, const QString& text, QRect frame)
{
    auto* field = label(parent, text, frame, 12, Qt::AlignHCenter, QFont::DemiBold);
    field->setDrawHorizontalLine(true);
    field->awakeFromNib();
    return field;
}

// A plain TLButton with a frame and title. Callers add a three-part image, a button type or a tag
// as each case needs.
TLButton* button(QWidget* parent, const QString& title, QRect frame)
{
    auto* made = new TLButton(parent);
    made->setGeometry(frame);
    made->setTitle(title);
    return made;
}

// A skinned view of the given type with a demi-bold caption inset 16 points from the left and
// right edges. For example, a 250-wide panel gets a caption 250 − 32 = 218 wide.
QKView* panel(QWidget* parent, int type, QRect frame, const QString& caption)
{
    auto* view = new QKView(parent);
    view->setType(type);
    view->setGeometry(frame);
    label(view, caption, QRect(16, 14, frame.width() - 32, 20), 12, Qt::AlignLeft, QFont::DemiBold)
        ->awakeFromNib();
    return view;
}

} // namespace

// The bar is built without a parent; main puts it into the title bar's layout, which reparents it.
// Each tool's click lambda holds a reference to tools, so that controller must outlive the
// buttons.
QWidget* makeTopBar(TLButtonController& tools)
{
    auto* bar = new TLDisablingView;
    bar->setDisablingAlpha(0.5);
    const QStringList names = {"Erase", "Retouch", "Clone", "Adjust"};
    // Tools sit 92 points apart. The fourth, at x = 90 + 3 × 92 = 366 and 86 wide, ends at 452,
    // clear of the drop-down at 480.
    for (int i = 0; i < names.size(); ++i) {
        auto* tool = button(bar, names[i], QRect(90 + i * 92, 30, 86, 24));
        tool->setThreePartImageName("button");
        tool->setButtonType(TLButton::ButtonType::Toggle);
        tool->setTag(i);
        // Only the first tool, "Erase" with tag 0, starts switched on.
        tool->setState(i == 0 ? 1 : 0);
        tools.addButton(tool);
        // A click asks the shared controller to select this tool. Using the button as the
        // connection's context ties the connection to the button's lifetime.
        QObject::connect(tool, &TLButton::clicked, tool,
                         [&tools, tool] { tools.selectButton(tool); });
    }
    auto* dropDown = button(bar, "Dark Gray", QRect(480, 30, 120, 24));
    dropDown->setDropDown(true);
    auto* open = button(bar, "Open...", QRect(610, 30, 80, 24));
    // main finds this button by its object name to hook the progress sheet to it, so the two
    // strings must match.
    open->setObjectName("openButton");
    return bar;
}

QWidget* makePanels(QWidget* parent)
{
    auto* area = new QWidget(parent);
    auto* palette = new QKView(area);
    palette->setType(5);
    palette->setGeometry(0, 0, 150, 590);
    label(palette, "Palette (type 5)", QRect(14, 12, 130, 20), 11)->awakeFromNib();
    // Three rows 90 points apart: separator lines at y 60, 150 and 240, each with its button 20
    // points lower, at 80, 170 and 260.
    for (int i = 0; i < 3; ++i) {
        auto* line = new TLDrawingToolbarLineView(palette);
        line->setGeometry(10, 60 + i * 90, 130, 1);
        auto* tool = button(palette, QStringList{"Brush", "Lasso", "Eraser"}[i],
                            QRect(14, 80 + i * 90, 122, 24));
        tool->setThreePartImageName("button");
    }
    panel(area, 1, QRect(170, 0, 250, 120), "Adjustments (type 1)");
    panel(area, 4, QRect(170, 130, 250, 120), "Selected (type 4)");
    auto* dialog = panel(area, 2, QRect(170, 260, 250, 150), "Dialog (type 2)");
    auto* text =
        label(dialog, "Dialogs use the second skin; their text is drawn with a soft shadow.",
              QRect(16, 44, 218, 60), 11);
    text->awakeFromNib();
    button(dialog, "OK", QRect(150, 108, 84, 24));
    auto* note = panel(area, 3, QRect(170, 420, 250, 80), "Notification (type 3)");
    // Only the notification panel gets a translucent background.
    note->setAttribute(Qt::WA_TranslucentBackground);
    // An untyped view whose fill comes from the pattern image instead of a skin type.
    auto* pattern = new QKView(area);
    pattern->setGeometry(170, 510, 250, 80);
    pattern->setPatternImageName("scroll_back");
    label(pattern, "Pattern fill", QRect(16, 14, 200, 20), 12)->awakeFromNib();
    return area;
}

QWidget* makeButtons(QWidget* parent, TLButtonController& radio)
{
    auto* area = new QKView(parent);
    area->setType(1);
    heading(area, "Buttons", QRect(16, 10, 300, 20));
    button(area, "Default", QRect(20, 44, 90, 24));
    auto* toggle = button(area, "Toggle", QRect(120, 44, 90, 24));
    toggle->setThreePartImageName("button");
    toggle->setButtonType(TLButton::ButtonType::Toggle);
    toggle->setState(1);
    auto* disabled = button(area, "Disabled", QRect(220, 44, 90, 24));
    // The button is disabled on the first pass of the event loop, not while it is being built.
    QTimer::singleShot(0, disabled, [disabled] { disabled->setEnabled(false); });
    auto* momentary = button(area, "Hold me", QRect(20, 80, 90, 24));
    momentary->setThreePartImageName("button");
    momentary->setHasMomentaryStyle(true);
    auto* underlined = button(area, "Underlined", QRect(120, 80, 90, 24));
    underlined->setUnderlineText(true);
    auto* icon = button(area, "Icon", QRect(220, 80, 90, 24));
    icon->setIconImageName("fullscreen");
    // Three choices 96 points apart with tags 0 to 2, all registered with the controller passed
    // in. main passes a controller separate from the top bar's, so the two groups select
    // independently.
    for (int i = 0; i < 3; ++i) {
        auto* choice = button(area, QStringList{"Normal", "High", "Highest"}[i],
                              QRect(20 + i * 96, 120, 90, 24));
        choice->setThreePartImageName("button");
        choice->setTag(i);
        radio.addButton(choice);
        QObject::connect(choice, &TLButton::clicked, choice,
                         [&radio, choice] { radio.selectButton(choice); });
    }
    // Once the event loop runs, "High" (tag 1) is selected through the controller rather than by
    // setting a button's state directly.
    QTimer::singleShot(0, area, [&radio] { radio.selectButtonWithTag(1); });
    auto* dots = new TLPageControl(area);
    dots->setGeometry(20, 160, 290, 8);
    dots->setPagesCount(5);
    // Five dots with the third one, index 2, selected.
    dots->setIndexOfSelectedPage(2);
    auto* link = label(area, "Underlined label", QRect(20, 182, 290, 20), 12, Qt::AlignHCenter);
    // The underline is set before awakeFromNib.
    link->setUnderlineText(true);
    link->awakeFromNib();
    return area;
}

QWidget* makeProgress(QWidget* parent)
{
    auto* area = new QKView(parent);
    area->setType(1);
    heading(area, "Progress", QRect(16, 10, 440, 20));
    // One bar per value, stacked 22 points apart from y 44 to y 110.
    const double values[] = {0, 1, 45, 100};
    for (int i = 0; i < 4; ++i) {
        auto* bar = new QKProgressBar(area);
        bar->setGeometry(20, 44 + i * 22, 260, 12);
        bar->setDoubleValue(values[i]);
    }
    auto* spinner = new TLSpinner(area);
    spinner->setGeometry(300, 40, 40, 40);
    auto* spokes = new IndeterminateProgressControl(area);
    spokes->setGeometry(356, 44, 32, 32);
    spokes->cell().setSpinning(true);
    auto* small = new IndeterminateProgressControl(area);
    small->setGeometry(404, 52, 16, 16);
    small->cell().setSpinning(true);
    // One timer steps both spoke indicators every 83 ms, about 12 steps a second. It is a child of
    // area, so it goes away with the area.
    auto* ticker = new QTimer(area);
    QObject::connect(ticker, &QTimer::timeout, area, [spokes, small] {
        spokes->advance();
        small->advance();
    });
    ticker->start(83);
    // Column 0 holds task names drawn through TLTextFieldCell. Column 1 holds the strings "true"
    // or "false", with only the middle row "false", and is the column handed to the progress
    // indicator controller below.
    auto* model = new QStandardItemModel(3, 2, area);
    const QStringList tasks = {"Uploading photo", "Waiting", "Resizing"};
    for (int row = 0; row < 3; ++row) {
        model->setItem(row, 0, new QStandardItem(tasks[row]));
        model->setItem(row, 1, new QStandardItem(row != 1 ? "true" : "false"));
    }
    auto* table = new QTableView(area);
    table->setModel(model);
    table->setGeometry(300, 90, 160, 86);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    // The columns take 126 + 28 = 154 points, which leaves room inside the 160-wide table for its
    // 1-pixel border on each side.
    table->setColumnWidth(0, 126);
    table->setColumnWidth(1, 28);
    table->setItemDelegateForColumn(0, new TLTextFieldCell(table));
    table->selectRow(0);
    table->setStyleSheet(
        "QTableView { background: #242424; color: #e6e6e6; border: 1px solid #161616;"
        " selection-background-color: #383838; }");
    // The indicator controller works on column 1. Its data cell is set not to display when stopped
    // before the animation starts.
    auto* spinners = new KZProgressIndicatorTableColumnController(table, 1, area);
    spinners->dataCell()->setDisplayedWhenStopped(false);
    spinners->startAnimation();
    return area;
}

QWidget* makeScrolling(QWidget* parent)
{
    auto* area = new QKView(parent);
    area->setType(1);
    heading(area, "Scrollers and drop target", QRect(16, 10, 440, 20));
    // A 250 × 150 viewport over a 600 × 500 content view, so both scrollers have range to move in.
    auto* scroll = new QScrollArea(area);
    scroll->setGeometry(20, 40, 250, 150);
    scroll->setFrameShape(QFrame::NoFrame);
    // QScrollArea takes ownership of scroll bars set this way, so the TLScrollers need no parent.
    scroll->setVerticalScrollBar(new TLScroller(Qt::Vertical));
    scroll->setHorizontalScrollBar(new TLScroller(Qt::Horizontal));
    auto* corner = new QKView;
    corner->setPatternImageName("scroll_back");
    scroll->setCornerWidget(corner);
    auto* big = new QKView;
    big->setBackgroundImageName("notification_center_center");
    big->resize(600, 500);
    label(big, "A large area to scroll", QRect(140, 20, 300, 24), 14)->awakeFromNib();
    scroll->setWidget(big);
    // The area starts scrolled 120 points to the right rather than at its origin.
    scroll->horizontalScrollBar()->setValue(120);
    auto* drop = new QKDropView(area);
    drop->setType(2);
    drop->setGeometry(290, 40, 170, 150);
    label(drop, "Drop photos here", QRect(10, 64, 150, 20), 12, Qt::AlignHCenter)->awakeFromNib();
    return area;
}

} // namespace gallery
