// The press's mapping from data units to pixels: the checked ScreenX and
// ScreenY, and the fast path every marker takes, which must give the same
// pixels bit for bit.

#include "core/URN.h"
#include "core/UStat.h"
#include "press/GoPress.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

struct TCentreCase {
    const char* Name;
    TMapping Map;
    Extended X, Y;
    bool Fast;      // whether the fast path takes the point
    int32_t PX, PY; // the centre, from either path
};

class MarkerCentre : public ::testing::TestWithParam<TCentreCase> {};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TCentreCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

// The press maps a point to its marker's centre on a fast path that must give
// ScreenX and ScreenY bit for bit: ties to even, wrapping, and the points it
// leaves to the checked mapping.
TEST_P(MarkerCentre, IsTheCheckedMapping) {
    const TCentreCase& C = GetParam();
    TPoint Centre{-7, -7};
    EXPECT_EQ(C.Map.MarkerCentre(TXY{C.X, C.Y}, Centre), C.Fast);
    if (C.Fast) {
        EXPECT_EQ(Centre.X, C.PX);
        EXPECT_EQ(Centre.Y, C.PY);
    } else {
        EXPECT_EQ(Centre.X, -7);
        EXPECT_EQ(Centre.Y, -7);
    }
    if (IsFinite(C.X) && IsFinite(C.Y)) {
        EXPECT_EQ(C.Map.ScreenX(C.X), C.PX);
        EXPECT_EQ(C.Map.ScreenY(C.Y), C.PY);
    }
}

constexpr Extended Inf = std::numeric_limits<Extended>::infinity();
constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();

const TCentreCase CentreCases[] = {
    {"Origin", {640, 450, 112}, 0.0_x, 0.0_x, true, 640, 450},
    {"HalvesToEvenDown", {640, 450, 2}, 0.25_x, -0.25_x, true, 640, 450},
    {"HalvesToEvenUp", {640, 450, 2}, 0.75_x, -0.75_x, true, 642, 452},
    {"NegativeHalves", {0, 0, 1}, -2.5_x, 2.5_x, true, -2, -2},
    {"HalfBelowZeroIsZero", {0, 0, 1}, -0.5_x, 0.5_x, true, 0, 0},
    {"JustAboveAHalf", {0, 0, 1}, 0.50000000000000000006_x, -1.4999999999999999999_x, true, 1, 1},
    {"DesignedSize", {264, 100, 25}, -3.5_x, 3.5_x, true, 176, 12},
    {"LargeTie", {0, 0, 1}, 268435456.5_x, -268435457.5_x, true, 268435456, 268435458},
    {"WrapsAt32Bits",
     {INT32_MAX, INT32_MIN, INT32_MAX},
     536870911.0_x,
     -536870911.0_x,
     true,
     -536870912,
     -536870911},
    {"BeyondReach", {0, 0, 1}, 536870912.0_x, 0.0_x, false, 536870912, 0},
    {"YBeyondReach", {0, 0, 1}, 0.0_x, -1e12_x, false, 0, -727379968},
    {"Infinite", {0, 0, 1}, Inf, 0.0_x, false, 0, 0},
    {"NotANumber", {0, 0, 1}, 0.0_x, NaN, false, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Points, MarkerCentre, ::testing::ValuesIn(CentreCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(MarkerCentreOfASample, IsTheCheckedMappingAtEachSize) {
    // Every point of a real sample takes the fast path; its centres must be the
    // checked ones at the designed size, maximized, and at odd scales.
    for (const TMapping Map : {TMapping{264, 100, 25}, TMapping{640, 450, 112}, TMapping{-3, 7, 1},
                               TMapping{1000001, -999999, 12345}}) {
        TNormalRN Gen;
        Gen.Init();
        for (int I = 0; I < 20000; ++I) {
            const TXY P = MakePoint(0.7_x, Gen);
            TPoint Centre{};
            ASSERT_TRUE(Map.MarkerCentre(P, Centre));
            ASSERT_EQ(Centre.X, Map.ScreenX(P.X)) << I;
            ASSERT_EQ(Centre.Y, Map.ScreenY(P.Y)) << I;
        }
    }
}

} // namespace
