// NamedException: what() gives the name and the reason together, for logs and test failures.
#include "platform/foundation/NamedException.h"

NamedException::NamedException(QString name, QString reason)
    : std::runtime_error((name + QStringLiteral(": ") + reason).toStdString()),
      name_(std::move(name)), reason_(std::move(reason))
{
}
