// Presses whose sample is made by several threads against the same presses
// made by one: the same points to the last bit, so the same sums, r, a, b and
// line, the same pixels, and the generator left in the same state for the
// next press; and a failing press failing the same way.

#include "Fakes.h"

#include "core/URN.h"
#include "core/UStat.h"
#include "press/GoPress.h"
#include "press/ImageHost.h"
#include "press/PressSample.h"
#include "press/Sample.h"
#include "rtl/Convert.h"
#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

class TProbeRN : public TNormalRN {
public:
    int32_t Seed() const { return FSeed; }
};

// The largest sample of the table: enough for stretches to end mid-point and
// for every helper to make many of them. Smaller where Extended is in
// software or the sanitizers watch every access, so that the suite stays
// quick there.
#if PVORBEL_EXTENDED_IS_SOFT || defined(__SANITIZE_ADDRESS__)
constexpr int32_t LargeN = 20'000;
#else
constexpr int32_t LargeN = 100'000;
#endif

constexpr int32_t Width = 640;
constexpr int32_t Height = 480;

bool SameBits(Extended A, Extended B) {
#if PVORBEL_EXTENDED_IS_SOFT
    return A.SignExponent() == B.SignExponent() && A.Significand() == B.Significand();
#else
    return X87SignExponent(A) == X87SignExponent(B) && X87Significand(A) == X87Significand(B);
#endif
}

// Everything one press leaves: its sample's numbers, its picture, its error,
// and the generator's state after it.
struct TOutcome {
    std::vector<TXY> Points;
    std::optional<TSums> Sums;
    std::optional<Extended> Coefficient;
    std::optional<TLine> Line;
    std::optional<TSegment> Segment;
    std::vector<uint32_t> Pixels;
    std::optional<std::string> Error;
    int32_t SeedAfter = 0;
};

// One press with Threads threads (their stretches Maker's when given), and
// its sample made once more, the same way, from the generator's state at the
// press's start, for its numbers.
TOutcome Press(TProbeRN& Gen, const std::string& N, const std::string& R, int32_t Threads,
               TStretchMaker* Maker = nullptr) {
    TOutcome Out;
    const TProbeRN Start = Gen;

    TCellText Text;
    TImageHost Host(Width, Height, Text);
    TPressInput Input = FakeInput(N, R);
    Input.Threads = Threads;
    Input.Stretches = Maker;
    const TPressResult Result = RunGOPress(Host, Input, Gen);
    Out.Error = Result.Error;
    Out.SeedAfter = Gen.Seed();
    const TPixelImage& Image = Host.Image();
    Out.Pixels.assign(Image.Bits(), Image.Bits() + Image.DeviceWidth() * Image.DeviceHeight());

    const int32_t Count = StrToInt(N);
    const Extended RValue = StrToFloat(R, U'.');
    TSample Pts(Count, std::nullopt);
    TImageHost Scratch(Width, Height, Text);
    TProbeRN Again = Start;
    TSums Sums;
    EXPECT_EQ(MakeSample(Scratch, Pts, Count, RValue, TMapping::ForClient(Width, Height), Again,
                         Threads, Sums, Maker),
              TPressEnd::Completed);
    EXPECT_EQ(Again.Seed(), Out.SeedAfter);
    Out.Points.assign(Pts.Points().begin(), Pts.Points().end());
    if (Count < 2)
        return Out;
    // The sums as the press forms them, and as a pass over the finished
    // array does.
    const TSums Pass = Accumulate(Pts.Points());
    for (const auto Part : {&TSums::Sx, &TSums::Sy, &TSums::Sxx, &TSums::Syy, &TSums::Sxy})
        EXPECT_TRUE(SameBits(Sums.*Part, Pass.*Part));
    Out.Sums = Sums;
    Out.Coefficient = Coefficient(Sums, Count);
    try {
        const TLine Line = FitLine(Sums, Count);
        Out.Line = Line;
        Out.Segment = ClipLine(Line.A, Line.B);
    } catch (const Exception&) {
        // The press's own error says which.
    }
    return Out;
}

void ExpectSame(const TOutcome& One, const TOutcome& Many) {
    EXPECT_EQ(Many.Error, One.Error);
    EXPECT_EQ(Many.SeedAfter, One.SeedAfter);
    EXPECT_TRUE(Many.Pixels == One.Pixels) << "the pictures differ";
    ASSERT_EQ(Many.Points.size(), One.Points.size());
    for (std::size_t I = 0; I < One.Points.size(); ++I) {
        ASSERT_TRUE(SameBits(Many.Points[I].X, One.Points[I].X)) << "x of point " << I + 1;
        ASSERT_TRUE(SameBits(Many.Points[I].Y, One.Points[I].Y)) << "y of point " << I + 1;
    }
    ASSERT_EQ(Many.Sums.has_value(), One.Sums.has_value());
    if (One.Sums) {
        EXPECT_TRUE(SameBits(Many.Sums->Sx, One.Sums->Sx));
        EXPECT_TRUE(SameBits(Many.Sums->Sy, One.Sums->Sy));
        EXPECT_TRUE(SameBits(Many.Sums->Sxx, One.Sums->Sxx));
        EXPECT_TRUE(SameBits(Many.Sums->Syy, One.Sums->Syy));
        EXPECT_TRUE(SameBits(Many.Sums->Sxy, One.Sums->Sxy));
        EXPECT_TRUE(SameBits(*Many.Coefficient, *One.Coefficient));
    }
    ASSERT_EQ(Many.Line.has_value(), One.Line.has_value());
    if (One.Line) {
        EXPECT_TRUE(SameBits(Many.Line->A, One.Line->A));
        EXPECT_TRUE(SameBits(Many.Line->B, One.Line->B));
    }
    // A line may be fitted and still fail to clip (the flat line outside the
    // square divides by zero): then neither press has a segment.
    ASSERT_EQ(Many.Segment.has_value(), One.Segment.has_value());
    if (One.Segment) {
        EXPECT_TRUE(SameBits(Many.Segment->X1, One.Segment->X1));
        EXPECT_TRUE(SameBits(Many.Segment->Y1, One.Segment->Y1));
        EXPECT_TRUE(SameBits(Many.Segment->X2, One.Segment->X2));
        EXPECT_TRUE(SameBits(Many.Segment->Y2, One.Segment->Y2));
    }
}

// A first and a later press of the same N and R from a fresh generator.
std::vector<TOutcome> TwoPresses(const std::string& N, const std::string& R, int32_t Threads,
                                 TStretchMaker* Maker = nullptr) {
    TProbeRN Gen;
    Gen.Init();
    std::vector<TOutcome> Out;
    Out.push_back(Press(Gen, N, R, Threads, Maker));
    Out.push_back(Press(Gen, N, R, Threads, Maker));
    return Out;
}

// A first and a later press (TwoPresses) against the single thread's.
void ExpectSamePresses(const std::vector<TOutcome>& One, const std::vector<TOutcome>& Many) {
    for (std::size_t P = 0; P < One.size(); ++P) {
        SCOPED_TRACE(P == 0 ? "first press" : "later press");
        ExpectSame(One[P], Many[P]);
    }
}

// The single thread's presses, made once for every thread count.
const std::vector<TOutcome>& Alone(const std::string& N, const std::string& R) {
    static std::map<std::pair<std::string, std::string>, std::vector<TOutcome>> Made;
    const auto Key = std::make_pair(N, R);
    auto It = Made.find(Key);
    if (It == Made.end())
        It = Made.emplace(Key, TwoPresses(N, R, 1)).first;
    return It->second;
}

using TCase = std::tuple<int32_t, const char*, int32_t>; // N, R, threads

class ThreadsTest : public ::testing::TestWithParam<TCase> {};

TEST_P(ThreadsTest, FirstAndLaterPressAsOneThreadMakesThem) {
    const auto [Count, R, Threads] = GetParam();
    const std::string N = std::to_string(Count);
    const std::vector<TOutcome>& One = Alone(N, R);
    const std::vector<TOutcome> Many = TwoPresses(N, R, Threads);
    ExpectSamePresses(One, Many);
    // A press that completes needs two points; one point fails at r.
    EXPECT_EQ(One[0].Error.has_value(), Count < 2);
}

INSTANTIATE_TEST_SUITE_P(Table, ThreadsTest,
                         ::testing::Combine(::testing::Values(1, 2, 5, 4097, LargeN),
                                            ::testing::Values("0", "-0.7", "1"),
                                            ::testing::Values(1, 2, 3, 8)),
                         [](const auto& Info) {
                             std::string R = std::get<1>(Info.param);
                             for (char& C : R)
                                 if (C == '-')
                                     C = 'm';
                                 else if (C == '.')
                                     C = 'p';
                             return "N" + std::to_string(std::get<0>(Info.param)) + "_R" + R +
                                    "_T" + std::to_string(std::get<2>(Info.param));
                         });

// A front end's own stretches of a length of its choosing, here made on the
// press's thread as each is taken, capped as a helper caps them: what the
// browser's helper workers hand over, without the workers.
class TInlineMaker final : public TStretchMaker {
public:
    using TStretchMaker::TStretchMaker;

    std::unique_ptr<TStretchSource> Open(const TNormalRN& Start, uint64_t Needed,
                                         int32_t Helpers) override {
        EXPECT_GE(Helpers, 1);
        return std::make_unique<TSource>(Start, Needed, Attempts());
    }

private:
    class TSource final : public TStretchSource {
    public:
        TSource(const TNormalRN& Start, uint64_t Needed, uint32_t Attempts)
            : FStart(Start), FNeeded(Needed), FAttempts(Attempts) {}

        const TStretch& Take(uint64_t K) override {
            EXPECT_EQ(K, FNext);
            MakeStretch(FStart, K, FAttempts, FNeeded - FUsed, FStretch);
            return FStretch;
        }
        void Release(uint64_t K, std::size_t Used) override {
            FNext = K + 1;
            FUsed += Used;
        }

    private:
        const TNormalRN FStart;
        const uint64_t FNeeded;
        const uint32_t FAttempts;
        uint64_t FNext = 0;
        uint64_t FUsed = 0;
        TStretch FStretch;
    };
};

using TLengthCase = std::tuple<int32_t, const char*, uint32_t>; // N, R, a stretch's attempts

class StretchLengths : public ::testing::TestWithParam<TLengthCase> {};

// Stretches of one attempt, of an odd count, of the helper threads' length
// and of the browser's each give the single thread's presses.
TEST_P(StretchLengths, GiveWhatOneThreadMakes) {
    const auto [Count, R, Attempts] = GetParam();
    const std::string N = std::to_string(Count);
    TInlineMaker Maker(Attempts);
    const std::vector<TOutcome>& One = Alone(N, R);
    const std::vector<TOutcome> Many = TwoPresses(N, R, 2, &Maker);
    ExpectSamePresses(One, Many);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StretchLengths,
    ::testing::Combine(::testing::Values(5, 4097, LargeN), ::testing::Values("-0.7", "1"),
                       ::testing::Values(1U, 3U, StretchAttempts, 4 * StretchAttempts)),
    [](const auto& Info) {
        return "N" + std::to_string(std::get<0>(Info.param)) + "_R" +
               (std::get<1>(Info.param)[0] == '-' ? "m0p7" : "1") + "_A" +
               std::to_string(std::get<2>(Info.param));
    });

// The rare errors of a press, reached as in the window: the inversion fails
// on a press of two points at a place of the stream that a press of 92444
// points at R = 1 leads to; the flat line outside the square divides by zero
// at a seed that the stream passes after some twelve million deviates.
struct TFailing {
    const char* Name;
    std::optional<int32_t> Seed; // none: Init
    std::vector<std::pair<std::string, std::string>> Presses;
    std::string Message; // of the last press
};

void PrintTo(const TFailing& F, std::ostream* Os) {
    *Os << F.Name;
}

class ThreadsFailing : public ::testing::TestWithParam<TFailing> {};

TEST_P(ThreadsFailing, FailsAsOneThreadFails) {
    const TFailing& F = GetParam();
    const auto Run = [&F](int32_t Threads) {
        TProbeRN Gen;
        if (F.Seed)
            Gen.InitSeed(*F.Seed);
        else
            Gen.Init();
        std::vector<TOutcome> Out;
        for (const auto& [N, R] : F.Presses)
            Out.push_back(Press(Gen, N, R, Threads));
        return Out;
    };
    const std::vector<TOutcome> One = Run(1);
    ASSERT_TRUE(One.back().Error);
    EXPECT_EQ(*One.back().Error, F.Message);
    for (const int32_t Threads : {2, 3, 8}) {
        SCOPED_TRACE(Threads);
        const std::vector<TOutcome> Many = Run(Threads);
        ASSERT_EQ(Many.size(), One.size());
        for (std::size_t P = 0; P < One.size(); ++P)
            ExpectSame(One[P], Many[P]);
    }
}

const TFailing FailingCases[] = {
    {"InverseFails",
     std::nullopt,
     {{"92444", "1"}, {"2", "0"}},
     "Calculation of the inverse matrix failed"},
    {"FlatLineOutsideTheSquare",
     -2078990091,
     {{"3", "0.547977965748089253543"}},
     "0 による浮動小数点数除算"},
};

INSTANTIATE_TEST_SUITE_P(Rows, ThreadsFailing, ::testing::ValuesIn(FailingCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
