#pragma once
// The drop-down list a sharing panel opens under one of its buttons (the Tumblr panel's blogs, the
// Flickr panel's visibilities): a TLPopoverView over the window's content, its rows the titles
// given, its choice kept in the settings under a key of its own, so it lasts across panels and
// launches (or as long as the owner keeps the key). Choosing a row stores its index and shows
// its title on the button; every way out of the list removes it and tells the owner (onClosed).
// The button's click toggles the list.
//
//   blogList_.setButton(blogComboBox_);
//   blogList_.setTitles(titles);
//   connect(blogComboBox_, &TLButton::clicked, this, [this] { blogList_.toggle(); });
//
// Main thread only.
#include "kit/TLButton.h"
#include "kit/TLPopoverView.h"
#include "kit/TLPopoverViewDataSource.h"
#include "kit/TLPopoverViewDelegate.h"

#include <QPointer>
#include <QStringList>

#include <functional>

class UserDefaults;

class ButtonListPopover final : public TLPopoverViewDataSource, public TLPopoverViewDelegate {
public:
    ButtonListPopover(UserDefaults& defaults, QString selectionKey, int rowHeight);
    ~ButtonListPopover() override;
    ButtonListPopover(const ButtonListPopover&) = delete;
    ButtonListPopover& operator=(const ButtonListPopover&) = delete;

    void setButton(TLButton* button) { button_ = button; }
    // Runs when the list has gone on the user's way out of it (a choice, a click beside it).
    void setOnClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }
    const QStringList& titles() const { return titles_; }
    void setTitles(const QStringList& titles) { titles_ = titles; }

    // The stored choice; 0 when none is stored. It may lie past the titles (a list that shrank).
    int selectedIndex() const;
    // Shows the chosen row's title on the button; no title when the choice lies past the list.
    void showSelectedTitle();

    bool isActive() const { return active_; }
    TLPopoverView* popoverView() const { return popover_; }
    // Opens the list, or closes it when open.
    void toggle();
    void close();

    int tlPopoverViewTableCellHeight() override { return rowHeight_; }
    int tlPopoverViewTableViewWidth() override;
    QStringList tlPopoverViewTableViewCellsArray() override { return titles_; }
    int tlPopoverViewSelectedCellIndex() override;
    int tlPopoverViewMaxPopoverHeight() override;
    QFont tlPopoverViewFont() override;
    void tlPopoverViewDidSelectCellAtIndex(TLPopoverView* popover, int index) override;
    void tlPopoverViewWantsRelease(TLPopoverView* popover, bool release) override;
    bool tlPopoverViewHasBottomSeparatorAtIndex(TLPopoverView* popover, int index) override;

private:
    void open();

    UserDefaults& defaults_;
    QString selectionKey_;
    int rowHeight_;
    QPointer<TLButton> button_;
    QStringList titles_;
    QPointer<TLPopoverView> popover_;
    bool active_ = false;
    std::function<void()> onClosed_;
};
