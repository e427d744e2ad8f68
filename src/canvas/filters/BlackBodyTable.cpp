// Black-body rows: the fixed rows and the monotone cubic that fills the rest (see the header).
#include "canvas/filters/BlackBodyTable.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace BlackBodyTable {
namespace {

// One anchor of the curve, a temperature and its colour. The anchors must stay in ascending
// kelvin, because the slopes and the segment search below read them in that order.
struct FixedRow {
    int kelvin;
    Row colour;
};

// Colour of a black body at these temperatures, largest component 1, four decimals.
constexpr FixedRow kFixedRows[] = {
    {2000, {1.0000f, 0.2647f, 0.0100f}},  {3000, {1.0000f, 0.4870f, 0.1411f}},
    {4000, {1.0000f, 0.6636f, 0.3583f}},  {5000, {1.0000f, 0.7992f, 0.6045f}},
    {6000, {1.0000f, 0.9019f, 0.8473f}},  {6500, {1.0000f, 0.9436f, 0.9621f}},
    {6600, {1.0000f, 0.9513f, 0.9844f}},  {6700, {0.9937f, 0.9526f, 1.0000f}},
    {7000, {0.9337f, 0.9150f, 1.0000f}},  {8000, {0.7874f, 0.8187f, 1.0000f}},
    {9000, {0.6925f, 0.7522f, 1.0000f}},  {10000, {0.6268f, 0.7039f, 1.0000f}},
    {11000, {0.5791f, 0.6674f, 1.0000f}}, {12000, {0.5431f, 0.6389f, 1.0000f}},
    {13000, {0.5152f, 0.6162f, 1.0000f}}, {14000, {0.4930f, 0.5978f, 1.0000f}},
    {15000, {0.4749f, 0.5824f, 1.0000f}}, {16000, {0.4599f, 0.5696f, 1.0000f}},
    {17000, {0.4474f, 0.5586f, 1.0000f}}, {18000, {0.4367f, 0.5492f, 1.0000f}},
    {19000, {0.4275f, 0.5410f, 1.0000f}}, {20000, {0.4196f, 0.5339f, 1.0000f}},
    {21000, {0.4126f, 0.5275f, 1.0000f}}, {22000, {0.4064f, 0.5219f, 1.0000f}},
    {23000, {0.4010f, 0.5169f, 1.0000f}}, {24000, {0.3961f, 0.5123f, 1.0000f}},
    {25000, {0.3917f, 0.5083f, 1.0000f}}, {26000, {0.3877f, 0.5045f, 1.0000f}},
    {27000, {0.3841f, 0.5012f, 1.0000f}}, {28000, {0.3809f, 0.4981f, 1.0000f}},
    {29000, {0.3779f, 0.4952f, 1.0000f}}, {30000, {0.3751f, 0.4926f, 1.0000f}},
    {31000, {0.3726f, 0.4902f, 1.0000f}}, {32000, {0.3702f, 0.4879f, 1.0000f}},
    {33000, {0.3680f, 0.4858f, 1.0000f}}, {34000, {0.3660f, 0.4839f, 1.0000f}},
    {35000, {0.3641f, 0.4821f, 1.0000f}}, {36000, {0.3624f, 0.4804f, 1.0000f}},
    {37000, {0.3607f, 0.4788f, 1.0000f}}, {38000, {0.3592f, 0.4773f, 1.0000f}},
    {39000, {0.3577f, 0.4759f, 1.0000f}}, {40000, {0.3563f, 0.4745f, 1.0000f}},
};
constexpr std::size_t kFixedCount = std::size(kFixedRows);

// Slopes of a shape-preserving cubic (Fritsch-Butland): zero at a local extremum or where the
// curve is flat on either side, so no value leaves the range of its neighbours.
std::vector<double> monotoneSlopes(const std::vector<double>& x, const std::vector<double>& y)
{
    // Needs at least two anchors; with fewer, secant has no front or back to read.
    const std::size_t n = x.size();
    std::vector<double> secant(n - 1);
    for (std::size_t k = 0; k + 1 < n; ++k)
        secant[k] = (y[k + 1] - y[k]) / (x[k + 1] - x[k]);
    std::vector<double> slope(n);
    // The end slopes are the end secants, with no sign test, since each end has only one
    // neighbour.
    slope.front() = secant.front();
    slope.back() = secant.back();
    for (std::size_t k = 1; k + 1 < n; ++k) {
        // Example: red at 6600 K has secants 0 (6500 to 6600 K, both 1) and negative (down to
        // 0.9937), so its slope is 0. With slope 0 at 6500 K as well, the segment between them
        // stays exactly 1.
        if (secant[k - 1] * secant[k] <= 0.0) {
            slope[k] = 0.0;
            continue;
        }
        const double hLeft = x[k] - x[k - 1];
        const double hRight = x[k + 1] - x[k];
        // A weighted harmonic mean of two secants of one sign. From 6000 to 6500 to 6600 K, hLeft
        // 500 and hRight 100 give weights 700 and 1100, so the right secant counts more.
        const double wLeft = 2.0 * hRight + hLeft;
        const double wRight = hRight + 2.0 * hLeft;
        slope[k] = (wLeft + wRight) / (wLeft / secant[k - 1] + wRight / secant[k]);
    }
    return slope;
}

// The cubic Hermite value at t in [0, 1] of the segment k.
double hermite(const std::vector<double>& x, const std::vector<double>& y,
               const std::vector<double>& slope, std::size_t k, double at)
{
    // The slopes are per kelvin; multiplying them by h makes them slopes per unit of t. At t = 0
    // the value is y[k], and at t = 1 it is y[k + 1].
    const double h = x[k + 1] - x[k];
    const double t = (at - x[k]) / h;
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * y[k] + (t3 - 2 * t2 + t) * h * slope[k] +
           (-2 * t3 + 3 * t2) * y[k + 1] + (t3 - t2) * h * slope[k + 1];
}

float toFourDecimals(double value)
{
    // Example: 0.94361 becomes 9436.1, rounds to 9436 and gives 0.9436, stored as the nearest
    // float.
    return float(std::round(value * 10000.0) / 10000.0);
}

// One component of every row, read from the fixed rows by `component`.
template <class Component> std::vector<float> interpolatedComponent(Component component)
{
    // Each component gets its own curve, so the anchors are read afresh and its own slopes are
    // computed.
    std::vector<double> x, y;
    for (const FixedRow& fixed : kFixedRows) {
        x.push_back(fixed.kelvin);
        y.push_back(component(fixed.colour));
    }
    const std::vector<double> slope = monotoneSlopes(x, y);
    std::vector<float> values(rowCount);
    // The rows rise in kelvin, so the segment only moves forward. At 6600 K it stops on the
    // segment from 6500 to 6600 K, where t = 1 gives the fixed value exactly.
    std::size_t segment = 0;
    for (int i = 0; i < rowCount; ++i) {
        const double kelvin = kFirstKelvin + i * kElvinStep;
        // The bound keeps segment + 1 inside the anchors, so 40000 K is read at t = 1 of the last
        // segment.
        while (segment + 2 < kFixedCount && kelvin > x[segment + 1])
            ++segment;
        values[i] = toFourDecimals(hermite(x, y, slope, segment, kelvin));
    }
    return values;
}

// Three separate passes, one per component, are joined row by row.
std::array<Row, rowCount> buildRows()
{
    const auto red = interpolatedComponent([](const Row& r) { return r.red; });
    const auto green = interpolatedComponent([](const Row& r) { return r.green; });
    const auto blue = interpolatedComponent([](const Row& r) { return r.blue; });
    std::array<Row, rowCount> table{};
    for (int i = 0; i < rowCount; ++i)
        table[i] = {red[i], green[i], blue[i]};
    return table;
}

} // namespace

const std::array<Row, rowCount>& rows()
{
    // Built on the first call only; the language makes that first initialisation run once, even
    // when threads call together.
    static const std::array<Row, rowCount> table = buildRows();
    return table;
}

int rowIndexForTemperature(float kelvin)
{
    // Example: 39999 K gives 379.99 and row 379 (39900 K), while 40000 K gives 380, the last row.
    // int() truncates and never rounds.
    const float row = (kelvin - float(kFirstKelvin)) / float(kElvinStep);
    // Compared in float first: converting NaN or a huge value to int is undefined.
    if (!(row >= 0.0f))
        return 0;
    if (row >= float(rowCount - 1))
        return rowCount - 1;
    return int(row);
}

const Row& rowForTemperature(float kelvin)
{
    return rows()[rowIndexForTemperature(kelvin)];
}

} // namespace BlackBodyTable
