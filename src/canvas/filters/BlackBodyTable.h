// The colour of a black body from 2000 K to 40000 K in steps of 100 K, scaled so that its largest
// component is exactly 1 and kept to four decimals. The colour-temperature filter divides one row
// by another to move the white point.
//
// The rows at each 1000 K (and 6500, 6600, 6700 K) are fixed values; the rows between them are
// filled once by a monotone cubic through the fixed rows, so they are exact at the fixed rows,
// never overshoot them and keep red at 1 up to 6600 K and blue at 1 from 6700 K on.
#pragma once

#include <array>

namespace BlackBodyTable {

struct Row {
    float red;
    float green;
    float blue;
};

inline constexpr int kFirstKelvin = 2000;
inline constexpr int kLastKelvin = 40000;
inline constexpr int kElvinStep = 100;
inline constexpr int rowCount = (kLastKelvin - kFirstKelvin) / kElvinStep + 1; // 381

// All rows, row 0 for 2000 K.
const std::array<Row, rowCount>& rows();

// The row for a temperature: the whole part of (kelvin - 2000) / 100, clamped to the table, so
// 6549 K gives the 6500 K row, 1500 K the first row and 45000 K the last. NaN gives the first row.
int rowIndexForTemperature(float kelvin);
const Row& rowForTemperature(float kelvin);

} // namespace BlackBodyTable
