#pragma once
// Hands a finished picture to another application. For a photo manager (the roles "iPhoto" and
// "Aperture", by default Shotwell and digiKam; the setting "ApplicationDesktopEntries" chooses
// others) the picture is first written as a JPEG with the image properties into "ImportPhotos" of
// the caches folder, under the first free name "QuorvelExportedImage.jpg", "QuorvelExportedImage
// 2.jpg", ... The write runs on a worker thread through a temporary file renamed onto the name, so
// the folder never holds part of a JPEG; the result comes back on the main thread. exportFile
// opens an existing file in any application known by its bundle identifier (the editors:
// "Photoshop" is GIMP by default, "Lightroom" 5, 4 and 3 darktable, digiKam and RawTherapee).
//
// Applications are started directly (no shell). Earlier exports stay in the folder; the main
// window removes the folder when it closes.
#include "platform/foundation/Error.h"
#include "platform/image/Picture.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class ExportController {
public:
    static inline const QString kExportFolderName = QStringLiteral("ImportPhotos");
    static inline const QString kIPhotoIdentifier = QStringLiteral("com.apple.iPhoto");
    static inline const QString kApertureIdentifier = QStringLiteral("com.apple.Aperture");
    static inline const QString kPhotoshopIdentifier = QStringLiteral("com.adobe.Photoshop");
    static inline const QString kPhotoshopElementsIdentifier =
        QStringLiteral("com.adobe.PhotoshopElements");
    // Tried in this order: the newest installed version wins.
    static inline const QStringList kLightroomIdentifiers{QStringLiteral("com.adobe.Lightroom5"),
                                                          QStringLiteral("com.adobe.Lightroom4"),
                                                          QStringLiteral("com.adobe.Lightroom3")};

    // exported: the file was written and its application started. message: what to tell the
    // user when not, empty when there is nothing to say (a null picture).
    using Completion = std::function<void(bool exported, const QString& message)>;

    ExportController(Picture image, QVariantMap imageProperties);

    const Picture& exportImage() const { return exportImage_; }
    void setExportImage(const Picture& image) { exportImage_ = image; }
    const QVariantMap& imageProperties() const { return imageProperties_; }

    // Write the JPEG and open it in the photo manager; done runs on the main thread, also when
    // this controller is gone by then.
    void exportToIPhoto(Completion done) const;
    void exportToAperture(Completion done) const;

    // Opens the file in the application with that bundle identifier; false when none is
    // installed or it cannot be started.
    static bool exportFile(const QString& path, const QString& bundleIdentifier);
    static bool isApplicationInstalled(const QString& bundleIdentifier);
    // The first installed Lightroom role; empty when none is.
    static QString installedLightroomIdentifier();

    // The export folder, and the JPEG written into it (made when missing): the path, or empty
    // with the error (none for a null picture). Safe on any thread.
    static QString exportPath();
    QString preparedImagePathToExport(Error* error) const;
    // Removes the export folder and everything in it (the main window, when it closes).
    static void removeExportFolder();

private:
    void exportToApplication(const QString& bundleIdentifier, Completion done) const;

    Picture exportImage_;
    QVariantMap imageProperties_;
};
