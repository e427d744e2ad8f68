// The palette in the real window on a display of its own (Xvfb): real pointer input (xdotool)
// dragging the brush slider sizes the canvas's brush, a stroke on the canvas marks, and a click
// on the palette's Erase erases with the real engine; then the accessibility tree, read by a driver
// of its own over the desktop's accessibility bus, tells the palette's Erase apart from the top
// bar's by name and reports it disabled (and on) while its result shows.
//
// The test runs itself again on a virtual display and a session bus of its own (xvfb-run,
// dbus-run-session), with a fresh home and runtime folder and accessibility on from the start:
// no other window can take its pointer input, and the tree is reached through that bus.
#include "EraseWindowFixture.h"

#include "kit/TLSlider.h"
#include "platform/foundation/Localisation.h"
#include "support/PrivateDisplayRun.h"

#include <QAccessible>
#include <QProcess>

using namespace erasewindow;

namespace {

// How long the driver may take (a hang guard only).
constexpr int kDriverSeconds = 60;

QProcessEnvironment privateHome(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    environment.insert("HOME", home);
    // The accessibility bus keeps its socket here; it must be private to the user.
    const QString runtime = home + "/runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert("XDG_RUNTIME_DIR", runtime);
    return environment;
}

QString spokenName(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

QPoint centreOnScreen(QWidget* widget, QPoint local)
{
    return widget->mapToGlobal(local);
}

class PaletteOnScreen : public EraseWindowFixture {
protected:
    // Runs the program with the arguments while the event loop goes on (the window answers the
    // accessibility bus meanwhile); answers its standard output, empty when it failed.
    QString runWithEventLoop(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        const bool finished = waitFor([&] { return process.state() == QProcess::NotRunning; });
        EXPECT_TRUE(finished) << program.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
        return finished && process.exitCode() == 0
                   ? QString::fromUtf8(process.readAllStandardOutput())
                   : QString();
    }
    void xdotool(const QStringList& arguments)
    {
        runWithEventLoop(QStringLiteral("xdotool"), arguments);
    }
    static QString number(int value) { return QString::number(value); }

    // What the tree tells of each control: name -> "role, enabled, checked".
    QMap<QString, QStringList> accessibleControls(const QStringList& names)
    {
        const QString output = runWithEventLoop(QStringLiteral("/usr/bin/python3"),
                                                QStringList{QUORVEL_ACCESSIBLE_CONTROLS,
                                                            QCoreApplication::applicationName(),
                                                            QString::number(kDriverSeconds)} +
                                                    names);
        QMap<QString, QStringList> controls;
        for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
            QStringList fields = line.split('\t');
            const QString name = fields.takeFirst();
            controls.insert(name, fields);
        }
        return controls;
    }
};

TEST_F(PaletteOnScreen, PointerInputReachesTheCanvasAndTheTreeTellsTheEraseButton)
{
    if (!testsupport::isPrivateDisplayRun()) {
        if (const QString tool =
                testsupport::missingProgram({"xvfb-run", "dbus-run-session", "xdotool"});
            !tool.isEmpty())
            GTEST_SKIP() << "needs " << tool.toStdString();
        testsupport::runOnPrivateDisplay(privateHome(scratchFile("home")), QSize(1600, 1200),
                                         {"dbus-run-session", "--"});
        return;
    }

    launch();
    openFile(dataFile("chelsea.png"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window().window()));
    palette().eraseQualitySegmentClicked(0);

    // A drag on the brush slider's knob, as real pointer events.
    TLSlider* brush = palette().brushSizeSlider();
    const double before = brush->doubleValue();
    const QPoint knob = centreOnScreen(brush, brush->knobFrame().center());
    xdotool({"mousemove", number(knob.x()), number(knob.y()), "mousedown", "1", "sleep", "0.1",
             "mousemove", number(knob.x() + 15), number(knob.y()), "sleep", "0.1", "mousemove",
             number(knob.x() + 30), number(knob.y()), "sleep", "0.1", "mouseup", "1"});
    ASSERT_TRUE(waitFor([&] { return brush->doubleValue() > before; }));
    EXPECT_TRUE(waitFor([&] { return canvas()->brushSize() == brush->doubleValue(); }))
        << canvas()->brushSize() << " on the canvas, " << brush->doubleValue() << " on the slider";

    // A stroke of the brush over the middle of the photo, then a click on the palette's Erase:
    // the real engine erases the marks.
    const QPoint middle = centreOnScreen(canvas(), canvas()->rect().center());
    xdotool({"mousemove", number(middle.x() - 20), number(middle.y()), "mousedown", "1", "sleep",
             "0.1", "mousemove", number(middle.x()), number(middle.y() + 5), "sleep", "0.1",
             "mousemove", number(middle.x() + 20), number(middle.y()), "sleep", "0.1", "mouseup",
             "1"});
    ASSERT_TRUE(waitFor([&] { return !canvas()->isMaskCleared(); }));
    TLButton* erase = paletteButton("eraseButton");
    const QPoint eraseCentre = centreOnScreen(erase, erase->rect().center());
    xdotool({"mousemove", number(eraseCentre.x()), number(eraseCentre.y()), "click", "1"});
    ASSERT_TRUE(waitFor([&] {
        return canvas()->eraseImagesDictionary().hasResult() && !window().progressIsActive();
    }));

    const QString paletteErase = spokenName(erase);
    const QString topBarErase = tr_key("Erase");
    ASSERT_NE(paletteErase, topBarErase);
    const QMap<QString, QStringList> tree = accessibleControls({paletteErase, topBarErase});
    ASSERT_TRUE(tree.contains(paletteErase)) << paletteErase.toStdString();
    EXPECT_EQ(tree.value(paletteErase).join(' ').toStdString(), "push button disabled checked")
        << "while its result shows";
    EXPECT_EQ(tree.value(topBarErase).value(1).toStdString(), "enabled");
}

} // namespace
