// Questions on a window (see the header).
#include "app/AlertSheet.h"

#include "platform/foundation/Dispatch.h"

#include <QPushButton>

namespace AlertSheet {

// The box is returned at once and later deletes itself when it closes, so the pointer must not be
// used once the answer has come.
QMessageBox* ask(QWidget* window, const QString& objectName, const QString& message,
                 const QString& informative, const QList<Button>& buttons,
                 std::function<void(QMessageBox::ButtonRole)> answered)
{
    auto* box =
        new QMessageBox(QMessageBox::Warning, QString(), message, QMessageBox::NoButton, window);
    box->setObjectName(objectName);
    box->setInformativeText(informative);
    for (const Button& button : buttons) {
        QPushButton* added = box->addButton(button.title, button.role);
        // Only the first button becomes the default: each later button finds a default already
        // set.
        if (!box->defaultButton())
            box->setDefaultButton(added);
        // When several buttons have the reject role, the last of them answers Escape, since each
        // one replaces the escape button.
        if (button.role == QMessageBox::RejectRole)
            box->setEscapeButton(added);
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // The connection's context is the box itself, so the handler goes away with the box.
    QObject::connect(box, &QMessageBox::finished, box, [box, answered = std::move(answered)] {
        // A box closed without a button (the window going) counts as the reject role.
        const QMessageBox::ButtonRole role =
            box->clickedButton() ? box->buttonRole(box->clickedButton()) : QMessageBox::RejectRole;
        // The role and the callback are copied into the posted task because the box and this
        // handler are deleted before it runs.
        Dispatch::after(std::chrono::milliseconds(0), [role, answered] { answered(role); });
    });
    // open() does not block, so ask returns while the question is still showing; the only way to
    // get the answer is through answered.
    box->open();
    return box;
}

} // namespace AlertSheet
