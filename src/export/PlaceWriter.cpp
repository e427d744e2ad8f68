// PlaceWriter: the texts of its answers.
#include "export/PlaceWriter.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/Localisation.h"

#include <cerrno>

// The writers' two negative codes get their own texts; any other value is taken as an errno value
// and described by the system.
QString PlaceWriter::describe(int error)
{
    if (error == kRefused)
        return tr_key("The step that needs administrator rights was refused or did not succeed.");
    if (error == kUserWritableTree)
        return tr_key("Your own user can change this folder, so Quorvel does not use administrator "
                      "rights there.");
    return Error::fromErrno(error).localizedDescription();
}

bool PlaceWriter::isPermissionError(int error)
{
    // The two errno values that a lack of rights gives; every other code, kRefused and
    // kUserWritableTree included, answers false.
    return error == EACCES || error == EPERM;
}
