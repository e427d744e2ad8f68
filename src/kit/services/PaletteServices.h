#pragma once
// What the interface kit asks of the tool palette (the palette lives with the main window).
class PaletteServices {
public:
    virtual ~PaletteServices() = default;
    // The selected palette tab: 0 erase, 1 adjust, 2 retouch.
    virtual unsigned selectedTabIndex() const = 0;
};
