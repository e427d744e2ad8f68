// The black-body rows: exact at the fixed rows, filled between them without overshoot, looked up
// by truncation and clamped at both ends.
#include "canvas/filters/BlackBodyTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(BlackBodyTable, FixedRowsAreExact)
{
    struct Case {
        int kelvin;
        float r, g, b;
    };
    const Case cases[] = {
        {2000, 1.0000f, 0.2647f, 0.0100f},  {3000, 1.0000f, 0.4870f, 0.1411f},
        {6000, 1.0000f, 0.9019f, 0.8473f},  {6500, 1.0000f, 0.9436f, 0.9621f},
        {6600, 1.0000f, 0.9513f, 0.9844f},  {6700, 0.9937f, 0.9526f, 1.0000f},
        {7000, 0.9337f, 0.9150f, 1.0000f},  {21000, 0.4126f, 0.5275f, 1.0000f},
        {40000, 0.3563f, 0.4745f, 1.0000f},
    };
    for (const auto& c : cases) {
        const auto& row = BlackBodyTable::rowForTemperature(float(c.kelvin));
        EXPECT_EQ(row.red, c.r) << c.kelvin;
        EXPECT_EQ(row.green, c.g) << c.kelvin;
        EXPECT_EQ(row.blue, c.b) << c.kelvin;
    }
}

TEST(BlackBodyTable, RowsBetweenFollowTheCurveScaledToOne)
{
    const auto& rows = BlackBodyTable::rows();
    ASSERT_EQ(rows.size(), 381u);
    for (int i = 0; i < BlackBodyTable::rowCount; ++i) {
        const int kelvin = BlackBodyTable::kFirstKelvin + i * BlackBodyTable::kElvinStep;
        const auto& row = rows[i];
        // Red leads up to 6600 K, blue from 6700 K on.
        EXPECT_EQ(kelvin <= 6600 ? row.red : row.blue, 1.0f) << kelvin;
        for (const float v : {row.red, row.green, row.blue}) {
            EXPECT_GT(v, 0.0f) << kelvin;
            EXPECT_LE(v, 1.0f) << kelvin;
            EXPECT_FLOAT_EQ(v, std::round(v * 10000) / 10000) << kelvin << " has four decimals";
        }
        if (i == 0)
            continue;
        // Going hotter, green and blue rise below 6600 K; red and green fall above 6700 K.
        const auto& cooler = rows[i - 1];
        if (kelvin <= 6600) {
            EXPECT_GE(row.green, cooler.green) << kelvin;
            EXPECT_GE(row.blue, cooler.blue) << kelvin;
        } else if (kelvin > 6700) {
            EXPECT_LE(row.red, cooler.red) << kelvin;
            EXPECT_LE(row.green, cooler.green) << kelvin;
        }
    }
    // A row between fixed ones lies between them.
    const auto& mid = BlackBodyTable::rowForTemperature(2500);
    EXPECT_GT(mid.green, 0.2647f);
    EXPECT_LT(mid.green, 0.4870f);
}

TEST(BlackBodyTable, LookupTruncatesAndClamps)
{
    struct Case {
        float kelvin;
        int row;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {6549, 45}, {6500, 45},   {6599.9f, 45}, {2000, 0},    {2099, 0},  {1950, 0}, {1500, 0},
        {-1e9f, 0}, {40000, 380}, {45000, 380},  {1e20f, 380}, {inf, 380}, {-inf, 0}, {nan, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlackBodyTable::rowIndexForTemperature(c.kelvin), c.row) << c.kelvin;
}

} // namespace
