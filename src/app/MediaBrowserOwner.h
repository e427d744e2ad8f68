#pragma once
// The main window's side of the media browser: its menu command shows the shared browser panel or
// hides it when it shows; it answers the browser's parser questions; and a picture double-clicked
// in the browser opens in the main window (through the opener, which offers to save an edited
// photo first) while the browser hides. A picture without a location gets an alert instead.
//
// Main thread only.
#include "export/MediaLibraryControllerDelegate.h"

#include <QString>
#include <QUrl>

#include <functional>

class MediaBrowserOwner final : public MediaLibraryControllerDelegate {
public:
    // Parsers the main window does without: devices belong to the import window, and web photo
    // services are not browsed.
    static inline const QString kDeviceParserName = QStringLiteral("ImageCaptureParser");
    static inline const QString kWebPhotosParserName = QStringLiteral("FlickrParser");
    // The alert's text for a picture without a location.
    static inline const QString kCannotOpenMessage = QStringLiteral("Cannot open this image");

    explicit MediaBrowserOwner(std::function<void(const QUrl&)> opener);

    // The menu command: the panel shows, or hides when it shows; the first use makes it.
    void importFromIMediaMenuItemClick();

    bool parserControllerShouldLoadParser(MediaLibraryController* controller,
                                          const QString& parserName,
                                          const QString& mediaType) override;
    bool parserControllerDidLoadParser(MediaLibraryController* controller,
                                       const MediaParser& parser,
                                       const QString& mediaType) override;
    // Opens the first object's picture and hides the browser; false (and nothing opened) without
    // objects or without a location.
    bool libraryControllerDidDoubleClickSelectedObjects(MediaLibraryController* controller,
                                                        const std::vector<MediaObject>& objects,
                                                        const MediaNode& node) override;

private:
    std::function<void(const QUrl&)> opener_;
};
