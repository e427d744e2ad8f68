#pragma once
// The conversions between what the palette's controls show and what the canvas is told.
//
// Contrast: the slider runs 3.5 to 4.5 with 4 in the middle; the canvas takes a factor with 1 as
// neutral, 0.875 at the low end and 1.5 at the high end. Temperature: the slider runs 0.6 to 1.4
// with 1 as neutral; the canvas takes kelvin, 4700 to 11900 with 6500 as neutral. Precision: the
// tags 0, 1, 2 of the precision buttons become 0, 0.5 and 1.
#include <QString>

namespace PaletteValueMapping {

double contrastFromSlider(double sliderValue);
double sliderFromContrast(double contrast);
double kelvinFromTemperature(double temperature);
// Any tag other than 1 or 2 gives 0.
double qualityValueForTag(long tag);
// The erase result cache's key: the method's name followed by the precision tag ("velmar2"), the
// bare name for a tag other than 0, 1 or 2, empty without a method.
QString methodKey(const QString& methodName, long precisionTag);

} // namespace PaletteValueMapping
