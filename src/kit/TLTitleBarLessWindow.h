#pragma once
// A transparent window without a frame, for panels that draw their whole shape themselves (they
// still take the keyboard).
#include <QWidget>

class TLTitleBarLessWindow : public QWidget {
    Q_OBJECT
public:
    explicit TLTitleBarLessWindow(QWidget* parent = nullptr);

    static bool canBecomeKeyWindow() { return true; }
};
