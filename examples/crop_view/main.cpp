// The crop view example: shows a photo in the crop, rotate and zoom view.
//   crop_view [PHOTO] [--crop] [--preset N] [--angle DEGREES] [--screenshot FILE]
// PHOTO defaults to the test suite's coffee.png. --crop starts with the crop tool on, --preset
// chooses a proportion preset, --angle turns the picture freely; --screenshot grabs the window
// once it has settled and quits.
#include "CropViewWindow.h"

#include "kit/SkinFont.h"
#include "platform/image/ImageSource.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

QString optionValue(const QStringList& arguments, const QString& option)
{
    const int at = arguments.indexOf(option);
    return at > 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

// The first argument that is neither an option nor an option's value.
QString photoPath(const QStringList& arguments)
{
    const QStringList optionsWithValues = {QStringLiteral("--preset"), QStringLiteral("--angle"),
                                           QStringLiteral("--screenshot")};
    for (int i = 1; i < arguments.size(); ++i) {
        if (optionsWithValues.contains(arguments[i])) {
            ++i;
            continue;
        }
        if (!arguments[i].startsWith(QLatin1String("--")))
            return arguments[i];
    }
    return QStringLiteral(QUORVEL_EXAMPLE_PHOTO);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvel");
    SkinFont::install();
    const QStringList arguments = QApplication::arguments();
    const QString path = photoPath(arguments);
    QString error;
    const ImageSource source(path);
    const Picture photo = source.isValid() ? source.createImage(&error) : Picture();
    if (photo.isNull()) {
        std::fprintf(stderr, "crop_view: cannot read a picture from %s: %s\n", qPrintable(path),
                     qPrintable(source.isValid() ? error : source.errorString()));
        return 1;
    }

    CropViewWindow window;
    window.resize(1100, 760);
    window.show();
    TLImageView& view = window.imageView();
    QTimer::singleShot(0, &window, [&] {
        view.setImage(photo, false);
        if (arguments.contains(QStringLiteral("--crop")))
            view.setCropToolOn(true);
        const QString preset = optionValue(arguments, QStringLiteral("--preset"));
        if (!preset.isEmpty())
            view.setProportionsConstrain(preset.toInt());
        const QString angle = optionValue(arguments, QStringLiteral("--angle"));
        if (!angle.isEmpty())
            view.rotateImageForCropToAngle(angle.toDouble(), false);
    });

    const QString screenshot = optionValue(arguments, QStringLiteral("--screenshot"));
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(1500, &window, [&window, screenshot] {
            // Exits with an error when the picture could not be saved.
            QApplication::exit(window.grab().save(screenshot) ? 0 : 1);
        });
    }
    return app.exec();
}
