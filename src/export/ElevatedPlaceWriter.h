#pragma once
// The installer's file steps done with administrator rights, through ServiceUtils (pkexec with an
// argument vector, canonical paths, waiting for each tool). Used only for machine-wide places,
// and only after the plain step failed for lack of permission.
//
// Rights are never used in a tree the user could change (a folder on the way owned by the user,
// or writable by the user's group or by everyone without the sticky bit): there the user could
// swap a folder for a link between the check and the step, and steer the administrator's copy or
// removal elsewhere. Empty folders are not removed with rights.
#include "export/PlaceWriter.h"

#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <initializer_list>

#include <vector>

class ElevatedPlaceWriter : public PlaceWriter {
public:
    // user: the user whose trees are kept out of reach (the one running the program).
    explicit ElevatedPlaceWriter(uid_t user = ::getuid());

    int makeFolder(const QString& path) override;
    int copyFile(const QString& source, const QString& destination) override;
    int makeLink(const QString& target, const QString& linkPath) override;
    int moveFile(const QString& source, const QString& destination) override;
    int removeFile(const QString& path) override;
    int removeEmptyFolder(const QString& path) override;

    // Whether a user with uid and groups could change folder or a folder above it. Root's own
    // trees never count: rights add nothing for root.
    static bool isUserWritableTree(const QString& folder, uid_t uid,
                                   const std::vector<gid_t>& groups);

private:
    // Runs a privileged step unless a folder it acts in is the user's to change.
    int guarded(std::initializer_list<QString> paths, const std::function<bool()>& step) const;

    uid_t user_;
};
