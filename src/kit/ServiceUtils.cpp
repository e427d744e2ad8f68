// ServiceUtils: each service is a short function over the platform layer. The network check,
// the privileged runner and the form poster are replaceable objects so that tests need neither a
// network nor an administrator; everything else is stateless.
#include "kit/ServiceUtils.h"

#include "kit/FormPoster.h"
#include "kit/NewsletterSubscription.h"
#include "kit/services/DocumentControllerServices.h"
#include "kit/services/MainWindowServices.h"
#include "kit/services/PaletteServices.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ExclusiveFileName.h"
#include "platform/foundation/FileManagerDirectoryLocations.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/PkexecRunner.h"
#include "platform/foundation/SystemNetworkReachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Workspace.h"
#include "platform/image/ImageDestination.h"
#include "platform/image/Picture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>

#include <filesystem>
#include <mutex>

namespace {

// Base name and extension handed to ExclusiveFileName::reserve for each exported image.
const QString kExportBaseName = QStringLiteral("QuorvelExportedImage");
const QString kExportExtension = QStringLiteral("jpg");
// Returned by getApplicationName and sent with every newsletter subscription.
const QString kApplicationName = QStringLiteral("QuorvelAppstore");
// The status code of a failed image write, as callers expect it.
constexpr long kWriteFailedStatus = -36;

// onlyAsciiLettersAndDigits accepts a character only if it occurs in this string.
const QString kAsciiLettersAndDigits =
    QStringLiteral("qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM0123456789");

// Replaceable services shared by every caller; the mutex guards the three pointers. Reachability
// and the runner start as the system implementations, and the poster starts empty.
struct Services {
    std::mutex mutex;
    std::shared_ptr<NetworkReachability> reachability =
        std::make_shared<SystemNetworkReachability>();
    std::shared_ptr<PrivilegedRunner> runner = std::make_shared<PkexecRunner>();
    std::shared_ptr<FormPoster> poster;
};

Services& services()
{
    // A function-local static is built once on first use, and C++ makes that construction
    // thread-safe.
    static Services instance;
    return instance;
}

std::shared_ptr<PrivilegedRunner> privilegedRunner()
{
    // Returns a copy of the shared pointer under the lock, so a concurrent setPrivilegedRunner
    // cannot destroy the runner while a caller is still using it.
    std::lock_guard lock(services().mutex);
    return services().runner;
}

std::shared_ptr<FormPoster> formPoster()
{
    std::lock_guard lock(services().mutex);
    return services().poster;
}

// The integer value of a version part: its leading digits (after blanks and a sign), 0 for none.
long versionPart(const QString& part)
{
    // For example " 7rc1" gives 7, "-2" gives -2, and "rc" gives 0.
    static const QRegularExpression kLeadingNumber(QStringLiteral("^\\s*([+-]?\\d+)"));
    const auto match = kLeadingNumber.match(part);
    return match.hasMatch() ? match.captured(1).toLong() : 0;
}

// -1, 0 or 1 from the first of count parts that differ; a part one side lacks counts as 0.
int compareVersionParts(const QStringList& a, const QStringList& b, qsizetype count)
{
    // For example "1.10" against "1.9" with count 2: the first parts are equal, then 10 > 9, so
    // the result is 1.
    for (qsizetype i = 0; i < count; ++i) {
        const long x = i < a.size() ? versionPart(a[i]) : 0;
        const long y = i < b.size() ? versionPart(b[i]) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// "12" or "6.1.0-18-amd64" as "12.0.0" and "6.1.0".
QString threePartVersion(const QString& text)
{
    // Only the leading numbers count, so anything after the third is ignored; text that does not
    // begin with a digit gives an empty string.
    static const QRegularExpression kNumbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const auto match = kNumbers.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    const auto part = [&](int i) {
        return match.captured(i).isEmpty() ? QStringLiteral("0") : match.captured(i);
    };
    return QStringLiteral("%1.%2.%3").arg(part(1), part(2), part(3));
}

bool screenIsRetina(const QScreen* screen)
{
    // A null screen counts as not high-density; only a ratio above 1 counts as high-density.
    return screen != nullptr && screen->devicePixelRatio() > 1.0;
}

bool beginsWithWhiteSpace(const QString& text)
{
    // Only the first character is tested.
    return !text.isEmpty() && text.front().isSpace();
}

bool onlyAsciiLettersAndDigits(const QString& text)
{
    // Empty text passes, because all_of holds on an empty range.
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return kAsciiLettersAndDigits.contains(c); });
}

// An absolute, clean path whose existing folders are resolved; the last component is kept as it
// is, so a link is acted on and not what it points to. Empty for an empty path.
QString normalisedPath(const QString& path)
{
    // A path of only blanks counts as empty.
    if (path.trimmed().isEmpty())
        return {};
    // A relative path is made absolute against the current directory, and cleanPath removes "."
    // and ".." before any folder is resolved.
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QString parent = info.path();
    QStringList missing;
    // Walks up to the nearest existing ancestor and records the missing names. For "/tmp/a/b/f"
    // with only /tmp existing, missing becomes [a, b] and parent becomes /tmp.
    while (!QFileInfo(parent).exists() && parent != "/") {
        missing.prepend(QFileInfo(parent).fileName());
        parent = QFileInfo(parent).path();
    }
    // canonicalFilePath resolves links in the existing ancestor; the missing names are then
    // appended unresolved.
    QString resolved = QFileInfo(parent).canonicalFilePath();
    for (const QString& component : missing)
        resolved = QDir(resolved).filePath(component);
    // fileName is empty only for the root, so "/" comes back as the resolved root.
    return info.fileName().isEmpty() ? resolved : QDir(resolved).filePath(info.fileName());
}

bool runElevated(const QString& tool, const QStringList& options, const QStringList& paths)
{
    // "--" ends the options, so a path that begins with "-" is never read as an option.
    QStringList arguments = options;
    arguments << "--";
    for (const QString& path : paths) {
        const QString normalised = normalisedPath(path);
        // If any path is empty, the whole command is refused and nothing is run.
        if (normalised.isEmpty())
            return false;
        arguments << normalised;
    }
    const auto runner = privilegedRunner();
    // The tool is not started when the runner is unavailable.
    return runner->isAvailable() && runner->run(tool, arguments);
}

QWidget* alertParent()
{
    // The current main window is preferred; otherwise the active window is used, which may be
    // null.
    if (MainWindowServices* controller = DocumentControllerServices::currentMainWindow())
        return controller->window();
    return QApplication::activeWindow();
}

} // namespace

// Folders and files.

QString ServiceUtils::applicationCashesDirrectory()
{
    return Folders::caches();
}

QString ServiceUtils::preparedImagePathToExport(Error* error, const Picture& image,
                                                const QVariantMap& imageProperties)
{
    // Uses sharingPhotosFolderName as the subfolder.
    return preparedImagePathToExport(error, image, imageProperties, sharingPhotosFolderName);
}

QString ServiceUtils::preparedImagePathToExport(Error* error, const Picture& image,
                                                const QVariantMap& imageProperties,
                                                const QString& cachesSubfolder)
{
    const QString folder = QDir(applicationCashesDirrectory()).filePath(cachesSubfolder);
    // A dangling link fails exists() but passes isSymLink(), so no creation is tried. Otherwise
    // create_directories also makes missing parents and reports failure through the error code.
    if (!QFileInfo(folder).exists() && !QFileInfo(folder).isSymLink()) {
        std::error_code creation;
        std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), creation);
        if (creation) {
            if (error != nullptr)
                *error = Error::fromErrno(creation.value());
            return {};
        }
    }
    // A null image returns an empty path without setting error, after the folder has already been
    // created.
    if (image.isNull())
        return {};
    // The status the callers expect, with what went wrong for the user to read.
    const auto writeFailed = [error](const QString& description) {
        if (error != nullptr)
            *error = Error(Error::osStatusDomain, kWriteFailedStatus,
                           {{Error::localizedDescriptionKey, description}});
        return QString();
    };
    // reserve fills in reserveError, which becomes the description of the failure when no name can
    // be taken.
    int reserveError = 0;
    const QString path =
        ExclusiveFileName::reserve(folder, kExportBaseName, kExportExtension, &reserveError);
    if (path.isEmpty())
        return writeFailed(Error::fromErrno(reserveError).localizedDescription());
    // The destination writes a temporary file beside the taken name and renames it over the name.
    ImageDestination destination(path, QStringLiteral("public.jpeg"));
    destination.addImage(image, imageProperties);
    if (!destination.isValid() || !destination.finalize()) {
        // The name was taken for this write only; give it back rather than leave an empty file.
        QFile::remove(path);
        return writeFailed(destination.errorString());
    }
    return path;
}

QString ServiceUtils::appDocumentsDir()
{
    return Folders::documents();
}

QString ServiceUtils::appLibraryDir()
{
    return FileManagerDirectoryLocations::applicationSupportDirectory();
}

// System and environment.

QString ServiceUtils::systemVersion()
{
    // The release version comes first; it falls back to the kernel version, and "0.0.0" when
    // neither has a leading number.
    const QString release = threePartVersion(QSysInfo::productVersion());
    if (!release.isEmpty())
        return release;
    const QString kernel = threePartVersion(QSysInfo::kernelVersion());
    return kernel.isEmpty() ? QStringLiteral("0.0.0") : kernel;
}

int ServiceUtils::currentVersionCompare(const QString& version)
{
    // The given version comes first, so -1 means it is older than the running system.
    return compareVersions(version, systemVersion());
}

int ServiceUtils::compareVersions(const QString& version, const QString& runningVersion)
{
    // An empty version counts as equal to anything.
    if (version.isEmpty())
        return 0;
    const QStringList given = version.split('.');
    const QStringList running = runningVersion.split('.');
    // Only the parts both versions have are compared, so "10.15" and "10.15.7" compare equal.
    return compareVersionParts(given, running, std::min(given.size(), running.size()));
}

int ServiceUtils::compareVersionNumbers(const QString& a, const QString& b)
{
    const QStringList left = a.trimmed().split('.');
    const QStringList right = b.trimmed().split('.');
    // The longer count is used and a missing part counts as 0, so "1.2" equals "1.2.0" but is
    // below "1.2.1".
    return compareVersionParts(left, right, std::max(left.size(), right.size()));
}

bool ServiceUtils::isRetina()
{
    // Only the primary screen is checked.
    return screenIsRetina(QGuiApplication::primaryScreen());
}

bool ServiceUtils::parentScreenIsRetina()
{
    const auto screens = QGuiApplication::screens();
    // Checks the first screen in the list, which need not be the primary one.
    return !screens.isEmpty() && screenIsRetina(screens.first());
}

QString ServiceUtils::currentLocalization()
{
    return Localisation::current().languageCode();
}

bool ServiceUtils::isPluginMode()
{
    return isPluginMode(Bundle::arguments());
}

bool ServiceUtils::isPluginMode(const QStringList& arguments)
{
    // Only an exact argument matches; a value joined to it does not count.
    return arguments.contains(QStringLiteral("-TLPluginMode"));
}

bool ServiceUtils::connectedToNetwork()
{
    // This user default reports online without checking the network.
    if (UserDefaults::standard().boolValue(kAlwaysOnlineKey))
        return true;
    std::shared_ptr<NetworkReachability> reachability;
    {
        std::lock_guard lock(services().mutex);
        // The pointer is copied under the lock and the check runs outside it, so a slow check
        // never blocks the setters.
        reachability = services().reachability;
    }
    return reachability->isReachable();
}

QString ServiceUtils::getApplicationName()
{
    return kApplicationName;
}

// User-interface services.

void ServiceUtils::displayDropdownAlertViewWithMessage(const QString& message)
{
    // Widgets exist only on the main thread; a caller elsewhere gets the alert there.
    if (!Dispatch::isMainThread()) {
        Dispatch::main().async([message] { displayDropdownAlertViewWithMessage(message); });
        return;
    }
    // The message is used as a translation key. open() returns at once, and the box deletes itself
    // when it closes.
    auto* alert = new QMessageBox(QMessageBox::Warning, QString(), tr_key(message),
                                  QMessageBox::NoButton, alertParent());
    alert->addButton(tr_key("Ok"), QMessageBox::AcceptRole);
    alert->setAttribute(Qt::WA_DeleteOnClose); // the box owns itself until it is closed
    // Window-modal over a parent; application-modal when there is no window to attach to.
    alert->setWindowModality(alert->parentWidget() != nullptr ? Qt::WindowModal
                                                              : Qt::ApplicationModal);
    alert->open();
}

unsigned ServiceUtils::getSelectedDrawingToolbarIndex()
{
    const MainWindowServices* controller = DocumentControllerServices::currentMainWindow();
    const PaletteServices* palette = controller != nullptr ? controller->drawingToolbar() : nullptr;
    // Gives 0 when there is no main window or no drawing toolbar.
    return palette != nullptr ? palette->selectedTabIndex() : 0;
}

QVariantList ServiceUtils::getHelpArray()
{
    return helpArrayAt(Bundle::dataForResource("HelpList", "json"),
                       getSelectedDrawingToolbarIndex());
}

QVariantList ServiceUtils::helpArrayAt(const QByteArray& helpListJson, unsigned index)
{
    // Missing or malformed JSON, or a document without an "Array" key, gives an empty array and so
    // an empty list.
    const QJsonArray tabs = QJsonDocument::fromJson(helpListJson).object().value("Array").toArray();
    if (tabs.isEmpty())
        return {};
    const auto count = static_cast<unsigned>(tabs.size());
    // An index past the end falls back to the last tab: with 3 tabs, index 7 reads tab 2.
    return tabs.at(index < count ? index : count - 1).toArray().toVariantList();
}

// Validation.

bool ServiceUtils::isTextFieldStringValid(const QString& text, int textFieldType)
{
    // Leading whitespace is refused for every type.
    if (beginsWithWhiteSpace(text))
        return false;
    // Only type 2 limits the text to ASCII letters and digits; empty text passes.
    return textFieldType != 2 || onlyAsciiLettersAndDigits(text);
}

bool ServiceUtils::isTextFieldStringValid(const QString& text)
{
    // Both rules apply here, with no type to relax them.
    return !beginsWithWhiteSpace(text) && onlyAsciiLettersAndDigits(text);
}

bool ServiceUtils::validateEmail(const QString& text)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
    return pattern.match(text).hasMatch();
}

// Newsletter.

void ServiceUtils::subscribeUserWithEmail(const QString& email, bool approve,
                                          std::function<void(bool)> completion)
{
    // The URL and body are built on the calling thread, and only the send runs in the background.
    const QUrl url = NewsletterSubscription::serviceUrl();
    const QByteArray body = NewsletterSubscription::formBody(getApplicationName(), email, approve);
    Dispatch::global().async(
        [poster = formPoster(), url, body, completion = std::move(completion)] {
            const bool subscribed = NewsletterSubscription::send(poster.get(), url, body);
            // The result is delivered on the main thread; a missing completion is skipped.
            Dispatch::main().async([completion, subscribed] {
                if (completion)
                    completion(subscribed);
            });
        });
}

void ServiceUtils::subscribeUserWithEmail(const QString& email,
                                          std::function<void(bool)> completion)
{
    // Subscribes with approval set to true.
    subscribeUserWithEmail(email, true, std::move(completion));
}

// Administrator rights.

bool ServiceUtils::authorization()
{
    // Only asks whether the runner is available; nothing is run.
    return privilegedRunner()->isAvailable();
}

bool ServiceUtils::removeFileWithElevatedPrivilegesFromLocation(const QString& path)
{
    // Checked after normalising, so "/tmp/.." is refused as well.
    if (normalisedPath(path) == "/")
        return false; // never the whole file system
    // -f ignores a missing file; without -r, a folder is not removed.
    return runElevated("/bin/rm", {"-f"}, {path});
}

bool ServiceUtils::copyFileWithElevatedPrivilegesFromPath(const QString& source,
                                                          const QString& destination)
{
    // -P copies a link as a link, so rights never read through one; -T never copies into a folder.
    return runElevated("/bin/cp", {"-f", "-P", "-T"}, {source, destination});
}

bool ServiceUtils::copyLinkWithElevatedPrivilegesFromPath(const QString& target,
                                                          const QString& linkPath)
{
    // -T treats linkPath as the name of the link, never as a folder to put it in. The target is
    // normalised too, so the link stores an absolute path.
    return runElevated("/bin/ln", {"-s", "-T"}, {target, linkPath});
}

bool ServiceUtils::createFolderWithElevatedPrivilegesAtPath(const QString& path)
{
    // -p creates missing parents and succeeds when the folder already exists.
    return runElevated("/bin/mkdir", {"-p"}, {path});
}

bool ServiceUtils::moveFileWithElevatedPrivilegesFromPath(const QString& source,
                                                          const QString& destination)
{
    // -f overwrites without asking; -T never moves into a folder named by destination.
    return runElevated("/bin/mv", {"-f", "-T"}, {source, destination});
}

bool ServiceUtils::adjustSpotlight()
{
    return false;
}

bool ServiceUtils::isSpotlightAdjusted()
{
    return false;
}

// Others.

QString ServiceUtils::hashStringFromString(const QString& text)
{
    // A null string gives an empty result, while an empty but non-null string is hashed.
    if (text.isNull())
        return {};
    // The fixed seed 0 makes the number depend only on the text, not on the seed Qt picks for each
    // process.
    return QString::number(qHash(text, 0));
}

QStringList ServiceUtils::pathesForBundleID(const QString& bundleIdentifier)
{
    QStringList paths;
    // Each desktop id is looked up in the applications folders, and ids with no file are skipped.
    for (const QString& id : Workspace::desktopIdsForBundleIdentifier(bundleIdentifier)) {
        const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
        if (!path.isEmpty())
            paths << path;
    }
    // Removes duplicates, keeping the first occurrence of each path.
    paths.removeDuplicates();
    return paths;
}

void ServiceUtils::setNetworkReachability(std::unique_ptr<NetworkReachability> reachability)
{
    std::lock_guard lock(services().mutex);
    // A null argument restores the system implementation.
    services().reachability = reachability
                                  ? std::shared_ptr<NetworkReachability>(std::move(reachability))
                                  : std::make_shared<SystemNetworkReachability>();
}

void ServiceUtils::setPrivilegedRunner(std::unique_ptr<PrivilegedRunner> runner)
{
    std::lock_guard lock(services().mutex);
    // A null argument restores the default runner.
    services().runner = runner ? std::shared_ptr<PrivilegedRunner>(std::move(runner))
                               : std::make_shared<PkexecRunner>();
}

void ServiceUtils::setFormPoster(std::unique_ptr<FormPoster> poster)
{
    std::lock_guard lock(services().mutex);
    // Unlike the other setters, a null poster leaves none.
    services().poster = std::move(poster);
}
