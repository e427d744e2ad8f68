// Registers the bundled Open Sans faces. Sizes are set in pixels rather than Qt points so that
// "13 points" means 13 device-independent pixels on every screen, as the layouts assume.
#include "kit/SkinFont.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QtGlobal>

namespace SkinFont {

namespace {

// Folder of the bundled font files among the compiled-in resources.
const QString kFontsFolder = QStringLiteral(":/fonts");

bool registerBundledFaces()
{
    bool any = false;
    QDirIterator files(kFontsFolder, {QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                       QDir::Files);
    while (files.hasNext()) {
        const QString path = files.next();
        if (QFontDatabase::addApplicationFont(path) >= 0)
            any = true;
        else
            qWarning("SkinFont: cannot register %s", qPrintable(path));
    }
    return any || QFontDatabase::families().contains(family());
}

} // namespace

bool install()
{
    static const bool kInstalled = registerBundledFaces();
    return kInstalled;
}

QString family()
{
    return QStringLiteral("Open Sans");
}

QFont font(qreal pointSize, QFont::Weight weight)
{
    install();
    QFont result(family());
    result.setPixelSize(qMax(1, qRound(pointSize)));
    result.setWeight(weight);
    result.setStyleStrategy(QFont::PreferAntialias);
    return result;
}

} // namespace SkinFont
