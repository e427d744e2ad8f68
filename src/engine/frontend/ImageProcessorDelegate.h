// Who hears of an erase's progress: the main window controller, which shows it in its progress
// pane. Called on the main thread only.
#pragma once

class ImageProcessorDelegate {
public:
    virtual ~ImageProcessorDelegate() = default;
    // The percent done, 0 to 100.
    virtual void updateProgress(double percent) = 0;
};
