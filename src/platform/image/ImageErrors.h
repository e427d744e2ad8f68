// The messages that reading and saving pictures give: what happened, in words a user
// understands, on one line; the library's own text may follow in parentheses as detail.
#pragma once

#include <QString>

#include <string>

namespace ImageErrors {

// The library's text on one line (line breaks become "; "), trimmed.
QString detailOf(const std::string& libraryText);
// The message followed by the detail in parentheses, when there is any.
QString withDetail(const QString& message, const std::string& libraryText);

// Reading.
QString doesNotExist(const QString& path);
QString isAFolder(const QString& path);
QString notARegularFile(const QString& path);
QString cannotRead(const QString& path, int errorNumber);
QString notAPicture(const QString& path, const std::string& detail);
QString damaged(const QString& path, const std::string& detail);
QString tooLarge(long long width, long long height);
QString notEnoughMemory(const QString& path);

// What went wrong with a file operation, from its error number: "the disk is full", "the file
// would be too large", "permission was denied", ...
QString reasonOf(int errorNumber);

} // namespace ImageErrors
