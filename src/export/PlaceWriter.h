#pragma once
// The changes the installer makes in a host's folders, one file, link or folder at a time. Each
// answers 0 on success or an errno value; the two codes below are the writers' own. The plain
// writer acts as the user; the elevated one asks for administrator rights for each step.
#include <QString>

class PlaceWriter {
public:
    // An administrator step was refused or did not succeed.
    static constexpr int kRefused = -1;
    // The folder could be changed by the user, so rights are not used there.
    static constexpr int kUserWritableTree = -2;

    virtual ~PlaceWriter() = default;

    // One folder level, whose parent exists.
    virtual int makeFolder(const QString& path) = 0;
    // A copy of the file source at destination, where nothing may be yet.
    virtual int copyFile(const QString& source, const QString& destination) = 0;
    // A symbolic link to target at linkPath, where nothing may be yet.
    virtual int makeLink(const QString& target, const QString& linkPath) = 0;
    // Renames source to destination, replacing a file or link there in one step.
    virtual int moveFile(const QString& source, const QString& destination) = 0;
    // Removes one file or link.
    virtual int removeFile(const QString& path) = 0;
    // Removes a folder when it is empty.
    virtual int removeEmptyFolder(const QString& path) = 0;

    // The user's text for a code these operations answer.
    static QString describe(int error);
    static bool isPermissionError(int error);
};
