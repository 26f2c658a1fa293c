/*
 * Tests the conversions from Extended to integers, each as a table of named cases run through a
 * parameterised suite. Round rounds to the nearest int64_t, ties to even, and must throw Exception
 * outside that range or for infinities and NaN. NearestInt is checked both against its table and
 * against Round itself. Round32 keeps only the low 32 bits of the rounded value.
 */
#include "rtl/Round.h"

#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <limits>
#include <string>

namespace {

struct RoundCase {
    const char* Name;
    Extended X;
    int64_t Expected;
};

// Prints only the case name, so a failing case shows as that name rather than as raw bytes.
void PrintTo(const RoundCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class RoundTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundTest, NearestTiesToEven) {
    const RoundCase& C = GetParam();
    EXPECT_EQ(Round(C.X), C.Expected);
}

// Only exact halves tie: 2.5 goes to 2 and 3.5 to 4. -9223372036854775807.5 is -(2^63 - 1/2),
// which lies between -2^63 and -2^63 + 1, and goes to the even -2^63. 4611686018427387903.5 is
// 2^62 - 1/2 and goes to 2^62.
const RoundCase RoundCases[] = {
    {"TwoAndHalf", 2.5_x, 2},
    {"ThreeAndHalf", 3.5_x, 4},
    {"MinusTwoAndHalf", -2.5_x, -2},
    {"MinusThreeAndHalf", -3.5_x, -4},
    {"Half", 0.5_x, 0},
    {"OneAndHalf", 1.5_x, 2},
    {"JustBelowHalf", 0.49999999999999999997_x, 0},
    {"JustAboveHalf", 0.50000000000000000006_x, 1},
    {"MinusJustAboveHalf", -0.50000000000000000006_x, -1},
    {"Largest", 9223372036854775807.0_x, std::numeric_limits<int64_t>::max()},
    {"Smallest", -9223372036854775808.0_x, std::numeric_limits<int64_t>::min()},
    {"HalfAboveSmallestTiesDown", -9223372036854775807.5_x, std::numeric_limits<int64_t>::min()},
    {"BigTieToEven", 4611686018427387903.5_x, 4611686018427387904},
};

// The case names become test names, so each must be a valid identifier and unique in its table.
INSTANTIATE_TEST_SUITE_P(Values, RoundTest, testing::ValuesIn(RoundCases),
                         [](const testing::TestParamInfo<RoundCase>& I) { return I.param.Name; });

// The marker path's rounding without a library call agrees with Round over
// its range, |x| < 2^62 - 1.
class NearestIntTest : public testing::TestWithParam<RoundCase> {};

TEST_P(NearestIntTest, NearestTiesToEven) {
    const RoundCase& C = GetParam();
    EXPECT_EQ(NearestInt(C.X), C.Expected);
    // Comparing with Round as well keeps the two roundings in step, beyond the listed answers.
    EXPECT_EQ(NearestInt(C.X), Round(C.X));
}

// 2305843009213693952.5 is 2^61 + 1/2 and goes down to the even 2^61, while 2^61 + 3/2 goes up to
// 2^61 + 2. 4611686018427387902.5 is 2^62 - 3/2 and goes to the even 2^62 - 2. Zero, minus zero
// and a denormal all give 0.
const RoundCase NearestIntCases[] = {
    {"TwoAndHalf", 2.5_x, 2},
    {"ThreeAndHalf", 3.5_x, 4},
    {"MinusTwoAndHalf", -2.5_x, -2},
    {"MinusThreeAndHalf", -3.5_x, -4},
    {"JustBelowHalf", 0.49999999999999999997_x, 0},
    {"MinusJustAboveHalf", -0.50000000000000000006_x, -1},
    {"Zero", 0.0_x, 0},
    {"MinusZero", -0.0_x, 0},
    {"Tiny", 1e-4940_x, 0},
    {"BigTieToEven", 2305843009213693952.5_x, 2305843009213693952},
    {"BigTieUp", 2305843009213693953.5_x, 2305843009213693954},
    {"NearTheLowerLimit", -4611686018427387902.75_x, -4611686018427387903},
    {"TieNearTheUpperLimit", 4611686018427387902.5_x, 4611686018427387902},
};

INSTANTIATE_TEST_SUITE_P(Values, NearestIntTest, testing::ValuesIn(NearestIntCases),
                         [](const testing::TestParamInfo<RoundCase>& I) { return I.param.Name; });

struct RangeCase {
    const char* Name;
    Extended X;
};

void PrintTo(const RangeCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class RoundRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(RoundRangeTest, RaisesInvalidOperation) {
    const Extended X = GetParam().X;
    // Only Exception is caught; any other exception escapes and fails the test as uncaught.
    try {
        (void)Round(X);
        FAIL() << "no error for " << X;
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "不正な浮動小数点数演算命令");
    }
}

const RangeCase RangeCases[] = {
    {"TwoToThe63", 9223372036854775808.0_x},
    // 2^63 - 1/2 is an Extended; it ties to the even 2^63.
    {"TiesUpOutOfRange", 9223372036854775807.5_x},
    {"BelowSmallest", -9223372036854775809.0_x},
    {"Huge", 1e4000_x},
    {"PlusInfinity", std::numeric_limits<Extended>::infinity()},
    {"MinusInfinity", -std::numeric_limits<Extended>::infinity()},
    {"NaN", std::numeric_limits<Extended>::quiet_NaN()},
};

INSTANTIATE_TEST_SUITE_P(Range, RoundRangeTest, testing::ValuesIn(RangeCases),
                         [](const testing::TestParamInfo<RangeCase>& I) { return I.param.Name; });

struct Round32Case {
    const char* Name;
    Extended X;
    int32_t Expected;
};

void PrintTo(const Round32Case& C, std::ostream* Os) {
    *Os << C.Name;
}

class Round32Test : public testing::TestWithParam<Round32Case> {};

TEST_P(Round32Test, KeepsLow32Bits) {
    const Round32Case& C = GetParam();
    EXPECT_EQ(Round32(C.X), C.Expected);
}

// -1.5 ties to the even -2. 2^31 wraps to -2^31, and 2^32 + 5 keeps 5. -(2^32 + 1) is 0xFFFFFFFF
// in its low 32 bits, which reads as -1.
const Round32Case Round32Cases[] = {
    {"Small", -1.5_x, -2},
    {"WrapsAt2To31", 2147483648.0_x, -2147483647 - 1},
    {"WrapsAt2To32", 4294967301.0_x, 5},
    {"NegativeWraps", -4294967297.0_x, -1},
};

INSTANTIATE_TEST_SUITE_P(Values, Round32Test, testing::ValuesIn(Round32Cases),
                         [](const testing::TestParamInfo<Round32Case>& I) { return I.param.Name; });

} // namespace
