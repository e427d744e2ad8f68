#pragma once
// The User-Agent a request sends unless it sets its own:
//   "<application> <version> (X11; Linux <system version>; <locale>)"
// The version is the short version, followed by " rv:<build version>" when a build version that
// differs exists. Without an application name, or without a readable three-part system version,
// there is no default.
#include <QString>

class UserAgent {
public:
    UserAgent() = delete;

    static QString defaultUserAgentString();
    static QString versionPart(const QString& shortVersion, const QString& buildVersion);
    static QString compose(const QString& name, const QString& version,
                           const QString& systemVersion, const QString& locale);
};
