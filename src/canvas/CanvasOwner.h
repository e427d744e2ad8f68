#pragma once
// The services the canvas calls on its owner, the main window controller: progress panes, the
// continue block, the current image, mask undo records, and the tool palette. The main window
// implements it; tests use a fake.
#include <QVariantList>

#include <functional>

class CanvasPalette;
class Picture;
class QObject;
namespace ci {
class Image;
}

class CanvasOwner {
public:
    virtual ~CanvasOwner() = default;

    // The owner as the target of the mask undo steps it replays (steps die with it).
    virtual QObject* ownerObject() = 0;

    // True while the erase progress dialog is open; the canvas starts no second erase then.
    virtual bool progressIsActive() const = 0;
    // Opens the erase progress dialog and disables the canvas; its Cancel sets the canvas's
    // cancel flag to 1.
    virtual void startProgress() = 0;
    // Closes the erase progress dialog as finished (harmless when none is open).
    virtual void stopProgress() = 0;
    // Percent of the running erase (0 to 100), on the main thread.
    virtual void updateProgress(double percent) = 0;

    // Covers the window with the small spinner while a full-size picture is computed.
    virtual void startSmallProgress() = 0;
    virtual void stopSmallProgress() = 0;
    // Keeps a block to run once when the canvas posts
    // "CIZuradEriraImageDidFinishGeneratingInBackgroundNotification"; an empty block clears it.
    virtual void setContinueAfterApplyingBlock(std::function<void()> block) = 0;

    // Starts an erase with the method (0-2) and the owner's extra source photos.
    virtual void applyEraseDrawingToolbarController(CanvasPalette* palette, int method) = 0;
    // Makes the picture the document's current image as one undo step, then shows it; the owner
    // hands every new current image back to the canvas's applyNewImage.
    virtual void _setImage(const Picture& image, bool animated) = 0;
    // Hands a mask (null: no marks) back to the canvas; the target of mask undo steps.
    virtual void applyMask(const ci::Image& mask) = 0;

    // The tool palette; nullptr before the painter tool was first entered.
    virtual CanvasPalette* drawingToolbar() const = 0;
    // Shows (or closes) the quick-help overlay with these help dictionaries.
    virtual void fastHelpClick(const QVariantList& helps) = 0;
    // Enables the hand button unless both canvas scrollers are hidden; answers whether it is.
    virtual bool validateMoveButton() = 0;
};
