#pragma once
// One picture of the media browser: its name and its location, a file path (a string) or a URL;
// an object whose location is not known has an invalid location.
#include <QString>
#include <QUrl>
#include <QVariant>

struct MediaObject {
    QString name;
    QVariant location;

    // The location as a URL: a path becomes a file URL, a URL stays; empty for anything else.
    QUrl locationUrl() const
    {
        if (location.typeId() == QMetaType::QUrl)
            return location.toUrl();
        if (location.typeId() == QMetaType::QString && !location.toString().isEmpty())
            return QUrl::fromLocalFile(location.toString());
        return {};
    }
    // The file path of a local location; empty otherwise.
    QString path() const
    {
        const QUrl url = locationUrl();
        return url.isLocalFile() ? url.toLocalFile() : QString();
    }
};
