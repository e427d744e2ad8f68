// PluginEnvironment: a pattern is either an absolute path or a variable followed by a path.
#include "export/PluginEnvironment.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// An XDG variable's value when it is an absolute path, otherwise the default under home.
QString xdgFolder(const char* variable, const QString& home, const QString& fallback)
{
    // An unset variable reads as an empty string, which is not absolute, so the default under home
    // is taken, as it is for a relative value.
    const QString value = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QDir(home).filePath(fallback);
}

bool climbs(const QString& path)
{
    // Only whole segments are compared, so "a..b" passes but "a/../b" is refused, before cleanPath
    // could hide the climb.
    return path.split('/').contains(QStringLiteral(".."));
}

} // namespace

PluginEnvironment::PluginEnvironment(QString home, QString configHome, QString dataHome)
    : home_(std::move(home)), configHome_(std::move(configHome)), dataHome_(std::move(dataHome))
{
}

PluginEnvironment PluginEnvironment::fromProcess()
{
    // QDir::homePath() is used only when HOME is unset.
    const QString home = QDir::cleanPath(qEnvironmentVariable("HOME", QDir::homePath()));
    return PluginEnvironment(home, xdgFolder("XDG_CONFIG_HOME", home, QStringLiteral(".config")),
                             xdgFolder("XDG_DATA_HOME", home, QStringLiteral(".local/share")));
}

QString PluginEnvironment::expand(const QString& pattern) const
{
    // Group 1 is a name of capitals and underscores, group 2 the optional rest starting with a
    // slash: "$XDG_DATA_HOME/foo" gives XDG_DATA_HOME and "/foo".
    static const QRegularExpression variable(QStringLiteral("^\\$([A-Z_]+)(/.*)?$"));
    if (climbs(pattern))
        return {};
    const auto match = variable.match(pattern);
    // A pattern without a leading variable must already be absolute; "foo/bar" gives an empty
    // string.
    if (!match.hasMatch())
        return QDir::isAbsolutePath(pattern) ? QDir::cleanPath(pattern) : QString();
    const QString name = match.captured(1);
    // Any other variable name maps to an empty string, which fails the absolute test below.
    const QString folder = name == "HOME"              ? home_
                           : name == "XDG_CONFIG_HOME" ? configHome_
                           : name == "XDG_DATA_HOME"   ? dataHome_
                                                       : QString();
    // This also refuses an empty or relative stored folder, such as those of a default-constructed
    // environment.
    if (!QDir::isAbsolutePath(folder))
        return {};
    // With home "/home/u", "$HOME" alone gives "/home/u" and "$HOME/.vst/" gives "/home/u/.vst".
    return QDir::cleanPath(folder + match.captured(2));
}
