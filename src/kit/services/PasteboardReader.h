#pragma once
// The two questions a drop target or a paste asks its owner (the main window controller): can this
// pasteboard be read, and read it. Pasteboard contents are Qt MIME data.
class QMimeData;

class PasteboardReader {
public:
    virtual ~PasteboardReader() = default;
    // No effect; true when the data can become the current image.
    virtual bool canReadDataFromPasteboard(const QMimeData& pasteboard) const = 0;
    virtual void readDataFromPasteboard(const QMimeData& pasteboard) = 0;
};
