// MessageBoxModalAlert: texts are localisation keys or already filled-in text.
#include "export/MessageBoxModalAlert.h"

#include "platform/foundation/Localisation.h"

#include <QMessageBox>

// Held in a QPointer, the parent becomes null if its window is destroyed before the alert runs,
// instead of dangling.
MessageBoxModalAlert::MessageBoxModalAlert(QWidget* parent) : parent_(parent)
{
}

void MessageBoxModalAlert::runCritical(const QString& message, const QString& informativeText)
{
    // NoButton leaves only the localised OK added below; exec() blocks until the user answers,
    // which is what makes the caller wait.
    QMessageBox alert(QMessageBox::Critical, QString(), message, QMessageBox::NoButton, parent_);
    alert.setInformativeText(informativeText);
    alert.addButton(tr_key("OK"), QMessageBox::AcceptRole);
    alert.exec();
}
