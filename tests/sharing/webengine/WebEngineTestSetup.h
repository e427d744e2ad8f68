#pragma once
// The application id of the web engine tests, whose answer scheme ("fb<id>") the test program
// registers before its application object exists.
#include <QString>

inline const QString testAppID = QStringLiteral("12345");
