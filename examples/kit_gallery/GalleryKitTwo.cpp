// The gallery's second row of controls, with the overlays they open.
#include "GalleryKitTwo.h"

#include "kit/HistogramView.h"
#include "kit/QKDialog.h"
#include "kit/QKTextView.h"
#include "kit/QKView.h"
#include "kit/SkinFont.h"
#include "kit/TLAttributedTextField.h"
#include "kit/TLButton.h"
#include "kit/TLPopoverView.h"
#include "kit/TLPopoverWindowController.h"
#include "kit/TLSlider.h"
#include "kit/TLSwitch.h"
#include "platform/ui/YFlip.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace gallery {

namespace {

// An 11-point caption that is finished with awakeFromNib straight away, unlike GalleryContent's
// label helper, so callers have no further step to take.
TLAttributedTextField* caption(QWidget* parent, const QString& text, QRect frame)
{
    auto* field = new TLAttributedTextField(parent);
    field->setFont(SkinFont::font(11));
    field->setGeometry(frame);
    field->setRawStringValue(text);
    field->awakeFromNib();
    return field;
}

// Every button in this row uses the "button" three-part image.
TLButton* button(QWidget* parent, const QString& title, QRect frame)
{
    auto* made = new TLButton(parent);
    made->setGeometry(frame);
    made->setThreePartImageName("button");
    made->setTitle(title);
    return made;
}

// The crop proportions list: its own data source and delegate.
class ProportionsList : public TLPopoverViewDataSource, public TLPopoverViewDelegate {
public:
    // Nine rows in list order. selected and every index-based callback refer to positions in this
    // list.
    QStringList titles{"Free", "1:1", "2:3", "3:2", "3:4", "4:3", "9:16", "16:9", "Image Size"};
    // Index into titles. It starts at "1:1" and is replaced whenever a row is picked.
    int selected = 1;
    // QPointer becomes null once the popover is deleted, which is how open tells whether a list is
    // still showing.
    QPointer<TLPopoverView> popover;

    // belowLeft is given in the widget's top-down coordinates. A second call while a list is still
    // showing does nothing.
    void open(QWidget* window, QPoint belowLeft)
    {
        if (popover)
            return;
        const geo::Rect frame = geo::boundsOf(*window);
        // The row height 20 and the cap 800 passed here must match tlPopoverViewTableCellHeight
        // and tlPopoverViewMaxPopoverHeight below.
        const double height = TLPopoverView::listHeight(titles.size(), 20, 800);
        // The origin's y counts up from the widget's bottom. In a 900-high widget with belowLeft.y
        // = 100 and a 180-high list, y = 900 − 100 − 180 = 620. The list's top edge is then at 800
        // from the bottom, which is 100 from the top, right at belowLeft.
        const geo::Point origin{double(belowLeft.x()), window->height() - belowLeft.y() - height};
        // Each open creates a fresh popover, and this object serves as both its data source and
        // its delegate.
        popover = new TLPopoverView(window, frame, origin);
        popover->setDataSource(this);
        popover->setDelegate(this);
        popover->show();
    }

    int tlPopoverViewTableCellHeight() override { return 20; }
    int tlPopoverViewTableViewWidth() override { return 150; }
    QStringList tlPopoverViewTableViewCellsArray() override { return titles; }
    int tlPopoverViewSelectedCellIndex() override { return selected; }
    int tlPopoverViewMaxPopoverHeight() override { return 800; }
    QFont tlPopoverViewFont() override { return SkinFont::font(12); }
    // The picked index is stored, so it is reported as the selected row the next time the list
    // opens.
    void tlPopoverViewDidSelectCellAtIndex(TLPopoverView*, int index) override { selected = index; }
    // deleteLater runs after the current event, and once the view is deleted the QPointer clears,
    // so the list can open again.
    void tlPopoverViewWantsRelease(TLPopoverView* view, bool) override
    {
        if (view != nullptr)
            view->deleteLater();
    }
    // Only the row after "Free" (index 0) gets a bottom separator.
    bool tlPopoverViewHasBottomSeparatorAtIndex(TLPopoverView*, int index) override
    {
        return index == 0;
    }
};

// Closes the gallery's dialog from either of its buttons.
class DialogCloser : public QKDialogDelegate {
public:
    void destructiveButtonClickInDialog(QKDialog* dialog) override { close(dialog); }
    void okButtonClickInDialog(QKDialog* dialog) override { close(dialog); }

private:
    // The dialog is deleted only from the end handler, once hiding has finished, never while it is
    // still on screen.
    static void close(QKDialog* dialog)
    {
        dialog->hideDialogWithEndHandler([dialog] { dialog->deleteLater(); });
    }
};

// The title field sits 16 points above the slider's frame. With steps, minus and plus image views
// become the slider's decrease and increase buttons, each with a normal and a selected image name.
TLSlider* makeSlider(QWidget* parent, QRect frame, const QString& title, bool withSteps)
{
    auto* slider = new TLSlider(parent);
    slider->setGeometry(frame);
    slider->setValueTextFieldWidthNumber(36.0);
    auto* name = new TLAttributedTextField(parent);
    name->setFont(SkinFont::font(11));
    name->setGeometry(frame.x(), frame.y() - 16, 120, 16);
    name->setRawStringValue(title);
    name->awakeFromNib();
    slider->setSliderTitle(name);
    if (withSteps) {
        slider->setNameTextFieldWidthNumber(20.0);
        auto* minus = new SkinImageView(SkinImage::named("slider_minus"), slider);
        minus->setGeometry(2, 3, 14, 14);
        auto* plus = new SkinImageView(SkinImage::named("slider_plus"), slider);
        // The plus image sits left of the 36-wide value field with a 4-point gap. In a 300-wide
        // slider, x = 300 − 36 − 14 − 4 = 246.
        plus->setGeometry(frame.width() - 36 - 14 - 4, 3, 14, 14);
        slider->setDecreaseButton(minus);
        slider->setIncreaseButton(plus);
        slider->setDecreaseButtonImageName("slider_minus");
        slider->setDecreaseButtonImageNameSelected("slider_minus_on");
        slider->setIncreaseButtonImageName("slider_plus");
        slider->setIncreaseButtonImageNameSelected("slider_plus_on");
    }
    // awakeFromNib is called only after the title, the widths and the step buttons are all set.
    slider->awakeFromNib();
    return slider;
}

void addSliders(QWidget* area)
{
    auto* size = makeSlider(area, QRect(20, 50, 300, 20), "Brush size", true);
    size->setShowNegativeValue(false);
    size->setMinValue(1);
    size->setMaxValue(200);
    size->setDefaultValue(40);
    size->setDoubleValue(60);

    auto* angle = makeSlider(area, QRect(20, 100, 300, 20), "Angle", false);
    angle->setMinValue(-20);
    angle->setMaxValue(20);
    // The value range of 40 equals the span from −20 to 20.
    angle->setMaxValueRange(40);
    angle->setDefaultValue(0);
    angle->setDoubleValue(5);

    auto* hue = new TLSlider(area);
    hue->setGeometry(20, 150, 300, 20);
    hue->setHasHueGradient(true);
    hue->setValueTextFieldWidthNumber(36.0);
    // For the hue slider, awakeFromNib comes before its range, real-value display and format are
    // set.
    hue->awakeFromNib();
    hue->setShowRealValue(true);
    // With one decimal, the value 0.3 is shown as "0.3".
    hue->setValueTextFieldFormat("%.1f");
    hue->setMinValue(0);
    hue->setMaxValue(1);
    hue->setDoubleValue(0.3);
    caption(area, "Hue (real value)", QRect(20, 134, 120, 16));

    auto* precision = new TLSwitch(area);
    precision->setGeometry(40, 200, 120, 24);
    precision->awakeFromNib();
    // The selected segment is set after awakeFromNib.
    precision->setSelectedSegment(1);
    caption(area, "Precision", QRect(180, 204, 90, 16));
}

void addTextFields(QWidget* area)
{
    const QStringList captions = {"Short text", "Password", "Width (integer)", "Search",
                                  "Long text"};
    // Styles line up with the captions by index. Style 2, the search field, is 30 points high
    // where the others are 23.
    const int styles[] = {0, 0, 1, 2, 3};
    for (int i = 0; i < captions.size(); ++i) {
        // Rows are 40 points apart, with 10 extra before the last one. "Long text" (i = 4) lands
        // at y = 30 + 160 + 10 = 200.
        const int y = 30 + i * 40 + (i > 3 ? 10 : 0);
        caption(area, captions[i], QRect(360, y + 4, 100, 16));
        auto* field = new QKTextView(area);
        field->setGeometry(470, y, 220, styles[i] == 2 ? 30 : 23);
        field->setStyle(styles[i]);
        if (i == 0)
            field->setString("Sunset at the lake");
        if (i == 1) {
            field->setSequired(true);
            field->setOriginalPassword("secret");
        }
        if (i == 2)
            field->setStartIntValue(1920);
        if (i == 3)
            field->setString("facts");
        // Called for every field, after its content is set.
        field->validateCloseButton();
    }
}

void addOverlayButtons(QWidget* area, QWidget* window, const QStringList& arguments)
{
    // ProportionsList is not a QObject, so it is deleted when its button is destroyed. The
    // DialogCloser below is handled the same way.
    auto* list = new ProportionsList;
    auto* listButton = button(area, "Proportions", QRect(1100, 40, 120, 24));
    QObject::connect(listButton, &QObject::destroyed, [list] { delete list; });
    // The list and the dialog open over the row's parent; the popover window opens over window.
    QWidget* content = area->parentWidget();
    const auto openList = [list, listButton, content] {
        // The list's top-left is 4 points below the button's lower-left corner, mapped into
        // content.
        list->open(content, listButton->mapTo(content, QPoint(0, listButton->height() + 4)));
    };
    QObject::connect(listButton, &TLButton::clicked, listButton, openList);

    auto* popoverContent = new QKView;
    popoverContent->resize(200, 80);
    caption(popoverContent, "An attached popover window", QRect(10, 10, 180, 40));
    auto* controller = new TLPopoverWindowController(new TLPopoverWindow, area);
    controller->popoverWindow()->setContentView(popoverContent);
    controller->setClosesWhenPopoverResignsKey(true);
    auto* popoverButton = button(area, "Popover", QRect(1100, 80, 120, 24));
    // The popover is anchored at the middle of the button's bottom edge, with y flipped to count
    // from the window's bottom. In a 1010-high window with that point 900 from the top, it passes
    // 110.
    const auto openPopover = [controller, popoverButton, window] {
        const QPoint below = popoverButton->mapTo(
            window, QPoint(popoverButton->width() / 2, popoverButton->height()));
        controller->displayPopoverInWindow(
            window, {double(below.x()), double(window->height() - below.y())}, true);
        controller->popoverWindow()->makeKeyWindow();
    };
    QObject::connect(popoverButton, &TLButton::clicked, popoverButton, openPopover);

    auto* closer = new DialogCloser;
    auto* dialogButton = button(area, "Dialog", QRect(1100, 120, 120, 24));
    QObject::connect(dialogButton, &QObject::destroyed, [closer] { delete closer; });
    const auto openDialog = [closer, content] {
        // Each click makes a new type-3 dialog over content, and DialogCloser deletes it after it
        // hides.
        auto* dialog = new QKDialog(3, content);
        dialog->setDelegate(closer);
        dialog->showInView(content, "Replace the photo with the edited one?");
    };
    QObject::connect(dialogButton, &TLButton::clicked, dialogButton, openDialog);

    // The overlays open 300 ms after the row is built. main shows the window before entering the
    // event loop, so the window is already showing when they open.
    if (arguments.contains("--overlays")) {
        QTimer::singleShot(300, area, [openList, openPopover] {
            openList();
            openPopover();
        });
    }
    if (arguments.contains("--dialog"))
        QTimer::singleShot(300, area, openDialog);
}

} // namespace

// Four groups side by side in one type-1 panel, with their captions at x 20, 360, 730 and 1100.
// The histogram is 320 × 216 at (730, 20).
QWidget* makeKitTwo(QWidget* parent, QWidget* window, const QStringList& arguments)
{
    auto* area = new QKView(parent);
    area->setType(1);
    caption(area, "Sliders and switch", QRect(20, 10, 200, 18));
    addSliders(area);
    caption(area, "Styled text fields", QRect(360, 10, 200, 18));
    addTextFields(area);
    caption(area, "Histogram slider", QRect(730, 10, 200, 18));
    auto* histogram = new HistogramView(QSize(320, 216), area);
    histogram->move(730, 20);
    caption(area, "Overlays", QRect(1100, 10, 200, 18));
    addOverlayButtons(area, window, arguments);
    return area;
}

} // namespace gallery
