#pragma once
// What the erase-tips window tells its owner (the tool palette) when it closes: the movie of the
// chosen topic, or nothing when the user closed the window without choosing.
#include "kit/DelegatePointer.h"

#include <QString>

#include <optional>

class TLEraseHelpWindowController;

class TLEraseHelpWindowControllerDelegate : public KitDelegate {
public:
    virtual void tlEraseHelpWindowControllerClose(TLEraseHelpWindowController* controller,
                                                  bool modal,
                                                  const std::optional<QString>& videoName) = 0;
};
