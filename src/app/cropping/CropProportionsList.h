#pragma once
// The proportion list the main window opens from the crop strip's proportion button: a list
// popover of the nine proportions over the window's content, which the same button closes
// again. It feeds the popover (rows of 20 points in a 120-point list, at most 800 high, the
// stored choice checked only while a proportion is locked) and reports a choice to its owner.
// The list opens below the button, or above it where the window's bottom edge leaves no room.
#include "kit/TLPopoverViewDataSource.h"
#include "kit/TLPopoverViewDelegate.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class TLPopoverView;

class CropProportionsList : public TLPopoverViewDataSource, public TLPopoverViewDelegate {
public:
    static constexpr int kMaxPopoverHeight = 800;
    static constexpr int kCellHeight = 20;
    static constexpr int kTableViewWidth = 120;
    // How far below the button's bottom edge the list's bottom goes.
    static constexpr double kDropBelowButton = 183.0;

    // selectedIndex: the row to check; chosen: a row was picked.
    CropProportionsList(std::function<int()> selectedIndex, std::function<void(int)> chosen);
    ~CropProportionsList() override;

    // Opens the list over content for button (a descendant of content), or closes the open one.
    void toggle(QWidget* content, QWidget* button);
    void close();
    bool isActive() const { return popover_ != nullptr; }
    TLPopoverView* popoverView() const;

    int tlPopoverViewTableCellHeight() override { return kCellHeight; }
    int tlPopoverViewTableViewWidth() override { return kTableViewWidth; }
    QStringList tlPopoverViewTableViewCellsArray() override;
    int tlPopoverViewSelectedCellIndex() override;
    int tlPopoverViewMaxPopoverHeight() override { return kMaxPopoverHeight; }
    QFont tlPopoverViewFont() override;
    void tlPopoverViewDidSelectCellAtIndex(TLPopoverView* popover, int index) override;
    void tlPopoverViewWantsRelease(TLPopoverView* popover, bool release) override;
    bool tlPopoverViewHasBottomSeparatorAtIndex(TLPopoverView* popover, int index) override;

private:
    std::function<int()> selectedIndex_;
    std::function<void(int)> chosen_;
    QPointer<QWidget> popover_;
};
