#pragma once

// The run's presses as a lesson keeps them: what each press was given and
// what it showed, the generator as each press found it (so that a press's
// sample can be made again, bit for bit, long after its array was freed),
// and the files a front end lets out: the sample and the presses as CSV.

#include "core/URN.h"
#include "core/UStat.h"
#include "rtl/Extended.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One GO press, filled in by the press as it goes (GOPress's Record): a step
// that fails leaves what comes after it empty.
struct TPressRecord {
    // The run's count of GO presses up to this one: 1 for the first.
    int64_t Number = 0;
    // The two boxes as typed.
    std::string NText, RText;
    // N once read, and R once read and found valid.
    std::optional<int32_t> N;
    std::optional<Extended> R;
    // The generator as the press found it: 24 bytes that stand for the
    // whole sample.
    TNormalRN Start;
    // Every one of N >= 1 points has been made and drawn.
    bool SampleDrawn = false;
    // r once computed; a and b once the press has shown them (a press that
    // fails while fitting or clipping the line shows r only).
    std::optional<Extended> Coefficient, A, B;
    // The same three as the main window shows them.
    std::string CoefficientText, AText, BText;
};

// The presses of one run, in order. A front end adds each press as it ends
// and clears the log when a new run starts.
class TPressLog {
public:
    // A record for the next press, numbered one past the last. The press
    // fills in the rest.
    TPressRecord Next() const;
    // The press has ended (completed or failed).
    void Add(TPressRecord Record);
    // An empty log, numbering from 1 again.
    void Clear();

    // How many presses the run has had: the last press's number, 0 before
    // the first.
    int64_t Count() const { return FCount; }
    // The presses that computed r, in order: the Presses window's rows.
    std::span<const TPressRecord> Computed() const { return FComputed; }
    // The last press that drew all its points, whose sample can be saved;
    // nullptr when there is none.
    const TPressRecord* LastSample() const { return FLastSample ? &*FLastSample : nullptr; }

private:
    int64_t FCount = 0;
    std::vector<TPressRecord> FComputed;
    std::optional<TPressRecord> FLastSample;
};

// A press's sample made again from the generator as the press found it: the
// same points in the same order, bit for bit, one at a time, so that no
// array is needed. Press must have drawn all its points.
class TSampleRemake {
public:
    explicit TSampleRemake(const TPressRecord& Press);

    int32_t Count() const { return FCount; }
    // How many points have been made so far.
    int32_t Made() const { return FMade; }
    bool Done() const { return FMade >= FCount; }
    // The next point; only while !Done().
    TXY Next();

private:
    TNormalRN FGenerator;
    Extended FR;
    int32_t FCount;
    int32_t FMade = 0;
};

// Receives a text in pieces as it is made; false stops the writer (a write
// error), which then returns false too.
using TTextSink = std::function<bool(std::string_view)>;

// How much text a writer hands to its sink at a time, at most.
inline constexpr std::size_t CsvPiece = 64 * 1024;

// The sample of Press: "x,y", then a line "X,Y" per point in the order they
// were made, each number in the 21-digit form (rtl/Decimal21.h); every line
// ends in LF. Made again as it is written, a piece at a time.
bool WriteSampleCsv(const TPressRecord& Press, const TTextSink& Sink);

// "press,N,R,r,a,b", then a line per press: its number, N as an integer, R,
// r, a and b in the 21-digit form, an empty field where there is no value.
std::string PressesCsv(std::span<const TPressRecord> Presses);

// The names a save dialog proposes.
std::string PictureFileName(int64_t PressNumber); // pvorbel-press-K.png
std::string SampleFileName(int64_t PressNumber);  // pvorbel-sample-K.csv
inline constexpr std::string_view PressesFileName = "pvorbel-presses.csv";
