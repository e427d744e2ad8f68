#pragma once
// The user's settings, kept in an INI file in the XDG config folder (QSettings). Registered
// defaults live only in memory and apart from stored values: a value that was never stored reads as
// the registered default, and `object` tells "absent" (an invalid QVariant) from a stored 0. Typed
// getters answer 0, false or empty for absent keys, as the callers expect. Values keep their type
// across a restart: numbers, booleans, strings, lists and maps. Settings written on a worker thread
// are allowed; reading and writing are serialised.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <mutex>

class QSettings;

class UserDefaults {
public:
    // The application's settings (the "standard user defaults").
    static UserDefaults& standard();
    // Settings in the given INI file (tests, or a second domain).
    explicit UserDefaults(const QString& iniFilePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // Adds to the registered defaults (a later registration of a key wins); stores nothing.
    void registerDefaults(const QVariantMap& defaults);
    QVariant registeredDefault(const QString& key) const;

    // The stored value, else the registered default, else an invalid QVariant.
    QVariant object(const QString& key) const;
    bool contains(const QString& key) const;
    bool hasStoredValue(const QString& key) const;

    QString string(const QString& key) const;
    bool boolValue(const QString& key) const;
    qint64 integer(const QString& key) const;
    double doubleValue(const QString& key) const;
    QVariantMap dictionary(const QString& key) const;
    QVariantList array(const QString& key) const;

    // An invalid value removes the key, as removeObject does.
    void setObject(const QString& key, const QVariant& value);
    void setBool(const QString& key, bool value) { setObject(key, value); }
    void setInteger(const QString& key, qint64 value) { setObject(key, value); }
    void setDouble(const QString& key, double value) { setObject(key, value); }
    void setString(const QString& key, const QString& value) { setObject(key, value); }
    // Removes the stored value; the registered default (if any) shows through again.
    void removeObject(const QString& key);

    // Writes pending changes to disk (also done on destruction and at exit).
    void synchronize();
    QString filePath() const;

private:
    mutable std::mutex mutex_;
    std::unique_ptr<QSettings> settings_;
    QVariantMap registered_;
};
