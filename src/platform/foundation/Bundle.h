#pragma once
// The application's own resources and identity. Resources are compiled in through the Qt resource
// system from resources/ and read under ":/" (":/data", ":/skin", ":/localisation", ...).
#include <QByteArray>
#include <QString>
#include <QStringList>

class Bundle {
public:
    // Path (":/...") of resource name.type, searched in ":/data", ":/skin" and ":/" (or only in
    // the given subfolder); empty when there is no such resource. An empty type means name has
    // no extension or already carries one.
    static QString pathForResource(const QString& name, const QString& type,
                                   const QString& subfolder = {});
    // The resource's bytes; empty when missing.
    static QByteArray dataForResource(const QString& name, const QString& type,
                                      const QString& subfolder = {});

    static QString name();           // the application's name, "Quorvel"
    static QString executableName(); // "quorvel": the program's name, used for its folders
    static QString identifier();     // the reverse-domain identifier
    static QString shortVersion();   // "1.0.0"
    // The build number ("CFBundleVersion" of the original bundles), set when the program is built
    // (the CMake setting QUORVEL_BUILD_NUMBER); empty when the build set none.
    static QString bundleVersion();
    // The launch arguments, program name first.
    static QStringList arguments();
};
