#pragma once
// How photos come into the main window: the open panel, a file, and dropped or pasted data. The
// opening code implements it and installs it on the main window controller; until then the
// window's open commands are disabled and drops are refused.
class QMimeData;
class QUrl;

class ImageOpeningService {
public:
    virtual ~ImageOpeningService() = default;

    // Shows the open panel.
    virtual void openImage() = 0;
    // Opens a photo file at once, with no offer to save the current photo.
    virtual void openImageURL(const QUrl& url) = 0;
    // Opens a photo file after offering to save an edited current photo.
    virtual void openWithSavingCurrentImageURL(const QUrl& url) = 0;
    // Opens dropped or pasted data that the controller has found readable.
    virtual void readDataFromPasteboard(const QMimeData& pasteboard) = 0;
};
