#pragma once
// A plain framed window for the kit's auxiliary windows: dark background with a 20-point content
// border along the bottom, and the click monitor that ends text editing when the user clicks
// elsewhere in it.
#include <QWidget>

class TextEditingClickMonitor;

class QKWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr double kBottomContentBorder = 20.0;

    explicit QKWindow(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextEditingClickMonitor* clickMonitor_ = nullptr;
};
