// The save question's message box.
#include "app/saving/SavePrompt.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Localisation.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

SavePrompt::Answer answerFor(const QMessageBox& box)
{
    switch (box.buttonRole(box.clickedButton())) {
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
    auto* box = new QMessageBox(QMessageBox::Warning, QString(), tr_key("kStringSaveDialogText"),
                                QMessageBox::NoButton, window);
    box->setObjectName(kObjectName);
    box->setInformativeText(tr_key("kStringSaveDialogAdditionalText"));
    QPushButton* save = box->addButton(tr_key("Save"), QMessageBox::AcceptRole);
    box->addButton(tr_key("Don't Save"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(tr_key("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(save);
    box->setEscapeButton(cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(box, &QMessageBox::finished, box, [box, answered = std::move(answered)] {
        Dispatch::after(std::chrono::milliseconds(0), [answer = answerFor(*box), answered] { answered(answer); });
    });
    box->open();
    return box;
}
