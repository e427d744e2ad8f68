// StringPhotoFiltersAdditonal: UUID text.
#include "platform/foundation/StringPhotoFiltersAdditonal.h"

#include <QUuid>

namespace StringPhotoFiltersAdditonal {

QString stringWithUUID()
{
    // Qt's form without braces, upper-cased; each call returns a new random value.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace StringPhotoFiltersAdditonal
