#pragma once
// Tests against the real desktop keyring: a gnome-keyring daemon, unlocked with a throwaway
// password, on a session bus of the test's own with a temporary HOME and runtime folder. A test
// starts that world with dbus-run-session and runs itself again inside it:
//
//   TEST(SomeKeyringTest, Works)
//   {
//       if (KeyringSession::isInside())
//           return checkWithTheKeyring();
//       KeyringSession::runInside("SomeKeyringTest.*");
//   }
#include <string>

namespace KeyringSession {

// True in the run inside the keyring's world.
bool isInside();
// Runs the tests of filter again inside the world and expects them all to pass; skips the test
// when dbus-run-session or gnome-keyring-daemon is not installed.
void runInside(const std::string& testFilter);

} // namespace KeyringSession
