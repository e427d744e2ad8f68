#pragma once
// The main window's painter and the hand-over between it and the crop view. The painting canvas
// and the crop view lie on top of each other in the content view; the tool decides which is live:
//  - leaving the painter shows its last full-size picture in the crop view and hides the canvas;
//  - leaving the crop view (always for tool 1, with a pending rotation for tool 2) makes its
//    picture the current image without an undo step of its own, and fits the canvas;
//  - entering a crop tool waits for the canvas's full-size picture when it is still baking
//    (a continuation repeats the switch once the canvas posts that it is ready).
//
// The painter is set up once per photo on its first entry: the palette column (263 points at
// the right; the palette's view fills it once a palette maker is installed), the canvas at the
// content view's size with the undo manager, the controller as owner, drops and the compare
// picture, the scrollers and their corner square (made once for the window), the palette's brush
// sent to the canvas, then a fit. Every entry re-activates the palette's clone stamp when it was
// the chosen tool; leaving the painter tells the palette the crop view.
#include "app/painter/PaletteParts.h"
#include "app/services/PainterToolsService.h"
#include "platform/image/Picture.h"

#include <QObject>
#include <QPointer>

#include <functional>

class CIZuradEriraView;
class QKView;
class SkinImageView;
class TLScroller;
class VanteloViewController;

class PainterTools : public QObject, public PainterToolsService {
    Q_OBJECT
public:
    // Makes the palette of a new photo; its view is placed into the palette column.
    using PaletteMaker = std::function<PaletteParts()>;

    explicit PainterTools(VanteloViewController& controller);
    ~PainterTools() override;

    void leaveTool(int tool) override;
    bool enterTool(int tool) override;
    void dropPainter() override;
    void layoutPainter() override;
    CanvasPalette* drawingToolbar() const override { return palette_.palette.get(); }
    QWidget* paletteView() const override { return paletteColumn(); }
    CIZuradEriraView* painterView() const override;
    bool areScrollersHidden() const override;

    void setPaletteMaker(PaletteMaker maker) { paletteMaker_ = std::move(maker); }
    // The column the palette fills; nullptr before the painter was entered for the photo.
    QWidget* paletteColumn() const;
    TLScroller* horizontalScroller() const;
    TLScroller* verticalScroller() const;
    QWidget* scrollerSquare() const;
    // The current image when the canvas was made.
    const Picture& painterBackImage() const { return painterBackImage_; }
    bool isEnteringPainter() const { return isEnteringPainter_; }

private:
    void leavePainter();
    void leaveCropView(bool takeOverPicture);
    // The crop view's picture becomes the current image, without an undo step of its own.
    void takeOverCropViewPicture();
    void fitCanvas();
    void enterPainter();
    bool enterCropTool();
    bool enterCropView();
    // The canvas's full-size picture (the current image without a canvas); null while it bakes.
    Picture fullSizePicture() const;
    void makePaletteColumn();
    void _beginEnterPainter();
    void _finalizeEnterPainter();
    void makeCanvas();
    void makeScrollers();
    void placeFixedParts();

    VanteloViewController& controller_;
    PaletteMaker paletteMaker_;
    PaletteParts palette_;
    QPointer<QKView> paletteColumn_;
    QPointer<CIZuradEriraView> painterView_;
    QPointer<TLScroller> hScroller_;
    QPointer<TLScroller> vScroller_;
    QPointer<SkinImageView> scrollerSquare_;
    Picture painterBackImage_;
    bool isEnteringPainter_ = false;
};
