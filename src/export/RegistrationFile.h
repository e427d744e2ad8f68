#pragma once
// A host's start-up file that must name the plug-in (darktable's luarc, which needs
// `require "quorvel"`). Only Quorvel's line is added or removed; the user's other lines, the
// file's mode and, when the file is a link, the link itself stay as they are. Edits are atomic.
// Lines are compared without their surrounding blanks. Each change answers 0 or an errno value.
#include <QString>

class RegistrationFile {
public:
    static bool hasLine(const QString& path, const QString& line);
    // Adds line at the end (the file is made when missing); nothing when it is there already.
    static int addLine(const QString& path, const QString& line);
    // Removes every copy of line; nothing when the file or the line is missing.
    static int removeLine(const QString& path, const QString& line);
};
