#pragma once
// The strip at the top of a TLWindow that holds its title bar view. Dragging it moves the window:
// the window manager moves it where it can, otherwise the window follows the pointer.
#include <QPointF>
#include <QWidget>

class OWTitlebarContainer : public QWidget {
    Q_OBJECT
public:
    explicit OWTitlebarContainer(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool dragging_ = false;
    bool movingItself_ = false;
    QPointF lastGlobalPosition_;
};
