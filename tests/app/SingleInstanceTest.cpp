// One Quorvel per session: the real program started by the test on a session bus of the test's
// own, against the test owning the name (as the running Quorvel does) or against nobody; and the
// running side's requests, called over the bus into a launched window.
#include "OpenWindowFixture.h"

#include "app/instance/InstanceRequests.h"
#include "app/instance/RunningInstance.h"
#include "sharing/CallbackRouter.h"
#include "support/PrivateSessionBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace openwindow;

namespace {

// The program's answer to a launch: its exit status and what it wrote to standard error.
struct LaunchResult {
    // Reports whether the program stopped before waitFor gave up; status and errors are filled in
    // either way.
    bool ended = false;
    // Holds the exit code only for a normal exit, so a crash gives -1 whatever code it set, as
    // does a program still running.
    int status = -1;
    QString errors;
};

// What the test, owning the name, was asked by the launches.
struct OwnerLog {
    int activations = 0;
    // Holds one entry per Open request, each the list of URIs it carried, in order of arrival.
    QList<QStringList> opens;
};

// Each test gets the private session bus, a scratch home, and launched processes that TearDown
// ends and deletes.
class SingleInstance : public OpenWindowFixture {
protected:
    void SetUp() override
    {
        // Without the private bus no launch has a name to find, so the test stops here; the home
        // directory must exist before it becomes each launch's working directory.
        ASSERT_TRUE(bus.isRunning());
        ASSERT_TRUE(QDir().mkpath(home()));
    }

    void TearDown() override
    {
        // Each launched process is asked to end, killed if it outlives the deadline, then reaped
        // by the second wait so no QProcess is deleted while its program still runs.
        for (QProcess* process : running_) {
            process->terminate();
            if (!process->waitForFinished(kDeadlineMilliseconds))
                process->kill();
            process->waitForFinished();
            delete process;
        }
        // requests_ goes before instance_ because the InstanceRequests was built on a reference to
        // that RunningInstance, and both go before the fixture's window.
        requests_.reset();
        instance_.reset();
        OpenWindowFixture::TearDown();
    }

    QString home() const { return scratchFile("home"); }

    // The test takes the name, as a running Quorvel does, and notes what it is asked.
    RunningInstance& ownName()
    {
        // Any earlier instance is replaced; EXPECT rather than ASSERT because an ASSERT cannot be
        // used in a function that returns a value.
        instance_ = std::make_unique<RunningInstance>();
        EXPECT_TRUE(instance_->claim(bus.connect("owner")));
        QObject::connect(instance_.get(), &RunningInstance::activateRequested,
                         [this] { ++owner.activations; });
        QObject::connect(instance_.get(), &RunningInstance::openRequested,
                         [this](const QStringList& uris) { owner.opens.append(uris); });
        return *instance_;
    }

    // The launched window serves the requests, as the running Quorvel's does.
    void serveRequestsInWindow()
    {
        // The window is launched before the InstanceRequests is built on its document controller
        // and on the name this test claims.
        launch();
        requests_ = std::make_unique<InstanceRequests>(*documentController, ownName());
    }

    bool isNameOwned()
    {
        // Asks from the separate observer connection; value() waits for the bus's reply.
        return observer.interface()->isServiceRegistered(RunningInstance::kServiceName).value();
    }

    QProcess* start(const QStringList& arguments, const QString& busAddress)
    {
        // The process is kept in running_ and deleted only in TearDown; its bus address points at
        // the private bus and HOME and the XDG directories at the scratch home, so it never
        // touches the real session or the user's settings.
        auto* process = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
        environment.insert("HOME", home());
        environment.insert("XDG_CONFIG_HOME", home() + "/.config");
        environment.insert("XDG_DATA_HOME", home() + "/.local/share");
        environment.insert("XDG_CACHE_HOME", home() + "/.cache");
        // The offscreen platform lets the program make windows with no display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(environment);
        // Relative arguments resolve against this directory, so "album/photo.jpg" becomes home() +
        // "/album/photo.jpg" in the first test.
        process->setWorkingDirectory(home());
        process->start(QStringLiteral(QUORVEL_PROGRAM), arguments);
        running_.append(process);
        return process;
    }

    // Runs the program to its end, serving the bus meanwhile (the test may own the name).
    LaunchResult run(const QStringList& arguments, std::optional<QString> busAddress = std::nullopt)
    {
        // Without an address the private bus is used; a case may instead pass an address where no
        // bus listens.
        QProcess* process = start(arguments, busAddress.value_or(bus.address()));
        LaunchResult result;
        result.ended = waitFor([&] { return process->state() == QProcess::NotRunning; });
        result.status = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        result.errors = QString::fromUtf8(process->readAllStandardError());
        return result;
    }

    // Calls Open on the running Quorvel from another connection, as a launch does, and waits for
    // the answer and for the request to have been handled.
    bool callOpen(const QStringList& uris)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(RunningInstance::kServiceName,
                                                           RunningInstance::kObjectPath,
                                                           RunningInstance::kInterface, "Open");
        // Open takes the URI strings and a map of options, left empty here.
        call << uris << QVariantMap();
        // Counting the opens already handled means a reply that arrives before the openRequested
        // handler has run does not end the wait; true needs both, within the deadline, and no
        // error reply.
        const qsizetype handled = owner.opens.size();
        QDBusPendingCall pending = launcher.asyncCall(call);
        return waitFor([&] { return pending.isFinished() && owner.opens.size() > handled; }) &&
               !pending.isError();
    }

    // False when no window serves requests.
    bool isFileWaiting() const { return requests_ && requests_->isWaiting(); }

    static QString fileURI(const QString& path)
    {
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    }

    // bus must stay declared before observer and launcher, since members are initialized in
    // declaration order and both connections are made from it.
    testsupport::PrivateSessionBus bus;
    QDBusConnection observer = bus.connect("observer");
    QDBusConnection launcher = bus.connect("launcher");
    OwnerLog owner;

private:
    std::unique_ptr<RunningInstance> instance_;
    std::unique_ptr<InstanceRequests> requests_;
    QList<QProcess*> running_;
};

TEST_F(SingleInstance, ALaterLaunchHandsItsRequestToTheRunningOneAndEnds)
{
    // With the test owning the name, each launch finds a running Quorvel and must hand its request
    // over.
    ownName();
    const QString signIn = "quorvel://callback?state=00ff&oauth_token=t&oauth_verifier=v";
    struct Case {
        const char* name;
        QStringList arguments;
        QStringList opened; // empty: an activation
    };
    // Each case expects the launch to exit 0 and the owner to receive one activation when there is
    // nothing to open, or else exactly one Open carrying all the URIs in argument order.
    const Case cases[] = {
        {"nothing to open", {}, {}},
        {"a relative file", {"album/photo.jpg"}, {fileURI(home() + "/album/photo.jpg")}},
        {"an absolute file with a space",
         {"/photos/my photo.jpg"},
         {"file:///photos/my%20photo.jpg"}},
        {"two files, in order", {"b.jpg", "/a.png"}, {fileURI(home() + "/b.jpg"), "file:///a.png"}},
        {"the browser's sign-in address", {signIn}, {signIn}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so counts from the previous launch do not carry over.
        owner = {};
        const LaunchResult launch = run(c.arguments);
        ASSERT_TRUE(launch.ended);
        EXPECT_EQ(launch.status, 0) << launch.errors.toStdString();
        // The request may be handled after the launch has already exited, so the owner's side is
        // awaited.
        ASSERT_TRUE(waitFor([&] { return owner.activations + owner.opens.size() > 0; }));
        EXPECT_EQ(owner.activations, c.opened.isEmpty() ? 1 : 0);
        EXPECT_EQ(owner.opens,
                  c.opened.isEmpty() ? QList<QStringList>{} : QList<QStringList>{c.opened});
    }
}

TEST_F(SingleInstance, TheFirstLaunchTakesTheNameAndServesTheNext)
{
    // Nobody owns the name yet, so the first launch must claim it; the wait also stops if it
    // exits, so a failure shows its error output instead of timing out.
    QProcess* first = start({}, bus.address());
    ASSERT_TRUE(waitFor([&] { return isNameOwned() || first->state() == QProcess::NotRunning; }));
    ASSERT_TRUE(isNameOwned()) << first->readAllStandardError().toStdString();

    // The second launch hands its file over and exits 0, while the first keeps running.
    const LaunchResult second = run({dataFile("coffee.png")});
    ASSERT_TRUE(second.ended);
    EXPECT_EQ(second.status, 0) << second.errors.toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(SingleInstance, PluginModeNeitherForwardsNorTakesTheName)
{
    ownName();
    const QString screenshot = scratchFile("plugin.png");
    // A non-empty screenshot shows the plugin-mode launch opened its own window, and the untouched
    // owner log shows it forwarded nothing.
    const LaunchResult launch =
        run({"-TLPluginMode", "--screenshot", screenshot, dataFile("coffee.png")});
    ASSERT_TRUE(launch.ended);
    EXPECT_TRUE(QFileInfo(screenshot).size() > 0)
        << "it ran a window of its own: " << launch.errors.toStdString();
    EXPECT_EQ(owner.activations, 0);
    EXPECT_TRUE(owner.opens.isEmpty());
}

TEST_F(SingleInstance, ASignInAddressWithNobodyToTakeItFailsWithAMessage)
{
    struct Case {
        const char* name;
        std::optional<QString> busAddress;
    };
    // Either the private bus with no owner, or a path where no bus listens at all.
    const Case cases[] = {
        {"nobody owns the name", std::nullopt},
        {"no bus at all", "unix:path=" + scratchFile("no-bus")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LaunchResult launch =
            run({"quorvel://callback?state=00ff&oauth_token=t"}, c.busAddress);
        ASSERT_TRUE(launch.ended);
        EXPECT_NE(launch.status, 0);
        EXPECT_TRUE(launch.errors.contains("Quorvel is not running"))
            << launch.errors.toStdString();
        // The failed launch must not have claimed the name on its way out.
        EXPECT_FALSE(isNameOwned()) << "it did not stay to become Quorvel";
    }
}

// A sign-in address from a real launch reaches the panel waiting for it.
class WaitingPanel : public CallbackReceiver {
public:
    // Records every URL routed here so the test can compare them.
    void handleIncomingURL(const QUrl& url) override { received.append(url); }
    QList<QUrl> received;
};

TEST_F(SingleInstance, ASignInAddressReachesTheWaitingPanel)
{
    serveRequestsInWindow();
    WaitingPanel panel;
    // The panel is registered with the shared router only while the launch runs.
    CallbackRouter::shared().registerReceiver(&panel);
    const QString address = "quorvel://callback?state=00ff&oauth_token=t&oauth_verifier=v";
    const LaunchResult launch = run({address});
    CallbackRouter::shared().removeReceiver(&panel);
    ASSERT_TRUE(launch.ended);
    EXPECT_EQ(launch.status, 0) << launch.errors.toStdString();
    ASSERT_TRUE(waitFor([&] { return !panel.received.isEmpty(); }));
    EXPECT_EQ(panel.received, QList<QUrl>{QUrl(address)});
    // An empty image URL shows the address was not taken for a file.
    EXPECT_TRUE(window().currentImageURL().isEmpty()) << "an address is no file";
}

TEST_F(SingleInstance, AnOpenIntoAnEditedWindowAsksFirstAndKeepsTheOneDocument)
{
    serveRequestsInWindow();
    auto saving = std::make_unique<AnsweringSaving>();
    // A reference is kept before the window takes ownership, so the test can count the questions
    // and answer them.
    AnsweringSaving& question = *saving;
    window().setDocumentSaving(std::move(saving));
    openAndWait(dataFile("coffee.png"));
    // Marking a change makes the document edited, so the Open must ask about saving before
    // replacing the image.
    document->updateChangeCount(MyDocument::ChangeType::Done);
    // Kept to check that the same document object is reused, not a new one made.
    const MyDocument* theDocument = documentController->document();

    ASSERT_TRUE(callOpen({fileURI(dataFile("chelsea.png")), fileURI(dataFile("rocket.jpg"))}));
    ASSERT_TRUE(waitFor([&] { return question.questions == 1; }));
    question.answerDontSave();
    ASSERT_TRUE(waitFor([&] { return !opening().isOpening() && !isSheetUp(); }));
    EXPECT_EQ(window().currentImageURL(), QUrl::fromLocalFile(dataFile("chelsea.png")))
        << "the first file only";
    EXPECT_EQ(documentController->document(), theDocument);
    EXPECT_EQ(question.questions, 1);
}

TEST_F(SingleInstance, AnOpenWaitsForTheSheetAndRefusesWhatIsNoLocalFile)
{
    serveRequestsInWindow();
    openAndWait(dataFile("coffee.png"));
    const QUrl coffee = QUrl::fromLocalFile(dataFile("coffee.png"));
    // A remote URL, a file URL naming another host, a bare relative name and a sign-in address
    // with no panel waiting: each call must succeed, yet nothing waits and nothing opens.
    const QStringList refused[] = {
        {"https://example.org/chelsea.png"},
        {"file://otherhost" + dataFile("chelsea.png")},
        {"chelsea.png"},
        {"quorvel://callback?state=00ff"}, // nobody waits for it: dropped
    };
    for (const QStringList& uris : refused) {
        ASSERT_TRUE(callOpen(uris)) << uris.first().toStdString();
        EXPECT_FALSE(isFileWaiting()) << uris.first().toStdString();
        EXPECT_FALSE(opening().isOpening()) << uris.first().toStdString();
    }
    EXPECT_EQ(window().currentImageURL(), coffee);

    // Under the progress sheet of other work, the file waits for the sheet to go.
    TLProgress::beginProgressForWindow(window().window());
    ASSERT_TRUE(callOpen({fileURI(dataFile("chelsea.png"))}));
    EXPECT_TRUE(isFileWaiting());
    QCoreApplication::processEvents();
    EXPECT_TRUE(isFileWaiting());
    EXPECT_FALSE(opening().isOpening());
    // Ending that work's progress lets the waiting file open.
    TLProgress::endProgressForWindow(window().window());
    ASSERT_TRUE(
        waitFor([&] { return !isFileWaiting() && !opening().isOpening() && !isSheetUp(); }));
    EXPECT_EQ(window().currentImageURL(), QUrl::fromLocalFile(dataFile("chelsea.png")));
}

} // namespace
