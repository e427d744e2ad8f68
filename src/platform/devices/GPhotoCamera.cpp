// GPhotoCamera: the library's camera, context and lists behind one object. The context carries
// our cancel flag (the library asks it between steps) and keeps the last error message the
// library reported, which says more than the numeric result. Downloads go through a write
// handler, so data streams into the caller's device chunk by chunk and cancelling is seen at
// every chunk.
#include "platform/devices/GPhotoCamera.h"

#include <QIODevice>

#include <gphoto2/gphoto2.h>

namespace {

// How deep folder listing goes: cameras keep a few levels ("/store_00010001/DCIM/100CANON"); a
// deeper tree is a loop through links on a card, not photos.
constexpr int kMaximumFolderDepth = 16;

// Owns a library object and frees it with the library's own free function, which returns an int
// status; the deleter is stored in the pointer, so each owner passes it at construction.
template <class Object> using LibraryPointer = std::unique_ptr<Object, int (*)(Object*)>;

// A null pointer from the library gives a null QString.
QString fromLibrary(const char* text)
{
    return text != nullptr ? QString::fromUtf8(text) : QString();
}

// Joins camera paths with exactly one "/": "/" and "DCIM" give "/DCIM", and "/DCIM" and "100CANON"
// give "/DCIM/100CANON".
QString joinedFolder(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The names of a list (file or folder names), in order.
std::vector<QString> namesOf(CameraList* list)
{
    std::vector<QString> names;
    const int count = gp_list_count(list);
    for (int i = 0; i < count; ++i) {
        const char* name = nullptr;
        // An entry whose name cannot be read is skipped, so the result may be shorter than the
        // list's count.
        if (gp_list_get_name(list, i, &name) == GP_OK)
            names.push_back(fromLibrary(name));
    }
    return names;
}

// A fresh, empty list, freed when the returned pointer goes out of scope.
LibraryPointer<CameraList> newList()
{
    CameraList* list = nullptr;
    gp_list_new(&list);
    return {list, gp_list_free};
}

// What a download writes through: the caller's device, the running byte count and the cancel flag.
struct WriteTarget {
    QIODevice& destination;
    const GPhotoCamera::ByteProgress& progress;
    const GPhotoCamera& camera;
    std::uint64_t written = 0;
};

// The download only writes. The file object is built from these handlers, and the size and read
// handlers report nothing.
int handlerSize(void* /*target*/, uint64_t* size)
{
    *size = 0;
    return GP_OK;
}

int handlerRead(void* /*target*/, unsigned char* /*data*/, uint64_t* length)
{
    *length = 0;
    return GP_OK;
}

// Called by the library for each chunk of downloaded data, and an error result stops the transfer.
// Cancel is checked before the chunk is written, so no data is written after a cancel. A short
// write by the device counts as a write error. progress gets the running total: chunks of 4096 and
// 1000 bytes give 4096, then 5096.
int handlerWrite(void* opaque, unsigned char* data, uint64_t* length)
{
    auto* target = static_cast<WriteTarget*>(opaque);
    if (target->camera.isCancelled())
        return GP_ERROR_CANCEL;
    const auto size = static_cast<qint64>(*length);
    if (target->destination.write(reinterpret_cast<const char*>(data), size) != size)
        return GP_ERROR_IO_WRITE;
    target->written += *length;
    if (target->progress)
        target->progress(target->written);
    return GP_OK;
}

// Tells the camera object which driver serves the model.
int useModel(Camera* camera, const QString& model, GPContext* context)
{
    CameraAbilitiesList* list = nullptr;
    gp_abilities_list_new(&list);
    const LibraryPointer<CameraAbilitiesList> owned(list, gp_abilities_list_free);
    CameraAbilities abilities;
    // Each step runs only when the one before succeeded. The lookup returns the model's index in
    // the list, and the next call takes that index.
    int result = gp_abilities_list_load(list, context);
    if (result >= GP_OK)
        result = gp_abilities_list_lookup_model(list, model.toUtf8().constData());
    if (result >= GP_OK)
        result = gp_abilities_list_get_abilities(list, result, &abilities);
    return result >= GP_OK ? gp_camera_set_abilities(camera, abilities) : result;
}

// Tells the camera object which port it is on ("usb:001,004", "disk:/media/card").
int usePort(Camera* camera, const QString& path)
{
    GPPortInfoList* list = nullptr;
    gp_port_info_list_new(&list);
    const LibraryPointer<GPPortInfoList> owned(list, gp_port_info_list_free);
    GPPortInfo info;
    // Same chain as useModel, for the port path: load, find the path's index, read its info, then
    // give it to the camera.
    int result = gp_port_info_list_load(list);
    if (result >= GP_OK)
        result = gp_port_info_list_lookup_path(list, path.toUtf8().constData());
    if (result >= GP_OK)
        result = gp_port_info_list_get_info(list, result, &info);
    return result >= GP_OK ? gp_camera_set_port_info(camera, info) : result;
}

} // namespace

// State shared by every call of one GPhotoCamera. The context made here lives as long as this
// object, and camera stays null until open() first creates it.
struct GPhotoCamera::Library {
    GPContext* context = gp_context_new();
    Camera* camera = nullptr;
    bool initialised = false;
    QString lastMessage;

    // The error handler gets this object's address as its data, so a Library must stay where it
    // is; copying is deleted below.
    Library() { gp_context_set_error_func(context, &Library::noteError, this); }
    ~Library()
    {
        // Exit is sent only to a camera whose init succeeded. A camera left by a failed open() is
        // only freed.
        if (camera != nullptr) {
            if (initialised)
                gp_camera_exit(camera, context);
            gp_camera_free(camera);
        }
        gp_context_unref(context);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    static void noteError(GPContext* /*context*/, const char* text, void* data)
    {
        // Keeps only the latest message. Callers clear it before each operation, so a stale
        // message is not reported.
        static_cast<Library*>(data)->lastMessage = fromLibrary(text).trimmed();
    }
    static GPContextFeedback askCancel(GPContext* /*context*/, void* data)
    {
        // The data is the GPhotoCamera that installed this function, so a cancel() from any thread
        // reaches the library through the atomic flag.
        return static_cast<const GPhotoCamera*>(data)->isCancelled() ? GP_CONTEXT_FEEDBACK_CANCEL
                                                                     : GP_CONTEXT_FEEDBACK_OK;
    }
};

std::vector<CameraDeviceInfo> GPhotoCamera::autodetect(QString* error)
{
    // A local Library gives a context for the search. No camera is made and no cancel function is
    // set, so autodetect cannot be cancelled.
    Library library;
    const auto list = newList();
    const int result = gp_camera_autodetect(list.get(), library.context);
    if (result < GP_OK) {
        if (error != nullptr)
            *error = library.lastMessage.isEmpty() ? fromLibrary(gp_result_as_string(result))
                                                   : library.lastMessage;
        return {};
    }
    std::vector<CameraDeviceInfo> cameras;
    // Each list entry pairs a model name with its port, held as the value.
    for (int i = 0; i < gp_list_count(list.get()); ++i) {
        const char* model = nullptr;
        const char* port = nullptr;
        gp_list_get_name(list.get(), i, &model);
        gp_list_get_value(list.get(), i, &port);
        cameras.push_back({fromLibrary(model), fromLibrary(port)});
    }
    return cameras;
}

GPhotoCamera::GPhotoCamera(CameraDeviceInfo device)
    : device_(std::move(device)), library_(std::make_unique<Library>())
{
    // Passes this as the data. GPhotoCamera has copying deleted and so no implicit move, which
    // keeps the pointer valid for the context's whole life.
    gp_context_set_cancel_func(library_->context, &Library::askCancel, this);
}

GPhotoCamera::~GPhotoCamera() = default;

bool GPhotoCamera::isOpen() const
{
    return library_->initialised;
}

bool GPhotoCamera::open(QString* error)
{
    if (library_->initialised)
        return true;
    // Cleared so that any message reported comes from this attempt.
    library_->lastMessage.clear();
    // The camera object outlives a failed attempt and is reused by the next one, so a retry never
    // makes a second one.
    if (library_->camera == nullptr)
        gp_camera_new(&library_->camera);
    int result = useModel(library_->camera, device_.model, library_->context);
    if (result >= GP_OK)
        result = usePort(library_->camera, device_.port);
    if (result >= GP_OK)
        result = gp_camera_init(library_->camera, library_->context);
    if (result < GP_OK) {
        if (error != nullptr)
            *error = failure(result);
        return false;
    }
    // Set only after init succeeds; the destructor checks it to decide whether to exit the camera.
    library_->initialised = true;
    return true;
}

bool GPhotoCamera::listFiles(std::vector<CameraFileEntry>& files, QString* error)
{
    if (!open(error))
        return false;
    library_->lastMessage.clear();
    // Starts the recursive walk at the root, at depth 0.
    return listFolder(QStringLiteral("/"), 0, files, error);
}

bool GPhotoCamera::listFolder(const QString& folder, int depth, std::vector<CameraFileEntry>& files,
                              QString* error)
{
    const QByteArray path = folder.toUtf8();
    const auto fileList = newList();
    // A folder's files are read before its subfolders, so each folder's files come ahead of its
    // children's.
    int result = gp_camera_folder_list_files(library_->camera, path.constData(), fileList.get(),
                                             library_->context);
    if (result >= GP_OK) {
        for (const QString& name : namesOf(fileList.get()))
            files.push_back(entryFor(folder, name));
    }
    const auto folderList = newList();
    if (result >= GP_OK)
        result = gp_camera_folder_list_folders(library_->camera, path.constData(), folderList.get(),
                                               library_->context);
    // Checked once per folder, so a cancel stops the walk at the next folder.
    if (result >= GP_OK && isCancelled())
        result = GP_ERROR_CANCEL;
    if (result < GP_OK) {
        if (error != nullptr)
            *error = failure(result);
        return false;
    }
    // At the limit, the folder's own files are kept but its subfolders are not read. With the root
    // at 0, folders down to depth 16 are listed.
    if (depth >= kMaximumFolderDepth)
        return true;
    for (const QString& name : namesOf(folderList.get())) {
        // The first failure ends the whole walk; the entries gathered so far stay in files.
        if (!listFolder(joinedFolder(folder, name), depth + 1, files, error))
            return false;
    }
    return true;
}

CameraFileEntry GPhotoCamera::entryFor(const QString& folder, const QString& name)
{
    CameraFileEntry entry{folder, name, {}, 0};
    CameraFileInfo info{};
    // One info call per file. If it fails, the entry keeps an empty type and size 0 rather than
    // failing the listing.
    if (gp_camera_file_get_info(library_->camera, folder.toUtf8().constData(),
                                name.toUtf8().constData(), &info, library_->context) < GP_OK)
        return entry;
    // fields is a bitmask telling which members the camera filled in.
    if ((info.file.fields & GP_FILE_INFO_TYPE) != 0)
        entry.mimeType = fromLibrary(info.file.type);
    if ((info.file.fields & GP_FILE_INFO_SIZE) != 0)
        entry.size = info.file.size;
    return entry;
}

bool GPhotoCamera::download(const CameraFileEntry& entry, QIODevice& destination,
                            const ByteProgress& progress, QString* error)
{
    if (!open(error))
        return false;
    library_->lastMessage.clear();
    // target lives on this stack frame and the file object is released when this function returns,
    // so the handler never runs after target is gone.
    WriteTarget target{destination, progress, *this};
    CameraFileHandler handler{handlerSize, handlerRead, handlerWrite};
    CameraFile* fileObject = nullptr;
    gp_file_new_from_handler(&fileObject, &handler, &target);
    const LibraryPointer<CameraFile> file(fileObject, gp_file_unref);
    // A cancel made before the transfer skips the library call altogether.
    int result = isCancelled()
                     ? GP_ERROR_CANCEL
                     : gp_camera_file_get(library_->camera, entry.folder.toUtf8().constData(),
                                          entry.name.toUtf8().constData(), GP_FILE_TYPE_NORMAL,
                                          file.get(), library_->context);
    // A cancel that comes after the last chunk still makes the result a failure, so a cancelled
    // download is never reported as complete.
    if (result >= GP_OK && isCancelled())
        result = GP_ERROR_CANCEL;
    if (result < GP_OK && error != nullptr)
        *error = failure(result);
    return result >= GP_OK;
}

QString GPhotoCamera::failure(int result) const
{
    // Order of preference: cancel first, then the library's own message, then the generic text for
    // the result code.
    if (result == GP_ERROR_CANCEL)
        return QStringLiteral("Cancelled.");
    if (!library_->lastMessage.isEmpty())
        return library_->lastMessage;
    return fromLibrary(gp_result_as_string(result));
}
