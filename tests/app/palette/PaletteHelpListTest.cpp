// The quick-help list against the palette as it is laid out: in an overlay of the design size,
// with the palette column at its right edge, each tab's pointer lines end on the controls their
// bubbles explain, the bubbles sit beside the column without covering each other, and the
// canvas's fixed erase hint points at the erase method buttons.
#include "PaletteFixture.h"

#include "app/painter/PainterLayout.h"
#include "export/HelpEntry.h"
#include "export/HelpViewController.h"
#include "kit/ServiceUtils.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/YFlip.h"

#include <QStackedWidget>

#include <map>

namespace {

using PaletteHelpList = PaletteFixture;

const geo::Size kDesign = HelpViewController::kDesignSize;

// The tip of a pointer line: the middle of its right end.
geo::Point tipOf(const geo::Rect& line)
{
    return {line.maxX(), line.midY()};
}

std::string describe(const geo::Rect& r)
{
    return "{{" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + "}, {" +
           std::to_string(r.width()) + ", " + std::to_string(r.height()) + "}}";
}

class LaidOutPalette {
public:
    explicit LaidOutPalette(PaletteFixture& fixture) : fixture_(fixture)
    {
        fixture_.palette->view()->resize(int(column().width()), int(column().height()));
        QCoreApplication::processEvents();
    }

    static geo::Rect column() { return PainterLayout::paletteColumnFrame(kDesign); }

    void showTab(int tab)
    {
        fixture_.control<QStackedWidget>("tabModesView")->setCurrentIndex(tab);
        QCoreApplication::processEvents();
    }

    // A control's frame, y-up in the design overlay.
    geo::Rect frameOf(const QString& name) const
    {
        const QWidget* view = fixture_.palette->view();
        const auto* control = fixture_.control<QWidget>(name);
        if (!control)
            return {};
        const QRectF inColumn(control->mapTo(view, QPoint(0, 0)), control->size());
        return geo::YFlip(column().height())
            .fromQt(inColumn)
            .offsetBy(column().minX(), column().minY());
    }

private:
    PaletteFixture& fixture_;
};

TEST_F(PaletteHelpList, PointersEndOnTheirControlsAndBubblesSitBesideTheColumn)
{
    // The control each bubble explains, by its text.
    const std::map<QString, QString> targets = {
        {"HelpTextMarkingTools", "drawMaskButton"},
        {"HelpTextBrushSize", "brushSizeSlider"},
        {"HelpTextEraseMethods", "eraseMethod1Button"},
        {"HelpTextErasePrecision", "normalErasePrecision"},
        {"HelpTextExtraPhotos", "addImageButton"},
        {"HelpTextAdjustSliders", "slidersBox"},
        {"HelpTextAdjustReset", "resetButton"},
        {"HelpTextRetouchArea", "drawMaskRetouchButton"},
        {"HelpTextRetouchSliders", "backgroundSlidersBox"},
        {"HelpTextRetouchApply", "applyRetouchButton"},
    };
    LaidOutPalette laidOut(*this);
    const geo::Rect column = LaidOutPalette::column();
    const QByteArray list = Bundle::dataForResource("HelpList", "json");
    for (int tab = 0; tab < 3; ++tab) {
        laidOut.showTab(tab);
        std::vector<geo::Rect> bubbles;
        for (const QVariant& element : ServiceUtils::helpArrayAt(list, unsigned(tab))) {
            const HelpEntry entry = HelpEntry::fromVariant(element);
            const std::string where =
                "tab " + std::to_string(tab) + ", " + entry.helpText.toStdString();
            ASSERT_EQ(targets.count(entry.helpText), 1u) << where << ": no control named for it";
            const geo::Rect control = laidOut.frameOf(targets.at(entry.helpText));
            const geo::Point tip = tipOf(entry.lineViewFrame);
            EXPECT_TRUE(tip.x > column.minX() && tip.x < control.maxX())
                << where << ": tip x " << tip.x << ", control " << describe(control);
            EXPECT_TRUE(tip.y > control.minY() && tip.y < control.maxY())
                << where << ": tip y " << tip.y << ", control " << describe(control);
            const geo::Rect& bubble = entry.backgroundViewFrame;
            EXPECT_LE(bubble.maxX(), column.minX()) << where << ": the bubble covers the column";
            EXPECT_NEAR(entry.lineViewFrame.minX(), bubble.maxX(), 1.0)
                << where << ": the line leaves the bubble";
            EXPECT_TRUE(tip.y > bubble.minY() && tip.y < bubble.maxY())
                << where << ": the line beside the bubble";
            for (const geo::Rect& other : bubbles)
                EXPECT_FALSE(bubble.intersects(other)) << where << ": bubbles overlap";
            bubbles.push_back(bubble);
        }
    }
}

TEST_F(PaletteHelpList, TheCanvasEraseHintPointsAtTheEraseMethods)
{
    LaidOutPalette laidOut(*this);
    const geo::Rect methods = laidOut.frameOf("eraseMethod1Button");
    // The canvas's hint after the first erase: its pointer line, which never changes, for German
    // and for every other language.
    const struct {
        const char* language;
        geo::Rect line;
        bool onTheButton;
    } hints[] = {
        {"en", {968, 420, 74, 6}, true},
        {"de", {948, 420, 74, 6}, false}, // its wider bubble stops the line at the column's margin
    };
    for (const auto& hint : hints) {
        const geo::Point tip = tipOf(hint.line);
        EXPECT_TRUE(tip.y > methods.minY() && tip.y < methods.maxY())
            << hint.language << ": tip y " << tip.y << ", buttons " << describe(methods);
        EXPECT_GT(tip.x, LaidOutPalette::column().minX()) << hint.language;
        if (hint.onTheButton) {
            EXPECT_TRUE(methods.contains(tip))
                << hint.language << ": buttons " << describe(methods);
        }
    }
}

} // namespace
