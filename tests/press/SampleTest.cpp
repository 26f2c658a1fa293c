/*
 * Checks how a TSample is built and indexed. The cases expect Count() of N + 1 for N of -1, 0 and
 * 5, with Points() showing N zeroed points. Other sizes, and memory below what the points need,
 * raise an Exception whose message each case gives. Elements are indexed from one.
 */
#include "press/Sample.h"

#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>

namespace {

struct TSampleCase {
    const char* Name;
    int32_t N;
    std::optional<uint64_t> Available;
    const char* Error; // nullptr: the array is made
    uint64_t Count;
};

class SampleSize : public ::testing::TestWithParam<TSampleCase> {};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TSampleCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

TEST_P(SampleSize, AllocatesNPlusOneZeroedPointsOrRaises) {
    const TSampleCase& C = GetParam();
    if (C.Error) {
        try {
            TSample Pts(C.N, C.Available);
            // Reaching this line means nothing was raised, so the test fails and reports how many
            // points were made.
            FAIL() << "made " << Pts.Count() << " points";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), C.Error);
        }
        return;
    }
    const TSample Pts(C.N, C.Available);
    EXPECT_EQ(Pts.Count(), C.Count);
    // Points() leaves out element 0: N points for positive N, none for 0 or -1.
    EXPECT_EQ(Pts.Points().size(), C.N > 0 ? static_cast<size_t>(C.N) : 0u);
    for (const TXY& P : Pts.Points()) {
        ASSERT_EQ(P.X, 0.0_x);
        ASSERT_EQ(P.Y, 0.0_x);
    }
}

// 99 points make 100 elements, and 3200 bytes fit them exactly (32 bytes each). One byte fewer
// fails, as does INT32_MAX - 1 against 2^30 bytes.
const TSampleCase SampleCases[] = {
    {"Five", 5, std::nullopt, nullptr, 6},
    {"Zero", 0, std::nullopt, nullptr, 1},
    {"MinusOneMakesAnEmptyArray", -1, std::nullopt, nullptr, 0},
    {"MinusTwo", -2, std::nullopt, "範囲チェックエラー", 0},
    {"Smallest", INT32_MIN, std::nullopt, "範囲チェックエラー", 0},
    {"Largest", INT32_MAX, std::nullopt, "範囲チェックエラー", 0},
    {"ExactlyTheFreeMemory", 99, uint64_t{3200}, nullptr, 100},
    {"OneByteShort", 99, uint64_t{3199}, "メモリが足りません", 0},
    {"LargestThatFits32BitsButNotMemory", INT32_MAX - 1, uint64_t{1} << 30, "メモリが足りません",
     0},
};

INSTANTIATE_TEST_SUITE_P(Sizes, SampleSize, ::testing::ValuesIn(SampleCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Sample, PointsStartAtElementOne) {
    TSample Pts(3, std::nullopt);
    // Pts[1] is the front of Points() and Pts[3] its back.
    Pts[1].X = 1.5_x;
    Pts[3].Y = -2.25_x;
    ASSERT_EQ(Pts.Points().size(), 3u);
    EXPECT_EQ(Pts.Points().front().X, 1.5_x);
    EXPECT_EQ(Pts.Points().back().Y, -2.25_x);
}

} // namespace
