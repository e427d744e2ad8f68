#pragma once
// A small control that shows one twelve-spoke cell (the main window's busy indicators). Its owner
// advances the cell's phase from a timer and calls update(); advance() does both steps at once.
#include "kit/KZIndeterminateProgressIndicatorCell.h"

#include <QWidget>

class IndeterminateProgressControl : public QWidget {
    Q_OBJECT
public:
    explicit IndeterminateProgressControl(QWidget* parent = nullptr);

    KZIndeterminateProgressIndicatorCell& cell() { return cell_; }
    const KZIndeterminateProgressIndicatorCell& cell() const { return cell_; }

    // Moves the phase on by one spoke, (value + 1/12) modulo 1, and redraws.
    void advance();

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KZIndeterminateProgressIndicatorCell cell_;
};
