#pragma once
// The installer's file steps done as the user, with plain system calls. A copy keeps the source's
// permission bits (without group or other write), so an executable plug-in stays executable.
#include "export/PlaceWriter.h"

class PlainPlaceWriter : public PlaceWriter {
public:
    int makeFolder(const QString& path) override;
    int copyFile(const QString& source, const QString& destination) override;
    int makeLink(const QString& target, const QString& linkPath) override;
    int moveFile(const QString& source, const QString& destination) override;
    int removeFile(const QString& path) override;
    int removeEmptyFolder(const QString& path) override;
};
