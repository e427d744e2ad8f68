#pragma once
// ModalAlert as a critical message box, modal to its parent window.
#include "export/ModalAlert.h"

#include <QPointer>
#include <QWidget>

class MessageBoxModalAlert : public ModalAlert {
public:
    explicit MessageBoxModalAlert(QWidget* parent = nullptr);
    void runCritical(const QString& message, const QString& informativeText) override;

private:
    QPointer<QWidget> parent_;
};
