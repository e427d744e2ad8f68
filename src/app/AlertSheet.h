#pragma once
// A question as a warning message box on a window: modal for the window (for the application
// when there is none), deleted once it closes. The first button is the default one, the one with
// the reject role answers Escape. The answer (the role of the clicked button) arrives on the next
// turn of the event loop, once the box has gone, so that what it starts (a panel, another sheet,
// closing the window) never runs under the box.
#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace AlertSheet {

struct Button {
    QString title;
    QMessageBox::ButtonRole role;
};

// Shows the question; returns the box, named objectName.
QMessageBox* ask(QWidget* window, const QString& objectName, const QString& message,
                 const QString& informative, const QList<Button>& buttons,
                 std::function<void(QMessageBox::ButtonRole)> answered);

} // namespace AlertSheet
