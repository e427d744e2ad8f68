#pragma once
// The values the retouch sliders return to on a reset, and against which the palette tells
// whether the retouch adjustments were changed: the resource "DrawingToolbarRetouchDefaultValues"
// (JSON), an object from the retouch field names ("_exposureBackground", ...) to numbers. The
// contrast value is the factor the canvas takes (1 is neutral), not the slider's position.
//
// A key that is missing reads as 0. A resource that is missing or malformed reads as empty (with a
// warning): every reset then sets the retouch values to 0 and no change is ever seen.
#include <QByteArray>
#include <QMap>
#include <QString>

class RetouchDefaultValues {
public:
    static inline const QString kResourceName =
        QStringLiteral("DrawingToolbarRetouchDefaultValues");

    RetouchDefaultValues() = default;
    // The application's resource, read once.
    static const RetouchDefaultValues& bundled();
    // Values parsed from JSON text; non-numeric values read as 0.
    static RetouchDefaultValues fromJson(const QByteArray& json);

    float value(const QString& key) const { return values_.value(key, 0.0f); }
    const QMap<QString, float>& values() const { return values_; }

private:
    QMap<QString, float> values_;
};
