// Stacking numbers of nested views, depth first with parents before children, and the keyboard
// character of a key independent of Shift.
#include "platform/ui/ViewAdditional.h"
#include "platform/ui/EventKeyEquivalent.h"

#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Reads the number the helpers store as a widget property; a widget that was never numbered reads
// 0, because an invalid QVariant converts to 0.
double zOf(const QWidget& w)
{
    return w.property(ViewAdditional::kZPositionProperty).toDouble();
}

TEST(ViewAdditionalTest, NumbersTheHierarchyDepthFirst)
{
    // root lives on the stack and owns the children made with new, so they are deleted along with
    // it.
    QWidget root;
    auto* first = new QWidget(&root);
    auto* firstChild = new QWidget(first);
    auto* firstGrandchild = new QWidget(firstChild);
    auto* second = new QWidget(&root);
    // Numbering starts at 1 at the root and goes down each branch before the next sibling: root 1,
    // first 2, firstChild 3, firstGrandchild 4, second 5.
    ViewAdditional::fixSublayersPositions(root);
    EXPECT_EQ(zOf(root), 1.0);
    EXPECT_EQ(zOf(*first), 2.0);
    EXPECT_EQ(zOf(*firstChild), 3.0);
    EXPECT_EQ(zOf(*firstGrandchild), 4.0);
    EXPECT_EQ(zOf(*second), 5.0);
    EXPECT_EQ(root.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).last(), second)
        << "the higher number lies above";
}

TEST(ViewAdditionalTest, ReturnsTheNextFreeNumber)
{
    QWidget a, b;
    new QWidget(&a);
    // Starting from 10: a gets 11, its child 12, b 13, and the next free number is 14.
    EXPECT_EQ(ViewAdditional::fixZPositionsForViews({&a, &b}, 10), 14u);
    EXPECT_EQ(zOf(a), 11.0);
    EXPECT_EQ(zOf(b), 13.0);
    // Even with no views, the start number counts as taken, so 3 gives 4.
    EXPECT_EQ(ViewAdditional::fixZPositionsForViews({}, 3), 4u);
}

TEST(EventKeyEquivalentTest, CharacterWithoutModifiers)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        QString expected;
    };
    const std::vector<Case> cases{
        {Qt::Key_Z, Qt::NoModifier, "z", "z"},
        {Qt::Key_Z, Qt::ShiftModifier, "Z", "z"},      // unshifted even with Shift
        {Qt::Key_Y, Qt::ControlModifier, "\x19", "y"}, // Control gives a control character
        {Qt::Key_Space, Qt::NoModifier, " ", " "},
        {Qt::Key_3, Qt::NoModifier, "3", "3"},
        {Qt::Key_BracketLeft, Qt::NoModifier, "[", "["},
        {Qt::Key_Left, Qt::NoModifier, "", ""},
        {Qt::Key_Exclam, Qt::ShiftModifier, "!", ""}, // the shifted character is not the key's
    };
    for (const auto& c : cases) {
        // The event carries the text a real key press would have; the expected character follows
        // the key code, as the Shift and Control cases show.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(EventKeyEquivalent::keyEquivalent(event), c.expected) << c.key;
    }
}

} // namespace
