#pragma once
// A desktop keyring of a test's own: the test program runs itself again inside dbus-run-session,
// with a temporary HOME and runtime folder and a gnome-keyring-daemon unlocked with a throwaway
// password, so that the user's own keyring is never touched (nor its unlock prompt shown). The
// test's body checks isInside() and does the keyring work there; outside it starts the run and
// checks that the inner test passed.
//
//   TEST(MyKeyringTest, RoundTrip)
//   {
//       if (testsupport::KeyringSession::isInside())
//           return roundTrip();
//       testsupport::KeyringSession::expectPassesInside("MyKeyringTest.RoundTrip");
//   }
#include <string>

namespace testsupport {

class KeyringSession {
public:
    KeyringSession() = delete;

    static bool isInside();
    // Runs the test named by gtestFilter inside the keyring's session and expects it to pass;
    // skips the calling test when dbus-run-session or gnome-keyring-daemon is missing.
    static void expectPassesInside(const std::string& gtestFilter);
};

} // namespace testsupport
