// The save question's message box.
#include "app/saving/SavePrompt.h"

#include "app/AlertSheet.h"
#include "platform/foundation/Localisation.h"

namespace {

// Maps the pressed button's role to the answer. Any role other than accept and destructive becomes
// Cancel, including the reject role of the Cancel button.
SavePrompt::Answer answerFor(QMessageBox::ButtonRole role)
{
    switch (role) {
    case QMessageBox::AcceptRole:
        return SavePrompt::Answer::Save;
    case QMessageBox::DestructiveRole:
        return SavePrompt::Answer::DontSave;
    default:
        return SavePrompt::Answer::Cancel;
    }
}

} // namespace

QMessageBox* SavePrompt::ask(QWidget* window, std::function<void(Answer)> answered)
{
    // The box is built with three buttons, each tied to a role, and with kObjectName as its object
    // name. When the callback runs is left to AlertSheet::ask.
    return AlertSheet::ask(window, kObjectName, tr_key("kStringSaveDialogText"),
                           tr_key("kStringSaveDialogAdditionalText"),
                           {{tr_key("Save"), QMessageBox::AcceptRole},
                            {tr_key("Don't Save"), QMessageBox::DestructiveRole},
                            {tr_key("Cancel"), QMessageBox::RejectRole}},
                           [answered = std::move(answered)](QMessageBox::ButtonRole role) {
                               // The callback is moved into the lambda and receives only the
                               // mapped Answer, never the raw role.
                               answered(answerFor(role));
                           });
}
