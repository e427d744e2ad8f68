#pragma once
// How photos come into the main window: the open panel, a file, a pasted picture, and dropped or
// pasted data; and reading a photo that only serves as an extra erase source. The opening code
// implements it and installs it on the main window controller; until then the window's open
// commands are disabled and drops are refused.
class Picture;
class QMimeData;
class QUrl;

class ImageOpeningService {
public:
    virtual ~ImageOpeningService() = default;

    // Shows the open panel; the chosen file opens after the offer to save.
    virtual void openImage() = 0;
    // Opens a photo file at once, with no offer to save the current photo.
    virtual void openImageURL(const QUrl& url) = 0;
    // Opens a photo file after offering to save an edited current photo.
    virtual void openWithSavingCurrentImageURL(const QUrl& url) = 0;
    // Makes a pasted picture the photo after offering to save the current one.
    virtual void openWithSavingCurrentImageNewImage(const Picture& image) = 0;
    // Opens dropped or pasted data that the controller has found readable.
    virtual void readDataFromPasteboard(const QMimeData& pasteboard) = 0;
    // Reads a photo file that does not become the document's photo (an extra erase source):
    // upright, at its own depth; null when it cannot be read. Nothing of the window changes.
    virtual Picture imageFromURL(const QUrl& url) = 0;
    // An open is under way (reading or scaling down); its photo is not installed yet.
    virtual bool isOpening() const = 0;
};
