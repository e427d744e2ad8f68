// The accessible description of the kit's button: its name, its own enabled flag and on state,
// and the press action.
#include "kit/TLButtonAccessible.h"
#include "kit/TLButton.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Asks Qt's accessibility layer for the button's interface; the result may be null, which the
// callers check before use.
QAccessibleInterface* accessibleOf(TLButton& button)
{
    return QAccessible::queryAccessibleInterface(&button);
}

} // namespace

TEST(TLButtonAccessible, NamedByAccessibleNameThenTitleThenTooltip)
{
    struct Case {
        const char* accessibleName;
        const char* title;
        const char* tooltip;
        const char* spoken;
    };
    // Precedence traced per row: the accessible name wins, then the title, then the tooltip, and
    // with all three empty the name is empty.
    const Case cases[] = {
        {"Erase the marked objects", "Erase", "tip", "Erase the marked objects"},
        {"", "Erase", "tip", "Erase"},
        {"", "", "Show the mask", "Show the mask"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        TLButton button;
        button.setAccessibleName(c.accessibleName);
        button.setTitle(c.title);
        button.setToolTip(c.tooltip);
        // initialize() is called after the properties are set and before the accessible interface
        // is queried.
        button.initialize();
        QAccessibleInterface* accessible = accessibleOf(button);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        EXPECT_EQ(accessible->text(QAccessible::Name), c.spoken) << c.title << "/" << c.tooltip;
    }
}

TEST(TLButtonAccessible, ReportsTheButtonsOwnEnabledFlagAndState)
{
    // Runs once without and once with a disabled picture, since the two take different paths when
    // disabling.
    for (const bool disabledPicture : {false, true}) {
        TLButton button;
        button.resize(80, 24);
        if (disabledPicture)
            button.setDisabledImageName("erase_button_disabled");
        button.initialize();
        QSignalSpy clicks(&button, &TLButton::clicked);
        QAccessibleInterface* accessible = accessibleOf(button);
        QAccessibleActionInterface* actions = accessible->actionInterface();
        ASSERT_NE(actions, nullptr);

        button.setState(1);
        EXPECT_TRUE(accessible->state().checked);
        button.setEnabled(false);
        // Without a disabled picture Qt's own flag turns off; with one it stays on, yet both cases
        // must report disabled, so the accessible state follows the button's own flag.
        EXPECT_EQ(button.QWidget::isEnabled(), disabledPicture)
            << "Qt's own flag stays on with a picture";
        EXPECT_TRUE(accessible->state().disabled) << disabledPicture;
        // The press action goes through the button's enabled check, so no click is emitted while
        // disabled.
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(clicks.count(), 0) << "a disabled button is not pressed";

        button.setEnabled(true);
        EXPECT_FALSE(accessible->state().disabled);
        actions->doAction(QAccessibleActionInterface::pressAction());
        // After re-enabling, one press gives exactly one click.
        EXPECT_EQ(clicks.count(), 1);
    }
}
