#pragma once
// The content of the main window's share popover: one round button per destination in a row,
// Facebook, Twitter, Tumblr, Flickr, Mail and Print. A destination is a sharing type (1-5) or
// kPrint; a click reports it through destinationClicked. The owner enables the buttons.
#include <QPointer>
#include <QWidget>

#include <map>
#include <vector>

class TLButton;

class SharePopoverView : public QWidget {
    Q_OBJECT
public:
    // The destination of the Print button, after the sharing types.
    static constexpr int kPrint = 6;

    explicit SharePopoverView(QWidget* parent = nullptr);

    // The destinations in the order of their buttons.
    static const std::vector<int>& destinations();
    // The button of a destination; nullptr for another value.
    TLButton* button(int destination) const;

signals:
    void destinationClicked(int destination);

private:
    void addButton(int destination, double x);

    std::map<int, QPointer<TLButton>> buttons_;
};
