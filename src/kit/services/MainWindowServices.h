#pragma once
// The services of the main window controller that the interface kit and the shared services use.
// The main window controller implements it; it is reached through DocumentControllerServices.
class PaletteServices;
class QKeyEvent;
class QWidget;

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // The document window: alert sheets and in-window dialogs go on it.
    virtual QWidget* window() const = 0;
    // The tool palette; nullptr before the painter tool was first entered.
    virtual PaletteServices* drawingToolbar() const = 0;
    // Stores the flag and, unless the quick-help overlay or the compare view shows, switches the
    // top bar's interactions to the opposite.
    virtual void setDisabledInteractions(bool disabled) = 0;
    // The main window's key handling (the window forwards space-bar presses to it).
    virtual void keyDown(QKeyEvent* event) = 0;

    // The window's content view, over which in-window dialogs show (the window itself until the
    // controller says otherwise).
    virtual QWidget* contentView() const { return window(); }
    // Whether the window is in the program's own full-screen mode, and switching that mode (on
    // when off, off when on). Without a full-screen mode the window is never in it.
    virtual bool isFullScreen() const { return false; }
    virtual void enterFullScreenMode() {}
};
