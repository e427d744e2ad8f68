#pragma once
// Deletes an object that is not a QObject on a later turn of the main event loop, the way
// QObject::deleteLater does, for an owner that must let go of an object from inside one of that
// object's own calls. As with deleteLater, an object still waiting when the application ends is
// left alone rather than destroyed during the application's own clean-up.
#include <QObject>

#include <memory>

template <class T> void deferredDelete(std::unique_ptr<T> object)
{
    if (!object)
        return;
    // The holder's connection owns the object; both go when the holder is deleted.
    auto* holder = new QObject;
    QObject::connect(holder, &QObject::destroyed,
                     [owned = std::shared_ptr<T>(std::move(object))] {});
    holder->deleteLater();
}
