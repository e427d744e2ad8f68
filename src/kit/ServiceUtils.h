#pragma once
// The small shared services of the application, called directly by class from everywhere:
// well-known folders, the system's version, screens, the localisation, the plug-in mode flag,
// the network check, the one-button alert sheet, the exported JPEG for sharing, the quick-help
// list, text and e-mail validation, the newsletter subscription and file operations with
// administrator rights. It keeps no state but the installed checkers, the form poster and the
// spotlight flag.
#include "platform/foundation/Error.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

class FormPoster;
class NetworkReachability;
class Picture;
class PrivilegedRunner;

class ServiceUtils {
public:
    ServiceUtils() = delete;

    // Folders and files.
    static QString applicationCashesDirrectory();
    // Writes image as a JPEG with properties into "SharingPhotos" of the caches folder, named
    // "QuorvelExportedImage.jpg" or "QuorvelExportedImage <n>.jpg" with the first free n from 2;
    // the name is taken atomically, so two callers never get the same file. The JPEG is written
    // under a temporary name and renamed onto the taken name once complete, so the name never
    // holds part of a JPEG, and a failure leaves nothing. Empty on failure: the folder's error,
    // no error for a null image, or NSOSStatusErrorDomain -36 with the reason as its description
    // for a failed write. Safe on any thread.
    static QString preparedImagePathToExport(Error* error, const Picture& image,
                                             const QVariantMap& imageProperties);
    // The same into another subfolder of the caches folder, made when missing.
    static QString preparedImagePathToExport(Error* error, const Picture& image,
                                             const QVariantMap& imageProperties,
                                             const QString& cachesSubfolder);
    static inline const QString sharingPhotosFolderName = QStringLiteral("SharingPhotos");
    static QString appDocumentsDir();
    static QString appLibraryDir();

    // System and environment.
    // The running system's version as "major.minor.patch" (the distribution's release, else the
    // kernel's).
    static QString systemVersion();
    // -1 when version is lower than the running system's, 1 when higher, 0 when equal (compared
    // part by part as numbers, over the parts both have) or when version is empty.
    static int currentVersionCompare(const QString& version);
    // The same comparison against a given running version.
    static int compareVersions(const QString& version, const QString& runningVersion);
    // Versions compared part by part as numbers over all parts, a missing part counting as 0:
    // "1.10" is newer than "1.9", "2.0" equals "2" and "1.0.1" is newer than "1.0".
    static int compareVersionNumbers(const QString& a, const QString& b);
    static bool isRetina();
    static bool parentScreenIsRetina();
    static QString currentLocalization();
    // True when any launch argument is "-TLPluginMode".
    static bool isPluginMode();
    static bool isPluginMode(const QStringList& arguments);
    static bool connectedToNetwork();
    static QString getApplicationName();

    // User-interface services (main thread).
    // Shows the localised message with one "Ok" button as a sheet on the main window; returns at
    // once.
    static void displayDropdownAlertViewWithMessage(const QString& message);
    static bool needsToShowSmallerSharings() { return true; }
    // The palette's selected tab; 0 without a main window or palette.
    static unsigned getSelectedDrawingToolbarIndex();
    // The quick-help entries of the selected palette tab from the resource "HelpList.json"
    // ({"Array": [ [entries of tab 0], [tab 1], ... ]}); the last element when the index is past
    // the end; empty when the resource is missing or malformed.
    static QVariantList getHelpArray();
    static QVariantList helpArrayAt(const QByteArray& helpListJson, unsigned index);

    // Validation.
    static bool isTextFieldStringValid(const QString& text, int textFieldType);
    static bool isTextFieldStringValid(const QString& text);
    static bool validateEmail(const QString& text);

    // Newsletter: sends the subscription through the installed form poster without blocking and
    // calls completion once on the main thread with true only for a success reply.
    static void subscribeUserWithEmail(const QString& email, bool approve,
                                       std::function<void(bool)> completion);
    static void subscribeUserWithEmail(const QString& email, std::function<void(bool)> completion);

    // Administrator rights: each operation asks for them anew (nothing is cached), runs the tool
    // with an argument vector on the path made absolute and clean, waits for it and answers
    // whether it succeeded. False when rights cannot be had at all. Each acts on one file or
    // link, never on a whole tree, and never into a folder that happens to be at the destination.
    static bool authorization();
    // Removes one file or link (not a folder).
    static bool removeFileWithElevatedPrivilegesFromLocation(const QString& path);
    // Copies one file (a link is copied as a link) to exactly the destination.
    static bool copyFileWithElevatedPrivilegesFromPath(const QString& source,
                                                       const QString& destination);
    static bool copyLinkWithElevatedPrivilegesFromPath(const QString& target,
                                                       const QString& linkPath);
    static bool createFolderWithElevatedPrivilegesAtPath(const QString& path);
    // Renames source to exactly the destination, replacing a file or link there.
    static bool moveFileWithElevatedPrivilegesFromPath(const QString& source,
                                                       const QString& destination);
    // There is no search index to adjust on this system: always false, and the flag stays false.
    static bool adjustSpotlight();
    static bool isSpotlightAdjusted();

    // Others.
    static QString hashStringFromString(const QString& text);
    // The installed desktop entries of the applications with that bundle identifier.
    static QStringList pathesForBundleID(const QString& bundleIdentifier);

    // Replace the system's checkers (tests, special set-ups); nullptr restores the system's.
    static void setNetworkReachability(std::unique_ptr<NetworkReachability> reachability);
    static void setPrivilegedRunner(std::unique_ptr<PrivilegedRunner> runner);
    // The web form poster the newsletter goes through; none until one is installed.
    static void setFormPoster(std::unique_ptr<FormPoster> poster);

    static inline const QString kAlwaysOnlineKey = QStringLiteral("NetworkAlwaysOnline");
};
