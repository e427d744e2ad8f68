// UserDefaults: values that JSON can hold (numbers, booleans, strings, lists and maps of them) are
// written as compact JSON text, so an INI file keeps their types and stays readable; anything else
// (byte arrays, dates) goes through QSettings' own encoding. Text that is not JSON (a hand-edited
// file) reads back as the plain string.
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QStandardPaths>

namespace {

bool isJsonScalar(int type)
{
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QString:
        return true;
    default:
        return false;
    }
}

bool fitsJson(const QVariant& value)
{
    const int type = value.typeId();
    if (isJsonScalar(type) || type == QMetaType::QStringList)
        return true;
    if (type == QMetaType::QVariantList) {
        // Lists and maps qualify only if every element does: a list of maps of strings fits, but
        // one byte array inside sends the whole value to QSettings' own encoding.
        const auto list = value.toList();
        return std::all_of(list.begin(), list.end(), fitsJson);
    }
    if (type == QMetaType::QVariantMap) {
        const auto map = value.toMap();
        return std::all_of(map.begin(), map.end(), fitsJson);
    }
    return false;
}

QString encode(const QVariant& value)
{
    QJsonArray wrapper;
    // The value is wrapped in an array because QJsonDocument serializes only arrays and objects at
    // top level. The outer brackets are then cut off: 5 gives "[5]" and is stored as 5, "hi" is
    // stored as "hi" with its quotes.
    wrapper.append(QJsonValue::fromVariant(value));
    const QByteArray json = QJsonDocument(wrapper).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QVariant decode(const QVariant& stored)
{
    // Values that QSettings decoded itself (byte arrays, dates) are not JSON text and are returned
    // unchanged.
    if (stored.typeId() != QMetaType::QString)
        return stored;
    const QString text = stored.toString();
    QJsonParseError error{};
    // The text is parsed inside brackets, mirroring encode. Unquoted "hello" fails to parse and
    // "1,2" yields two elements, so both come back as the plain text.
    const auto document = QJsonDocument::fromJson("[" + text.toUtf8() + "]", &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return text;
    return document.array().first().toVariant();
}

QString standardFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QString name = QCoreApplication::applicationName();
    // Without an application name, a fixed file name is used, so the path is never just ".conf".
    if (name.isEmpty())
        name = QStringLiteral("Quorvel");
    return folder + "/" + name + ".conf";
}

} // namespace

UserDefaults& UserDefaults::standard()
{
    // Created on the first call and kept for the life of the program.
    static UserDefaults defaults(standardFilePath());
    return defaults;
}

UserDefaults::UserDefaults(const QString& iniFilePath)
    : settings_(std::make_unique<QSettings>(iniFilePath, QSettings::IniFormat))
{
}

UserDefaults::~UserDefaults()
{
    // Pending writes reach the file when the object is destroyed.
    synchronize();
}

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    std::lock_guard lock(mutex_);
    // Registering a key again replaces its earlier default.
    registered_.insert(defaults);
}

QVariant UserDefaults::registeredDefault(const QString& key) const
{
    std::lock_guard lock(mutex_);
    return registered_.value(key);
}

QVariant UserDefaults::object(const QString& key) const
{
    std::lock_guard lock(mutex_);
    // A stored value wins over the registered default; with neither, the result is an invalid
    // QVariant.
    if (settings_->contains(key))
        return decode(settings_->value(key));
    return registered_.value(key);
}

bool UserDefaults::contains(const QString& key) const
{
    // True for a registered default even when nothing is stored; hasStoredValue tests the file
    // alone.
    return object(key).isValid();
}

bool UserDefaults::hasStoredValue(const QString& key) const
{
    std::lock_guard lock(mutex_);
    return settings_->contains(key);
}

QString UserDefaults::string(const QString& key) const
{
    const QVariant value = object(key);
    return value.canConvert<QString>() ? value.toString() : QString();
}

bool UserDefaults::boolValue(const QString& key) const
{
    const QVariant value = object(key);
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        // Strings are read loosely: " YES " and "2" give true, while "no", "" and "1.5"
        // (toLongLong fails and gives 0) give false.
        return text == "yes" || text == "true" || text.toLongLong() != 0;
    }
    return value.toBool();
}

qint64 UserDefaults::integer(const QString& key) const
{
    const QVariant value = object(key);
    // Doubles are truncated toward zero, so 2.9 gives 2 and -2.9 gives -2.
    if (value.typeId() == QMetaType::Double)
        return static_cast<qint64>(value.toDouble());
    return value.toLongLong();
}

double UserDefaults::doubleValue(const QString& key) const
{
    return object(key).toDouble();
}

QVariantMap UserDefaults::dictionary(const QString& key) const
{
    const QVariant value = object(key);
    // A value of another type gives an empty map rather than a conversion.
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QVariantList UserDefaults::array(const QString& key) const
{
    const QVariant value = object(key);
    const int type = value.typeId();
    // A string list is accepted too and returned as a list of string variants.
    return type == QMetaType::QVariantList || type == QMetaType::QStringList ? value.toList()
                                                                             : QVariantList();
}

void UserDefaults::setObject(const QString& key, const QVariant& value)
{
    // Storing an invalid QVariant removes the key. removeObject takes the lock itself, so it is
    // called before this method locks.
    if (!value.isValid()) {
        removeObject(key);
        return;
    }
    std::lock_guard lock(mutex_);
    // JSON-compatible values are stored as compact JSON text; everything else is stored as is.
    settings_->setValue(key, fitsJson(value) ? QVariant(encode(value)) : value);
}

void UserDefaults::removeObject(const QString& key)
{
    std::lock_guard lock(mutex_);
    settings_->remove(key);
}

void UserDefaults::synchronize()
{
    std::lock_guard lock(mutex_);
    settings_->sync();
}

QString UserDefaults::filePath() const
{
    std::lock_guard lock(mutex_);
    return settings_->fileName();
}
