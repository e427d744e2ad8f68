#pragma once
// At launch, before any window: whether this process becomes Quorvel or hands its request to the
// Quorvel already running in the session.
// - Plug-in mode neither owns the name nor forwards: a host application's editor is its own.
// - A browser's sign-in address ("quorvel:...") always goes to the running Quorvel; without one,
//   a message is printed and the launch ends with kNotHandedOverStatus, opening nothing.
// - Otherwise the first launch takes the name and runs; a later one sends its files (as absolute
//   "file://" addresses) or an activation and ends with status 0. Without a bus, or without an
//   answer from the running one, it runs by itself.
#include <QDBusConnection>
#include <QStringList>

#include <optional>

class RunningInstance;
struct LaunchArguments;

namespace LaunchHandover {

// The exit status of a sign-in address that reached no running Quorvel.
constexpr int kNotHandedOverStatus = 1;

// Nothing when this process is to run (with instance claimed when it could be), else the
// status it ends with now.
std::optional<int> run(const LaunchArguments& launch, QDBusConnection bus,
                       RunningInstance& instance);

// The files as absolute "file://" addresses, relative paths taken from the current folder.
QStringList fileURIs(const QStringList& files);

} // namespace LaunchHandover
