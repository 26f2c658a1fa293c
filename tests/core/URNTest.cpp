#include "core/URN.h"

#include "Figures.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>

namespace {

using figures::Matches;
using figures::MatchesButLastDigit;

// Exposes the state so that the recurrence can be checked step by step.
class TProbeRN : public TNormalRN {
public:
    int32_t Seed() const { return FSeed; }
};

struct UniformStep {
    int32_t State;
    std::string Deviate;
};

TEST(TRNTest, FirstStatesAndDeviatesAfterInit) {
    const UniformStep Steps[] = {
        {69070, "0.50001608172896875031"},       {475628535, "0.61074089803482850596"},
        {-1017563188, "0.26308010815105398463"}, {772999773, "0.67997803476639603388"},
        {-417135238, "0.40287813418477817109"},
    };
    TProbeRN G;
    G.Init();
    for (const UniformStep& S : Steps) {
        const Extended U = G.Uniform();
        EXPECT_EQ(G.Seed(), S.State);
        EXPECT_TRUE(Matches(U, S.Deviate));
    }
}

struct ExtremeCase {
    const char* Name;
    int32_t Seed; // the state before the step that reaches Next
    int32_t Next;
    Extended Deviate;
};

void PrintTo(const ExtremeCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class TRNExtremeTest : public testing::TestWithParam<ExtremeCase> {};

// The shifted constants keep the deviate strictly inside (0, 1) at both ends
// of the 32-bit range.
TEST_P(TRNExtremeTest, StaysInsideTheOpenInterval) {
    const ExtremeCase& C = GetParam();
    TProbeRN G;
    G.InitSeed(C.Seed);
    const Extended U = G.Uniform();
    EXPECT_EQ(G.Seed(), C.Next);
    EXPECT_EQ(U, C.Deviate);
    EXPECT_GT(U, 0.0_x);
    EXPECT_LT(U, 1.0_x);
}

const ExtremeCase ExtremeCases[] = {
    {"LowestState", -635610885, -2147483647 - 1, 1.0_x / 4294967297.0_x},
    {"HighestState", 876261878, 2147483647, 4294967296.0_x / 4294967297.0_x},
};

INSTANTIATE_TEST_SUITE_P(Ends, TRNExtremeTest, testing::ValuesIn(ExtremeCases),
                         [](const testing::TestParamInfo<ExtremeCase>& I) { return I.param.Name; });

TEST(TRNTest, InitSeedOneIsInit) {
    TProbeRN A, B;
    A.Init();
    B.InitSeed(1);
    for (int I = 0; I < 1000; ++I) {
        ASSERT_EQ(A.Uniform(), B.Uniform()) << "step " << I;
        ASSERT_EQ(A.Seed(), B.Seed());
    }
}

TEST(TRNTest, InitSeedZeroReachesOneThenFollowsInit) {
    TProbeRN A, B;
    A.Init();
    B.InitSeed(0);
    (void)B.Uniform();
    EXPECT_EQ(B.Seed(), 1);
    for (int I = 0; I < 1000; ++I)
        ASSERT_EQ(A.Uniform(), B.Uniform()) << "step " << I;
}

struct SkipCase {
    int32_t Seed;
    uint64_t Steps;
};

void PrintTo(const SkipCase& C, std::ostream* Os) {
    *Os << C.Seed << " + " << C.Steps;
}

class TRNSkipTest : public testing::TestWithParam<SkipCase> {};

// Skipping lands where stepping does, and the stream goes on from there.
TEST_P(TRNSkipTest, LandsWhereSteppingDoes) {
    const SkipCase& C = GetParam();
    TProbeRN Stepped, Skipped;
    Stepped.InitSeed(C.Seed);
    Skipped.InitSeed(C.Seed);
    for (uint64_t I = 0; I < C.Steps; ++I)
        (void)Stepped.Uniform();
    Skipped.Skip(C.Steps);
    EXPECT_EQ(Skipped.Seed(), Stepped.Seed());
    EXPECT_EQ(Skipped.Uniform(), Stepped.Uniform());
}

const SkipCase SkipCases[] = {
    {1, 0},
    {1, 1},
    {1, 2},
    {1, 3},
    {1, 4},
    {1, 255},
    {1, 100'003},
    {0, 7},
    {-1, 65'536},
    {2147483647, 1'048'577},
    {-2147483647 - 1, 999'999},
};

INSTANTIATE_TEST_SUITE_P(Steps, TRNSkipTest, testing::ValuesIn(SkipCases));

// The generator's period is 2^32: whole periods leave the state as it is,
// and only the steps beyond them count.
TEST(TRNTest, SkipWrapsAtThePeriod) {
    TProbeRN G, Three;
    G.Init();
    Three.Init();
    G.Skip(uint64_t{1} << 32);
    EXPECT_EQ(G.Seed(), 1);
    G.Skip((uint64_t{5} << 32) + 3);
    Three.Skip(3);
    EXPECT_EQ(G.Seed(), -1017563188);
    EXPECT_EQ(G.Seed(), Three.Seed());
}

// Reseeding restarts the stream and nothing else carries over.
TEST(TRNTest, InitRestartsTheStream) {
    TProbeRN G;
    G.Init();
    const Extended First = G.Normal();
    for (int I = 0; I < 7; ++I)
        (void)G.Normal();
    G.Init();
    EXPECT_EQ(G.Normal(), First);
}

struct NormalStep {
    std::string Deviate;
    int UniformsSoFar; // two per attempt; the fourth deviate needs two attempts
};

TEST(TNormalRNTest, FirstSixDeviatesAfterInit) {
    const NormalStep Steps[] = {
        {"0.00035659158122898764436", 2}, {"-1.1474348754457327842", 4},
        {"-1.4639802861470750004", 6},    {"-0.97050468804824997142", 10},
        {"-0.51781993549727676362", 12},  {"1.3260024606617556829", 14},
    };
    TProbeRN G;
    G.Init();
    for (const NormalStep& S : Steps) {
        const Extended Z = G.Normal();
        EXPECT_TRUE(MatchesButLastDigit(Z, S.Deviate));

        // No companion deviate is cached: the state is that of exactly
        // UniformsSoFar uniform steps.
        TProbeRN U;
        U.Init();
        for (int I = 0; I < S.UniformsSoFar; ++I)
            (void)U.Uniform();
        EXPECT_EQ(G.Seed(), U.Seed()) << "after " << S.Deviate;
    }
}

// An attempt takes two uniforms whether or not it is accepted, and Normal is
// attempts until one is: the fourth deviate's first attempt is the one
// rejected.
TEST(TNormalRNTest, AttemptsTakeTwoUniformsEach) {
    TProbeRN Attempts, Normals;
    Attempts.Init();
    Normals.Init();
    const bool Accepted[] = {true, true, true, false, true, true, true};
    for (std::size_t I = 0; I < std::size(Accepted); ++I) {
        TProbeRN Stepped;
        Stepped.InitSeed(Attempts.Seed());
        Stepped.Skip(2);
        Extended Deviate = 7.0_x;
        ASSERT_EQ(Attempts.Attempt(Deviate), Accepted[I]) << "attempt " << I;
        EXPECT_EQ(Attempts.Seed(), Stepped.Seed());
        if (Accepted[I])
            EXPECT_EQ(Deviate, Normals.Normal());
        else
            EXPECT_EQ(Deviate, 7.0_x);
    }
}

// With a correctly rounded logarithm, the deviates to the last bit, from MPFR
// (tools/PressMpfr.cpp); the third ends in ...0003 where the hardware's
// logarithm gives ...0004.
#if PVORBEL_EXTENDED_IS_SOFT
TEST(TNormalRNTest, CorrectlyRoundedLogarithmGivesTheseDeviates) {
    const Extended Expected[] = {
        3.56591581228987644359e-04_x,  -1.14743487544573278419e+00_x, -1.46398028614707500031e+00_x,
        -9.70504688048249971417e-01_x, -5.17819935497276763621e-01_x, 1.32600246066175568290e+00_x,
    };
    TProbeRN G;
    G.Init();
    for (const Extended E : Expected)
        EXPECT_EQ(G.Normal(), E);
}
#endif

} // namespace
