#pragma once
// Runs the current test again in a process of its own on a virtual X display of its own
// (xvfb-run), Qt on xcb, so that its window, pointer input and clipboard meet no other test's.
// The test body has two halves: outside, it starts the run and checks its status; inside, it
// does the work.
//
//   if (!testsupport::isPrivateDisplayRun()) {
//       if (const QString tool = testsupport::missingProgram({"xvfb-run"}); !tool.isEmpty())
//           GTEST_SKIP() << "needs " << tool.toStdString();
//       testsupport::runOnPrivateDisplay();
//       return;
//   }
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace testsupport {

// Whether this process is the run on the private display.
bool isPrivateDisplayRun();

// The first of the programs not found on the PATH; empty when all are there.
QString missingProgram(std::initializer_list<const char*> programs);

// Runs the current test on a private display of the screen size, inside the wrappers (such as
// "dbus-run-session --"), with the environment; its output goes to this process's. A run that
// fails or does not end in time fails the current test.
void runOnPrivateDisplay(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(),
                         QSize screen = QSize(1280, 1024), const QStringList& wrappers = {});

} // namespace testsupport
