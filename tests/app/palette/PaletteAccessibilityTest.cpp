// What screen readers hear of the palette: every control is named, names do not repeat within a
// tab, the palette's Erase is told apart from the top bar's Erase mode button, and a disabled
// Erase is reported disabled although it stays enabled for Qt to draw its own disabled picture.
#include "PaletteFixture.h"

#include "kit/QKTextView.h"
#include "kit/TLSliderValueField.h"

#include <QAccessible>
#include <QStackedWidget>

namespace {

QString spokenName(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

QList<QWidget*> controlsOf(QWidget* root)
{
    QList<QWidget*> controls;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (qobject_cast<TLButton*>(widget) || qobject_cast<TLSlider*>(widget) ||
            qobject_cast<QKTextView*>(widget))
            controls << widget;
    }
    return controls;
}

} // namespace

using PaletteAccessibility = PaletteFixture;

TEST_F(PaletteAccessibility, EveryControlHasItsOwnName)
{
    const auto* tabs = control<QStackedWidget>("tabModesView");
    ASSERT_NE(tabs, nullptr);
    int named = 0;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        QStringList names;
        for (QWidget* widget : controlsOf(tabs->widget(tab))) {
            const QString name = spokenName(widget);
            EXPECT_FALSE(name.isEmpty()) << widget->objectName().toStdString();
            EXPECT_FALSE(names.contains(name)) << name.toStdString() << " repeats on tab " << tab;
            names << name;
            ++named;
        }
    }
    EXPECT_GT(named, 50);
    EXPECT_FALSE(spokenName(button("helpButton")).isEmpty());
    EXPECT_NE(spokenName(button("eraseButton")), "Erase") << "apart from the top bar's Erase";
    EXPECT_EQ(spokenName(slider("exposureSlider")), "Exposure");
    EXPECT_EQ(spokenName(slider("exposureBackgroundSlider")), "Exposure of the painted area");
    EXPECT_EQ(spokenName(slider("exposureSlider")->valueLabel()->valueTextField()),
              "Exposure, typed value");
}

TEST_F(PaletteAccessibility, TheEraseButtonReportsItsOwnState)
{
    TLButton* erase = button("eraseButton");
    palette->unselectEraseButtons(false);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(erase);
    ASSERT_NE(accessible, nullptr);
    EXPECT_TRUE(erase->QWidget::isEnabled()) << "drawn by its disabled picture";
    EXPECT_TRUE(accessible->state().disabled);
    EXPECT_TRUE(accessible->state().checked);
    palette->unselectEraseButtons(true);
    EXPECT_FALSE(accessible->state().disabled);
    EXPECT_FALSE(accessible->state().checked);
}
