#pragma once
// Resize handles for a window without a frame: thin invisible strips along the edges and squares
// at the corners, above the window's content, that hand the resize to the window manager (or, where
// it cannot take it, resize the window themselves). They hide while the window is maximised or
// full screen, and while its owner makes it not resizable.
#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;

class WindowResizeGrips : public QObject {
    Q_OBJECT
public:
    // Thickness of the edge strips and side of the corner squares, in points.
    static constexpr int kEdgeThickness = 4;
    static constexpr int kCornerSize = 6;

    explicit WindowResizeGrips(QWidget* window);

    // Places the grips along the window's current edges and raises them over its content.
    void layOut();
    // Whether the user may resize the window by its edges (true at first).
    bool isResizable() const { return resizable_; }
    void setResizable(bool resizable);
    const std::vector<QWidget*>& grips() const { return grips_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    std::vector<QWidget*> grips_; // children of the window
    bool resizable_ = true;
};
