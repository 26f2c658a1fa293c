// The run's presses: what a press records, the sample made again from the
// generator as the press found it, the CSV files and the Presses plot.

#include "press/Presses.h"
#include "press/GoPress.h"
#include "press/PixelCanvas.h"
#include "press/PixelImage.h"
#include "press/PressesPlot.h"
#include "rtl/Convert.h"
#include "rtl/Decimal21.h"
#include "tests/press/Fakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A canvas that draws nothing, for presses whose picture does not matter.
class TNullCanvas final : public TCanvas {
public:
    // Each drawing call is discarded, so presses given this canvas leave only their record and
    // their points.
    void Rectangle(int32_t, int32_t, int32_t, int32_t) override {}
    void Ellipse(int32_t, int32_t, int32_t, int32_t) override {}
    void MoveTo(int32_t, int32_t) override {}
    void LineTo(int32_t, int32_t) override {}
    void TextOut(int32_t, int32_t, std::string_view) override {}
};

// Keeps a copy of the press's own points as the press hands them over.
class TSampleHost final : public TPressHost {
public:
    // Replaced, not appended, on every SampleMade call, so it holds just the last sample the press
    // handed over.
    std::vector<TXY> Points;

    void Maximize() override {}
    void RepaintNow() override {}
    bool MarkersDrawn() override { return true; }
    void SampleMade(std::span<const TXY> Made) override { Points.assign(Made.begin(), Made.end()); }
    int32_t ClientWidth() const override { return 529; }
    int32_t ClientHeight() const override { return 201; }
    TCanvas& Canvas() override { return FCanvas; }

private:
    TNullCanvas FCanvas;
};

// Compares the raw sign/exponent word and significand rather than using ==, so +0 and -0 count as
// different.
bool SameBits(Extended A, Extended B) {
    return X87SignExponent(A) == X87SignExponent(B) && X87Significand(A) == X87Significand(B);
}

// Takes the log's next record before the press runs, so the press fills in a record that already
// has its number. The record is added to the log however the press ended, because the press's own
// result is dropped. With no host given, a local TSampleHost takes the points.
TPressRecord Press(TPressLog& Log, TNormalRN& Generator, const std::string& N, const std::string& R,
                   TSampleHost* Host = nullptr) {
    TSampleHost Own;
    TPressRecord Record = Log.Next();
    (void)RunGOPress(Host ? *Host : Own, FakeInput(N, R), Generator, &Record);
    Log.Add(Record);
    return Record;
}

// Three presses in a row, each one's sample made again after the generator
// has moved on, against the points the press itself made; R = 1 makes its
// points from one deviate each.
TEST(SampleRemake, EqualsThePressOwnPointsBitForBit) {
    TNormalRN Generator;
    Generator.Init();
    TPressLog Log;
    struct TStep {
        const char* N;
        const char* R;
    };
    // All three presses draw from one generator, so the second and third remakes only match if the
    // record alone lets the remake start where its own press started.
    for (const TStep Step : {TStep{"100000", "0.5"}, TStep{"1000", "1"}, TStep{"100000", "-0.9"}}) {
        TSampleHost Host;
        const TPressRecord Record = Press(Log, Generator, Step.N, Step.R, &Host);
        ASSERT_TRUE(Record.SampleDrawn);
        // The host receives exactly N points for a press of N.
        ASSERT_EQ(Host.Points.size(), static_cast<std::size_t>(*Record.N));
        TSampleRemake Remake(Record);
        ASSERT_EQ(Remake.Count(), *Record.N);
        // Points are compared in the order the press made them; the remake must be done only after
        // the last one.
        for (const TXY& Own : Host.Points) {
            ASSERT_FALSE(Remake.Done());
            const TXY Again = Remake.Next();
            ASSERT_TRUE(SameBits(Again.X, Own.X) && SameBits(Again.Y, Own.Y))
                << "point " << Remake.Made() << " of press " << Record.Number;
        }
        EXPECT_TRUE(Remake.Done());
    }
}

// One press from a fresh generator and what its record should hold. ExpectN is empty where N is
// not read as an integer, and a null text means the value is absent and its text empty.
struct TRecordCase {
    const char* Name;
    const char* N;
    const char* R;
    std::optional<int32_t> ExpectN;
    bool ExpectR;
    bool SampleDrawn;
    const char* Coefficient; // nullptr: none
    const char* A;
    const char* B;
};

// Names the case in test listings instead of dumping its fields.
void PrintTo(const TRecordCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class PressRecord : public testing::TestWithParam<TRecordCase> {};

// From a fresh generator, what each press records as far as it gets.
TEST_P(PressRecord, HoldsWhatThePressReachedAndShowed) {
    const TRecordCase& C = GetParam();
    TNormalRN Generator;
    Generator.Init();
    TPressLog Log;
    const TPressRecord Record = Press(Log, Generator, C.N, C.R);
    // Each case starts a fresh log, so its only press is number 1.
    EXPECT_EQ(Record.Number, 1);
    EXPECT_EQ(Record.NText, C.N);
    EXPECT_EQ(Record.RText, C.R);
    EXPECT_EQ(Record.N, C.ExpectN);
    EXPECT_EQ(Record.R.has_value(), C.ExpectR);
    EXPECT_EQ(Record.SampleDrawn, C.SampleDrawn);
    EXPECT_EQ(Record.Coefficient.has_value(), C.Coefficient != nullptr);
    EXPECT_EQ(Record.CoefficientText, C.Coefficient ? C.Coefficient : "");
    EXPECT_EQ(Record.A.has_value(), C.A != nullptr);
    EXPECT_EQ(Record.AText, C.A ? C.A : "");
    EXPECT_EQ(Record.BText, C.B ? C.B : "");
    if (Record.A) {
        // AText is A printed by FloatToStrF to 9 digits.
        EXPECT_EQ(FloatToStrF(*Record.A, 9), Record.AText);
    }
    // A press that drew its points is the one whose sample can be saved;
    // one that computed r is a row of the Presses window.
    EXPECT_EQ(Log.LastSample() != nullptr, C.SampleDrawn);
    EXPECT_EQ(Log.Computed().size(), C.Coefficient ? 1U : 0U);
}

// With R = 1 every point lies on one line, so r is exactly 1 and a and b print as 1 and 0. "5.0"
// stops the press at N, leaving nothing after it. R = 1.5 keeps N but rejects R. One point is
// drawn but gives no r. Zero points draw nothing.
INSTANTIATE_TEST_SUITE_P(
    Presses, PressRecord,
    testing::ValuesIn(std::vector<TRecordCase>{
        {"Default", "5", "0.0", 5, true, true, "-0.039834", "-0.0503804671", "-0.147217649"},
        {"Diagonal", "3", "1", 3, true, true, "1", "1", "0"},
        {"NotAnInteger", "5.0", "0", std::nullopt, false, false, nullptr, nullptr, nullptr},
        {"RTooLarge", "5", "1.5", 5, false, false, nullptr, nullptr, nullptr},
        {"OnePoint", "1", "0", 1, true, true, nullptr, nullptr, nullptr},
        {"NoPoints", "0", "0", 0, true, false, nullptr, nullptr, nullptr},
    }));

// Press 2 fails at N, press 3 computes no r, and press 5 rejects R = 2. Computed therefore keeps
// presses 1 and 4, and press 4 is the last one that drew a sample.
TEST(PressLog, NumbersEveryPressAndKeepsThoseThatComputedR) {
    TNormalRN Generator;
    Generator.Init();
    TPressLog Log;
    EXPECT_EQ(Log.Count(), 0);
    EXPECT_EQ(Log.LastSample(), nullptr);
    Press(Log, Generator, "5", "0.0");
    Press(Log, Generator, "x", "0.0");
    Press(Log, Generator, "1", "0.0"); // draws its point, computes no r
    Press(Log, Generator, "7", "0.5");
    Press(Log, Generator, "5", "2");
    EXPECT_EQ(Log.Count(), 5);
    ASSERT_EQ(Log.Computed().size(), 2U);
    EXPECT_EQ(Log.Computed()[0].Number, 1);
    EXPECT_EQ(Log.Computed()[1].Number, 4);
    const TPressRecord* Last = Log.LastSample();
    EXPECT_EQ(Last ? Last->Number : 0, 4);
    // After five presses the next record is numbered 6; after Clear numbering restarts at 1.
    EXPECT_EQ(Log.Next().Number, 6);
    Log.Clear();
    EXPECT_EQ(Log.Count(), 0);
    EXPECT_TRUE(Log.Computed().empty());
    EXPECT_EQ(Log.LastSample(), nullptr);
    EXPECT_EQ(Log.Next().Number, 1);
}

// Splits at each LF and drops the LFs. Text after the last LF is not returned and fails the check
// below, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> Out;
    std::size_t Start = 0;
    for (std::size_t End; (End = Text.find('\n', Start)) != std::string::npos; Start = End + 1)
        Out.push_back(Text.substr(Start, End - Start));
    EXPECT_EQ(Start, Text.size()) << "the last line has no LF";
    return Out;
}

// The default press's sample: the points as the program holds them, to
// 21 digits, which read back as the same Extended; their first 15 digits
// are the known answer of the sample.
TEST(SampleCsv, TheDefaultPressFivePoints) {
    TNormalRN Generator;
    Generator.Init();
    TPressLog Log;
    const TPressRecord Record = Press(Log, Generator, "5", "0.0");
    std::string Text;
    ASSERT_TRUE(WriteSampleCsv(Record, [&Text](std::string_view Piece) {
        Text += Piece;
        return true;
    }));
    const std::vector<std::string> L = Lines(Text);
    // The header and one line for each of the five points.
    ASSERT_EQ(L.size(), 6U);
    EXPECT_EQ(L[0], "x,y");
    const char* Known[5] = {"3.56591581228988e-04", "-1.46398028614708e+00",
                            "-5.17819935497277e-01", "9.77475361918200e-01",
                            "-9.73304787034275e-02"};
    TSampleRemake Remake(Record);
    for (std::size_t I = 0; I < 5; ++I) {
        const std::string& Line = L[I + 1];
        const auto Comma = Line.find(',');
        ASSERT_NE(Comma, std::string::npos);
        const std::string X = Line.substr(0, Comma), Y = Line.substr(Comma + 1);
        char Rounded[32];
        // Reads x as a long double and prints it to 15 significant digits (%.14Le) to compare with
        // the known answer.
        std::snprintf(Rounded, sizeof Rounded, "%.14Le", std::strtold(X.c_str(), nullptr));
        EXPECT_STREQ(Rounded, Known[I]) << Line;
        const TXY P = Remake.Next();
        // Each field is exactly the 21-digit text of the remade point, and reading it back gives
        // the same bits.
        EXPECT_EQ(X, Decimal21(P.X));
        EXPECT_EQ(Y, Decimal21(P.Y));
        EXPECT_TRUE(SameBits(StrToFloat(X), P.X) && SameBits(StrToFloat(Y), P.Y)) << Line;
    }
}

// A long sample goes out in pieces of at most CsvPiece bytes, the lines
// whole; a sink that fails stops the writer at once.
TEST(SampleCsv, InPiecesAndStopsAtAWriteError) {
    TNormalRN Generator;
    Generator.Init();
    TPressLog Log;
    const TPressRecord Record = Press(Log, Generator, "10000", "0.3");
    std::vector<std::size_t> Sizes;
    std::string Text;
    ASSERT_TRUE(WriteSampleCsv(Record, [&](std::string_view Piece) {
        Sizes.push_back(Piece.size());
        Text += Piece;
        // Returns true only for pieces that end in LF. A piece that split a line would therefore
        // stop the writer and fail the ASSERT.
        return Piece.back() == '\n';
    }));
    EXPECT_GT(Sizes.size(), 2U);
    for (const std::size_t Size : Sizes)
        EXPECT_LE(Size, CsvPiece);
    // The header plus 10000 point lines.
    EXPECT_EQ(Lines(Text).size(), 10001U);

    int Calls = 0;
    // The first call succeeds and the second fails, so the writer returns false and makes no third
    // call.
    EXPECT_FALSE(WriteSampleCsv(Record, [&Calls](std::string_view) { return ++Calls < 2; }));
    EXPECT_EQ(Calls, 2);
}

TEST(PressesCsv, OneLinePerPressEmptyWhereNoValue) {
    TPressRecord Full;
    Full.Number = 1;
    Full.N = 5;
    Full.R = 0.5_x;
    Full.Coefficient = -0.25_x;
    // At 21 digits the Extended value of 1/3 shows its rounding (…342); B's minus zero keeps its
    // sign in the file.
    Full.A = 1.0_x / 3.0_x;
    Full.B = -0.0_x;
    TPressRecord ROnly; // failed after r
    ROnly.Number = 12;
    ROnly.N = 2;
    ROnly.R = -1.0_x;
    ROnly.Coefficient = -1.0_x;
    const std::vector<TPressRecord> Presses{Full, ROnly};
    // The second press has no a or b, so its line ends in two empty fields.
    EXPECT_EQ(PressesCsv(Presses),
              "press,N,R,r,a,b\n"
              "1,5,5.00000000000000000000e-01,-2.50000000000000000000e-01,"
              "3.33333333333333333342e-01,-0.00000000000000000000e+00\n"
              "12,2,-1.00000000000000000000e+00,-1.00000000000000000000e+00,,\n");
    // An empty list still gives the header line.
    EXPECT_EQ(PressesCsv({}), "press,N,R,r,a,b\n");
}

TEST(FileNames, AsTheSaveDialogsProposeThem) {
    EXPECT_EQ(PictureFileName(7), "pvorbel-press-7.png");
    EXPECT_EQ(SampleFileName(12), "pvorbel-sample-12.csv");
    EXPECT_EQ(PressesFileName, "pvorbel-presses.csv");
}

// Shown false means FisherRange gives no range; Low and High are then unused.
struct TRangeCase {
    int32_t N;
    Extended R;
    bool Shown;
    double Low, High;
};

void PrintTo(const TRangeCase& C, std::ostream* Os) {
    *Os << "N = " << C.N;
}

class Fisher : public testing::TestWithParam<TRangeCase> {};

TEST_P(Fisher, RangeOf95PercentOfR) {
    const TRangeCase& C = GetParam();
    const auto Range = FisherRange(C.N, C.R);
    ASSERT_EQ(Range.has_value(), C.Shown);
    if (Range) {
        // Each end must agree with the expected value to within 5e-6.
        EXPECT_NEAR(Range->Low, C.Low, 5e-6);
        EXPECT_NEAR(Range->High, C.High, 5e-6);
    }
}

// The ends match tanh(atanh R ± 1.96 / sqrt(N − 3)). For N = 50 and R = 0.5 that is tanh(0.5493 ±
// 0.2859), giving 0.25748 and 0.68326. For N = 4 it is tanh(±1.96), giving ±0.96109. N = 3 and
// below, and R of ±1, give no range.
INSTANTIATE_TEST_SUITE_P(Ranges, Fisher,
                         testing::ValuesIn(std::vector<TRangeCase>{
                             {50, 0.5_x, true, 0.25748, 0.68326},
                             {50, -0.5_x, true, -0.68326, -0.25748},
                             {4, 0.0_x, true, -0.96109, 0.96109},
                             {3, 0.0_x, false, 0, 0},
                             {-7, 0.0_x, false, 0, 0},
                             {50, 1.0_x, false, 0, 0},
                             {50, -1.0_x, false, 0, 0},
                         }));

// The plot of ten presses of N = 50, R = 0.5: ten dots, the newest red,
// the band between the Fisher ends, the R line at 0.5.
TEST(PressesPlotPicture, DotsBandAndRLine) {
    TNormalRN Generator;
    Generator.Init();
    TPressLog Log;
    for (int I = 0; I < 10; ++I)
        Press(Log, Generator, "50", "0.5");
    // All ten presses computed r, so all ten are plotted.
    ASSERT_EQ(Log.Computed().size(), 10U);

    TCellText Text;
    TPixelImage Image;
    // The image starts in the button face colour, so any pixel the plot leaves unpainted still
    // shows it.
    Image.Reset(PlotWidth, PlotHeight, design::BtnFace);
    TPixelCanvas Canvas(Image, Text);
    DrawPressesPlot(Canvas, PlotWidth, PlotHeight, Log.Computed());

    // Counts pixels of one colour in columns X0 up to but not including X1, over every row.
    const auto Count = [&Image](TColor Colour, int32_t X0, int32_t X1) {
        int Found = 0;
        for (int32_t Y = 0; Y < PlotHeight; ++Y)
            for (int32_t X = X0; X < X1; ++X)
                Found += Image.At(X, Y) == Colour ? 1 : 0;
        return Found;
    };
    EXPECT_EQ(Count(design::BtnFace, 0, PlotWidth), 0) << "the plot covers its box";
    // The axis runs from column 20 (r = -1) to 620 (r = 1): r at 20 + 300 (r + 1).
    const auto Column = [](double R) {
        // For example, r = 0.5 gives 20 + 300 × 1.5 = 470.
        return 20 + static_cast<int32_t>(std::lround(300 * (R + 1)));
    };
    // The newest r goes through its 21-digit text to a double, the same way it is written to the
    // CSV.
    const int32_t NewestX = Column(std::stod(Decimal21(*Log.Computed().back().Coefficient)));
    EXPECT_GT(Count(clRed, NewestX - 3, NewestX + 4), 20) << "the newest dot";
    // No red pixel is allowed more than six columns from the newest dot's centre.
    EXPECT_EQ(Count(clRed, 0, NewestX - 6) + Count(clRed, NewestX + 7, PlotWidth), 0);
    EXPECT_GT(Count(0xC86430, 0, PlotWidth), 9 * 20) << "nine more dots";
    // The shading is allowed only between the columns of the Fisher ends 0.25748 and 0.68326, with
    // a small margin around each.
    EXPECT_GT(Count(0xB3ECFF, Column(0.26), Column(0.68)), 0) << "the band";
    EXPECT_EQ(Count(0xB3ECFF, 0, Column(0.2574)) + Count(0xB3ECFF, Column(0.684) + 1, PlotWidth),
              0);
    // The green R line fills a single column, that of 0.5.
    EXPECT_GT(Count(0x009600, Column(0.5), Column(0.5) + 1), 50) << "R's line";
    EXPECT_EQ(PressesPlotNote(Log.Computed()),
              "Dots: r of each press, newest red. Green: R. Shaded: where 95% of samples' r fall "
              "for N = 50, R = 0.5.");
}

} // namespace
