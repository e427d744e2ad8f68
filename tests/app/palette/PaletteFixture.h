#pragma once
// A loaded palette for tests: its own settings file, the real undo manager, a recording delegate
// and a recorded answer to the retouch question. Animations are instant while it lives; the
// column is shown (offscreen) so that its layout runs as on screen.
#include "RecordingPaletteDelegate.h"

#include "app/palette/DrawingToolbarController.h"
#include "kit/QKView.h"
#include "kit/TLButton.h"
#include "kit/TLSlider.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

// Its members are public so that table rows (lambdas taking the fixture) can drive it.
class PaletteFixture : public ::testing::Test {
public:
    void SetUp() override { load(); }

    // Makes a fresh palette, with the given precision tag stored beforehand (none: absent).
    void load(std::optional<QVariant> storedPrecision = std::nullopt)
    {
        palette.reset();
        defaults = std::make_unique<UserDefaults>(
            home.filePath(QStringLiteral("settings%1.ini").arg(++loads)));
        if (storedPrecision)
            defaults->setObject(DrawingToolbarController::kEraseQualityTagKey, *storedPrecision);
        palette = std::make_unique<DrawingToolbarController>(*defaults);
        palette->setDelegate(&delegate);
        palette->setUndoManager(&undo);
        palette->setAlertRunner([this](const QString& message, const QString&, const QString&) {
            questions << message;
            return answer;
        });
        palette->view()->show();
        endEventTurn();
    }

    // Runs the event loop until the undo step being built is closed, as at the end of an event.
    void endEventTurn()
    {
        QElapsedTimer clock;
        clock.start();
        do
            QCoreApplication::processEvents();
        while (undo.groupingLevel() > 0 && clock.elapsed() < 5000);
    }

    template <class Control> Control* control(const QString& name) const
    {
        Control* found = palette->view()->findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    TLButton* button(const QString& name) const { return control<TLButton>(name); }
    TLSlider* slider(const QString& name) const { return control<TLSlider>(name); }
    bool isOn(const QString& name) const { return button(name)->state() == 1; }

    // A user's click on a button, ending the event.
    void click(const QString& name)
    {
        QTest::mouseClick(button(name), Qt::LeftButton);
        endEventTurn();
    }

    AnimationScale instant{0};
    QTemporaryDir home;
    int loads = 0;
    std::unique_ptr<UserDefaults> defaults;
    UndoManager undo;
    RecordingPaletteDelegate delegate;
    QStringList questions;
    int answer = 0;
    std::unique_ptr<DrawingToolbarController> palette;
};
