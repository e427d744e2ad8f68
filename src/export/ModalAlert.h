#pragma once
// The installer's alerts: a critical message with an informative text and one "OK" button,
// answered before the caller goes on. The system's way is MessageBoxModalAlert; tests record.
#include <QString>

class ModalAlert {
public:
    virtual ~ModalAlert() = default;
    virtual void runCritical(const QString& message, const QString& informativeText) = 0;
};
