#pragma once
// The crop view's cursors: the system's arrow and hands, and nine of our own drawn from skin
// images ("target_cursor", "crop_resize_cursor_l", "_r", "_v", "_h", and the rotation cursors
// "tl", "bl", "tr", "br") with their hot spots. A missing image gives the arrow.
#include <QCursor>
#include <QString>

#include <array>

enum class CursorKind {
    Arrow,
    OpenHand,
    ClosedHand,
    Crosshair, // picking a point of the preview
    CropLeft,  // lt and rb corners
    CropRight, // rt and lb corners
    CropVertical,
    CropHorizontal,
    TLRotate,
    BLRotate,
    TRRotate,
    BRRotate,
};

class ImageViewCursors {
public:
    struct CustomCursor {
        CursorKind kind;
        const char* imageName;
        int hotSpot; // the same on both axes, in points from the top left
    };
    static const std::array<CustomCursor, 9>& customCursors();

    // Makes the nine custom cursors.
    ImageViewCursors();

    QCursor cursor(CursorKind kind) const;

private:
    std::array<QCursor, 9> custom_;
};
