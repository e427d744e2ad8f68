#pragma once
// String helpers shared by the application: a fresh UUID as text (undo snapshot file names).
#include <QString>

namespace StringPhotoFiltersAdditonal {

// A new random UUID in its upper-case 36-character form ("1B4E28BA-2FA1-11D2-883F-0016D3CCA427").
QString stringWithUUID();

} // namespace StringPhotoFiltersAdditonal
