// The in-window dialog: panel placement, the process-wide count that switches the main window's
// top bar, the built-in controls of each style, fades and the Escape and Return keys.
#include "KitTestSupport.h"

#include "kit/QKDialog.h"
#include "kit/QKDialogButton.h"
#include "kit/QKView.h"
#include "kit/services/DocumentControllerServices.h"
#include "kit/services/MainWindowServices.h"
#include "platform/ui/Animation.h"
#include "platform/ui/YFlip.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Stands for the main window controller and records what the dialogs tell it.
class TopBarRecorder : public MainWindowServices, public DocumentControllerServices {
public:
    // Registering in the constructor and clearing in the destructor means dialogs reach this
    // recorder only for the span of each test.
    TopBarRecorder() { DocumentControllerServices::setShared(this); }
    ~TopBarRecorder() override { DocumentControllerServices::setShared(nullptr); }
    // Each value passed to setDisabledInteractions, in order, so tests can check that the top bar
    // is switched off and back on exactly once.
    std::vector<bool> disabledCalls;
    QWidget* window() const override { return nullptr; }
    PaletteServices* drawingToolbar() const override { return nullptr; }
    void setDisabledInteractions(bool disabled) override { disabledCalls.push_back(disabled); }
    void keyDown(QKeyEvent*) override {}
    // Returns itself, so dialogs that look up the current document controller end up calling this
    // recorder's MainWindowServices side.
    MainWindowServices* currentDocumentController() const override
    {
        return const_cast<TopBarRecorder*>(this);
    }
};

// Counts the Cancel-side and OK-side callbacks, whether they come from buttons, keys or the close
// cross.
class ButtonRecorder : public QKDialogDelegate {
public:
    int cancels = 0;
    int oks = 0;
    void destructiveButtonClickInDialog(QKDialog*) override { ++cancels; }
    void okButtonClickInDialog(QKDialog*) override { ++oks; }
};

geo::Rect frameInPanel(QWidget& widget)
{
    return geo::frameOf(widget);
}

} // namespace

TEST(QKDialogPlacement, PanelIsCentredAndRaisedInTallHosts)
{
    struct Case {
        geo::Size host, panel;
        geo::Rect expected;
    };
    // x is (host − panel) / 2: (800 − 350) / 2 = 225. Frames use a bottom-up y axis. When 0.7 ×
    // host height exceeds the panel height, the panel is raised by 40 added to y: (501 − 350) / 2
    // + 40 = 115.5, which rounds to 116.
    const Case cases[] = {
        {{800, 501}, {350, 350}, {225, 116, 350, 350}},  // 0.7 x 501 > 350: 40 above the centre
        {{800, 500}, {350, 350}, {225, 75, 350, 350}},   // 0.7 x 500 is not greater: centred
        {{801, 600}, {500, 245}, {151, 218, 500, 245}},  // 150.5 rounds away from zero
        {{300, 200}, {500, 245}, {-100, -23, 500, 245}}, // -22.5 rounds away from zero too
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QKDialog::centerPanelFrame(c.host, c.panel), c.expected)
            << c.host.width << "x" << c.host.height << " panel " << c.panel.width << "x"
            << c.panel.height;
    }
}

TEST(QKDialogPlacement, PanelSizeByStyle)
{
    const geo::Size nib{420, 260};
    // Styles 0 and 1 keep the layout's size, styles 2 and 3 have fixed sizes, and an explicit size
    // wins for every style.
    EXPECT_EQ(QKDialog::panelSizeForStyle(0, {}, nib), nib);
    EXPECT_EQ(QKDialog::panelSizeForStyle(1, {}, nib), nib);
    EXPECT_EQ(QKDialog::panelSizeForStyle(2, {}, nib), (geo::Size{500, 245}));
    EXPECT_EQ(QKDialog::panelSizeForStyle(3, {}, nib), (geo::Size{350, 200}));
    for (int style = 0; style < 4; ++style)
        EXPECT_EQ(QKDialog::panelSizeForStyle(style, {300, 100}, nib), (geo::Size{300, 100}))
            << style;
}

TEST(QKDialog, TwoDialogsSwitchTheTopBarOffOnceAndOnOnce)
{
    TopBarRecorder mainWindow;
    QWidget host;
    host.resize(900, 700);
    const int before = QKDialog::countOfDialogs();
    auto first = std::make_unique<QKDialog>(1);
    auto second = std::make_unique<QKDialog>(0);
    first->showInView(&host);
    second->showInView(&host);
    // Only the first show switches the bar off, so two dialogs cause a single call.
    EXPECT_EQ(mainWindow.disabledCalls, std::vector<bool>{true});
    EXPECT_EQ(QKDialog::countOfDialogs(), before + 2);

    first->hideDialogWithoutAnimation();
    first->hideDialogWithoutAnimation(); // hidden twice: counted once
    EXPECT_EQ(QKDialog::countOfDialogs(), before + 1);
    EXPECT_EQ(mainWindow.disabledCalls, std::vector<bool>{true});

    second->hideDialogWithoutAnimation();
    EXPECT_EQ(QKDialog::countOfDialogs(), before);
    EXPECT_EQ(mainWindow.disabledCalls, (std::vector<bool>{true, false}));
    // hideView on a dialog that is already hidden neither lowers the count nor calls the recorder.
    // It still takes the view off the host.
    second->hideView();
    second->hideDialogWithoutAnimation();
    EXPECT_EQ(QKDialog::countOfDialogs(), before) << "never below what it was";
    EXPECT_EQ(mainWindow.disabledCalls.size(), 2u);
    EXPECT_EQ(second->view()->parentWidget(), nullptr) << "taken off the host";
}

TEST(QKDialog, HideViewKeepsTheTopBarOffUntilTheDialogReturns)
{
    TopBarRecorder mainWindow;
    QWidget host;
    host.resize(900, 700);
    QKDialog other(1);
    QKDialog dialog(1);
    other.showInView(&host);
    dialog.showInView(&host);
    const int shown = QKDialog::countOfDialogs();
    // hideView uncounts the dialog but does not give the bar back, even when the count drops to
    // zero. The next show from zero switches the bar off again.
    dialog.hideView();
    EXPECT_EQ(QKDialog::countOfDialogs(), shown - 1);
    dialog.showInView(&host);
    EXPECT_EQ(QKDialog::countOfDialogs(), shown);
    EXPECT_EQ(mainWindow.disabledCalls, std::vector<bool>{true}) << "the count never reached 0";

    other.hideDialogWithoutAnimation();
    dialog.hideView(); // count reaches 0 without giving the bar back
    EXPECT_EQ(mainWindow.disabledCalls, std::vector<bool>{true});
    dialog.showInView(&host);
    EXPECT_EQ(mainWindow.disabledCalls, (std::vector<bool>{true, true}));
    dialog.hideDialogWithoutAnimation();
    EXPECT_EQ(mainWindow.disabledCalls, (std::vector<bool>{true, true, false}));
}

TEST(QKDialog, DeletingAShownDialogUncountsIt)
{
    TopBarRecorder mainWindow;
    QWidget host;
    host.resize(600, 400);
    const int before = QKDialog::countOfDialogs();
    auto dialog = std::make_unique<QKDialog>(0);
    dialog->showInView(&host);
    QPointer<QKView> view = dialog->view();
    // Destroying a shown dialog uncounts it, gives the bar back because the count returns to zero,
    // and deletes its view.
    dialog.reset();
    EXPECT_EQ(QKDialog::countOfDialogs(), before);
    EXPECT_EQ(mainWindow.disabledCalls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(view.isNull());
}

TEST(QKDialog, AnimatedHideRemovesAfterTheFadeAndRunsTheHandlerEvenWhenDeleted)
{
    AnimationScale instant(0);
    TopBarRecorder mainWindow;
    QWidget host;
    host.resize(600, 400);
    auto dialog = std::make_unique<QKDialog>(1);
    dialog->showInView(&host);
    EXPECT_DOUBLE_EQ(Animation::opacity(dialog->view()), 1.0);
    int handled = 0;
    // Even with a zero animation scale, the view is detached and the handler run later from the
    // event loop, which QTRY_COMPARE waits for.
    dialog->hideDialogWithEndHandler([&] { ++handled; });
    EXPECT_EQ(dialog->view()->parentWidget(), &host) << "taken away only after the delay";
    QTRY_COMPARE(handled, 1);
    EXPECT_EQ(dialog->view()->parentWidget(), nullptr);
    EXPECT_FALSE(dialog->isShown());

    dialog->showInView(&host);
    dialog->hideDialogWithEndHandler([&] { ++handled; });
    // The pending removal must still run the handler and release the count after the dialog object
    // is gone.
    dialog.reset(); // the owner lets go before the delay has passed
    QTRY_COMPARE(handled, 2);
    // Two show-and-hide rounds, each switching the bar off and then on.
    EXPECT_EQ(mainWindow.disabledCalls, (std::vector<bool>{true, false, true, false}));
}

TEST(QKDialog, StylesLayOutTheirControls)
{
    QWidget host;
    host.resize(800, 600);
    QKDialog plain(0);
    // Style 0 ignores the message text, and its panel takes the default size.
    plain.showInView(&host, "ignored");
    EXPECT_EQ(geo::frameOf(*plain.dialogCenterView()).size, QKDialog::kDefaultPanelSize);
    EXPECT_EQ(frameInPanel(*plain.closeButton()), geo::Rect(13, 221, 13, 15));
    EXPECT_EQ(plain.destrurctiveButton(), nullptr) << "style 0 has no Cancel button";
    EXPECT_EQ(plain.view()->findChild<QLabel*>(), nullptr) << "style 0 ignores the message";
    EXPECT_EQ(plain.view()->backgroundColor(), QColor::fromRgbF(0, 0, 0, 0.5f));
    EXPECT_EQ(plain.dialogCenterView()->type(), 2);

    QKDialog alert(3);
    alert.showInView(&host, "Delete the preset?");
    EXPECT_EQ(alert.dialogCenterView()->type(), 3);
    // A 350×200 alert in an 800×600 host: x = (800 − 350) / 2 = 225. Since 0.7 × 600 = 420 > 200,
    // y = (600 − 200) / 2 + 40 = 240.
    EXPECT_EQ(geo::frameOf(*alert.dialogCenterView()), geo::Rect(225, 240, 350, 200));
    // In bottom-up panel coordinates, Cancel and OK sit side by side at y 55, and the message
    // starts right at their top: 55 + 31 = 86.
    EXPECT_EQ(frameInPanel(*alert.destructiveButton()), geo::Rect(65, 55, 100, 31));
    EXPECT_EQ(frameInPanel(*alert.okButton()), geo::Rect(180, 55, 100, 31));
    EXPECT_EQ(frameInPanel(*alert.messageTextField()), geo::Rect(65, 86, 220, 49));
    EXPECT_EQ(alert.messageTextField()->text(), "Delete the preset?");

    QKDialog done(2);
    done.setDialogSize({600, 300});
    done.showInView(&host, "Sent.");
    const geo::Rect panel = geo::frameOf(*done.dialogCenterView());
    EXPECT_EQ(panel.size, (geo::Size{600, 300}));
    EXPECT_EQ(frameInPanel(*done.closeButton()), geo::Rect(13, 276, 13, 15));
    const geo::Rect ok = frameInPanel(*done.okButton());
    const geo::Rect cancel = frameInPanel(*done.destructiveButton());
    EXPECT_LE(ok.maxX(), 600.0) << "Done stays inside the panel";
    EXPECT_LT(cancel.maxX(), ok.minX());
    EXPECT_EQ(done.okButton()->title(), done.dialogDoneButtonTitle());
    // The message spans the panel width less 65 on each side: 600 − 130 = 470.
    EXPECT_EQ(frameInPanel(*done.messageTextField()), geo::Rect(65, 234, 470, 20));

    // One switch disables OK, Cancel and the close cross together.
    done.setDisableControls(true);
    EXPECT_FALSE(done.okButton()->isEnabled());
    EXPECT_FALSE(done.destructiveButton()->isEnabled());
    EXPECT_FALSE(done.closeButton()->isEnabled());
}

TEST(QKDialog, EscapeCancelsAndReturnConfirms)
{
    QWidget window;
    window.resize(800, 600);
    QKDialog dialog(3);
    ButtonRecorder recorder;
    dialog.setDelegate(&recorder);
    dialog.showInView(&window, "Continue?");
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Escape reaches the Cancel-side callback and Return the OK one, just like the buttons. With
    // the OK click, that makes two OK calls.
    QTest::keyClick(&window, Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(recorder.cancels, 1);
    EXPECT_EQ(recorder.oks, 2);

    QKDialog withCross(2);
    withCross.setDelegate(&recorder);
    withCross.showInView(&window, "Sent.");
    QTest::mouseClick(withCross.closeButton(), Qt::LeftButton);
    EXPECT_EQ(recorder.cancels, 2) << "the close cross cancels too";
    withCross.hideDialogWithoutAnimation();

    // Without a delegate Escape does nothing, and a delegate with default callbacks takes a click
    // without counting it.
    dialog.setDelegate(nullptr);
    QTest::keyClick(&window, Qt::Key_Escape); // no delegate: nothing happens
    EXPECT_EQ(recorder.cancels, 2);
    QKDialogDelegate silent; // answers neither callback
    dialog.setDelegate(&silent);
    QTest::mouseClick(dialog.destructiveButton(), Qt::LeftButton);
    dialog.hideDialogWithoutAnimation();
    QTest::keyClick(&window, Qt::Key_Return); // hidden: the key does nothing
    EXPECT_EQ(recorder.oks, 2);
}

TEST(QKDialog, TheDimmingLayerFollowsItsHost)
{
    QWidget host;
    host.resize(600, 400);
    QKDialog dialog(1);
    dialog.setDialogSize({200, 100});
    dialog.showInView(&host);
    ASSERT_TRUE(kittest::showAndWait(host));
    // After the host grows, the dimming view must fill it, and the panel must be placed again by
    // the same centring rule.
    host.resize(1000, 800);
    EXPECT_EQ(dialog.view()->geometry(), host.rect());
    EXPECT_EQ(geo::frameOf(*dialog.dialogCenterView()),
              QKDialog::centerPanelFrame({1000, 800}, {200, 100}));
}

TEST(QKDialogButton, ImagesFollowTheSizeTypeAndTitlesAreWhite)
{
    QKDialogButton button;
    button.resize(100, 31);
    button.show(); // images follow the size once the button is shown
    EXPECT_EQ(button.image().size(), QSizeF(100, 31));
    // Size type 1 switches both images to 45 points high, whatever the button's 31-point height.
    button.setButtonSizeType(1);
    EXPECT_EQ(button.image().size(), QSizeF(100, 45));
    EXPECT_EQ(button.alternateImage().size(), QSizeF(100, 45));
    // Titles are drawn white, centred horizontally, with a baseline offset of 2.
    button.setTitle("Cancel");
    EXPECT_EQ(button.attributedTitle().color, QColor(Qt::white));
    EXPECT_DOUBLE_EQ(button.attributedTitle().baselineOffset, 2.0);
    EXPECT_EQ(button.attributedTitle().alignment, Qt::AlignHCenter);
}
