#pragma once
// The tools the main window switches between once a photo is open: the painting canvas with its
// palette (tool 5) and the crop view's tools (1 and 2). The painter code implements it and
// installs it on the main window controller; until then only tool 0, no photo, exists.
class CanvasPalette;
class CIZuradEriraView;
class QWidget;

class PainterToolsService {
public:
    virtual ~PainterToolsService() = default;

    // Leaves the tool the window is in, handing the picture over to the view of the next one.
    virtual void leaveTool(int tool) = 0;
    // Enters the tool; false when it cannot be entered yet (it waits for the canvas), and the
    // window then stays without a tool.
    virtual bool enterTool(int tool) = 0;
    // Takes the canvas and the palette of the current photo away; the next entry to the painter
    // makes them anew for the photo installed meanwhile.
    virtual void dropPainter() = 0;
    // Places the scrollers, their corner and the palette for the content view's size.
    virtual void layoutPainter() = 0;

    // The palette, its view and the canvas of the current photo; nullptr before the painter was
    // entered.
    virtual CanvasPalette* drawingToolbar() const = 0;
    virtual QWidget* paletteView() const = 0;
    virtual CIZuradEriraView* painterView() const = 0;
    // Both canvas scrollers are hidden: the whole picture is in view, so the hand has no use.
    virtual bool areScrollersHidden() const = 0;
};
