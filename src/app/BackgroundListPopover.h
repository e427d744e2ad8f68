#pragma once
// The list of window backgrounds that a right click on the crop view opens: a TLPopoverView over
// the content view with its list at the click, one row per background, the stored one checked. A
// choice goes to the owner, which stores and applies it; every way out of the list (a choice, a
// click beside it, "kWindowDidResize") removes it. At most one list is open.
//
// Placement is y-up in the content view: the list hangs below the click when its whole height fits
// under it and rises above it otherwise, and it opens to the left of the click when it would cross
// the right edge.
//
// Main thread only.
#include "kit/TLPopoverView.h"
#include "kit/TLPopoverViewDataSource.h"
#include "kit/TLPopoverViewDelegate.h"
#include "platform/ui/Geometry.h"

#include <QPointer>
#include <QStringList>

#include <functional>

class UserDefaults;

class BackgroundListPopover final : public TLPopoverViewDataSource, public TLPopoverViewDelegate {
public:
    // Row height, list width and the tallest list, in points; the font's size.
    static constexpr int kRowHeight = 20;
    static constexpr int kListWidth = 120;
    static constexpr int kMaxPopoverHeight = 800;
    static constexpr double kFontPointSize = 13.0;

    // The stored choice is read under selectionKey; choose runs with the row the user chose.
    BackgroundListPopover(const UserDefaults& defaults, QString selectionKey,
                          std::function<void(int)> choose);
    ~BackgroundListPopover() override;
    BackgroundListPopover(const BackgroundListPopover&) = delete;
    BackgroundListPopover& operator=(const BackgroundListPopover&) = delete;

    // The list's bottom-left corner for a click at point, in content (both y-up, same space).
    static geo::Point listOrigin(geo::Point point, int rowCount, const geo::Rect& content);

    void setTitles(const QStringList& titles) { titles_ = titles; }
    // Opens the list at point (y-up in content); an open list is replaced.
    void showFromPoint(QWidget& content, geo::Point point);
    // Removes the open list; nothing when none is open.
    void release();
    TLPopoverView* popoverView() const { return popover_; }
    bool isOpen() const { return popover_ != nullptr; }

    int tlPopoverViewTableCellHeight() override { return kRowHeight; }
    int tlPopoverViewTableViewWidth() override { return kListWidth; }
    QStringList tlPopoverViewTableViewCellsArray() override { return titles_; }
    // The stored background when one is stored, else the first row.
    int tlPopoverViewSelectedCellIndex() override;
    int tlPopoverViewMaxPopoverHeight() override { return kMaxPopoverHeight; }
    QFont tlPopoverViewFont() override;
    void tlPopoverViewDidSelectCellAtIndex(TLPopoverView* popover, int index) override;
    void tlPopoverViewWantsRelease(TLPopoverView* popover, bool release) override;
    bool tlPopoverViewHasBottomSeparatorAtIndex(TLPopoverView* popover, int index) override;

private:
    const UserDefaults& defaults_;
    QString selectionKey_;
    std::function<void(int)> choose_;
    QStringList titles_;
    QPointer<TLPopoverView> popover_;
};
