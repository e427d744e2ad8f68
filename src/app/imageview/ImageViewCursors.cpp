// Cursors of the crop view, made once per view from the skin's vector art.
#include "app/imageview/ImageViewCursors.h"

#include "kit/SkinCursor.h"

namespace {

// The order matters. The constructor fills custom_[i] from entry i, and cursor() finds a kind here
// to return custom_[i]. Both arrays hold nine entries.
constexpr std::array<ImageViewCursors::CustomCursor, 9> kCustomCursors = {{
    {CursorKind::Crosshair, "target_cursor", 19},
    {CursorKind::CropLeft, "crop_resize_cursor_l", 8},
    {CursorKind::CropRight, "crop_resize_cursor_r", 8},
    {CursorKind::CropVertical, "crop_resize_cursor_v", 12},
    {CursorKind::CropHorizontal, "crop_resize_cursor_h", 12},
    {CursorKind::TLRotate, "tl", 7},
    {CursorKind::BLRotate, "bl", 7},
    {CursorKind::TRRotate, "tr", 7},
    {CursorKind::BRRotate, "br", 7},
}};

QCursor cursorFromSkin(const ImageViewCursors::CustomCursor& custom)
{
    // The hot spot is used on both axes. The arrow is the fallback handed to the skin lookup.
    return SkinCursor::named(QString::fromLatin1(custom.imageName), QCursor(Qt::ArrowCursor),
                             QPointF(custom.hotSpot, custom.hotSpot));
}

} // namespace

const std::array<ImageViewCursors::CustomCursor, 9>& ImageViewCursors::customCursors()
{
    return kCustomCursors;
}

ImageViewCursors::ImageViewCursors()
{
    // Every custom cursor is built here once per instance, so cursor() only copies an existing
    // one.
    for (std::size_t i = 0; i < kCustomCursors.size(); ++i)
        custom_[i] = cursorFromSkin(kCustomCursors[i]);
}

QCursor ImageViewCursors::cursor(CursorKind kind) const
{
    // The arrow and the two hands are system shapes that are not in the table, so they are
    // answered first.
    switch (kind) {
    case CursorKind::Arrow:
        return QCursor(Qt::ArrowCursor);
    case CursorKind::OpenHand:
        return QCursor(Qt::OpenHandCursor);
    case CursorKind::ClosedHand:
        return QCursor(Qt::ClosedHandCursor);
    default:
        break;
    }
    for (std::size_t i = 0; i < kCustomCursors.size(); ++i) {
        if (kCustomCursors[i].kind == kind)
            return custom_[i];
    }
    // Any kind that is neither a system shape nor in the table gets the arrow.
    return QCursor(Qt::ArrowCursor);
}
