/*
 * Keeps the run's press records, remakes a finished press's sample point by point from its saved
 * generator, and writes samples and press tables as CSV. TPressLog numbers presses and keeps those
 * that computed r and the last that drew its sample; TSampleRemake feeds WriteSampleCsv, which
 * hands text to a sink in pieces.
 */
#include "press/Presses.h"

#include "rtl/Decimal21.h"

#include <string>
#include <utility>

TPressRecord TPressLog::Next() const {
    TPressRecord Record;
    // Numbered from FCount, not from FComputed's size, so presses that computed no r still take a
    // number.
    Record.Number = FCount + 1;
    return Record;
}

void TPressLog::Add(TPressRecord Record) {
    FCount = Record.Number;
    if (Record.SampleDrawn)
        FLastSample = Record;
    // Moved only after the copy into FLastSample, so that copy holds the whole record.
    if (Record.Coefficient)
        FComputed.push_back(std::move(Record));
}

void TPressLog::Clear() {
    FCount = 0;
    FComputed.clear();
    FLastSample.reset();
}

TSampleRemake::TSampleRemake(const TPressRecord& Press)
    : FGenerator(Press.Start), FR(Press.R.value_or(0.0_x)),
      FCount(Press.SampleDrawn ? Press.N.value_or(0) : 0) {}

TXY TSampleRemake::Next() {
    ++FMade;
    return MakePoint(FR, FGenerator);
}

namespace {

void AppendDecimal21(std::string& Out, Extended Value) {
    char Buffer[Decimal21MaxLength];
    Out.append(Buffer, WriteDecimal21(Value, Buffer));
}

void AppendOptional(std::string& Out, const std::optional<Extended>& Value) {
    Out += ',';
    if (Value)
        AppendDecimal21(Out, *Value);
}

} // namespace

bool WriteSampleCsv(const TPressRecord& Press, const TTextSink& Sink) {
    // A line is at most two numbers, a comma and a LF.
    constexpr std::size_t LineMax = 2 * Decimal21MaxLength + 2;
    std::string Piece = "x,y\n";
    Piece.reserve(CsvPiece);
    TSampleRemake Remake(Press);
    while (!Remake.Done()) {
        const TXY P = Remake.Next();
        AppendDecimal21(Piece, P.X);
        Piece += ',';
        AppendDecimal21(Piece, P.Y);
        Piece += '\n';
        // Handed over once fewer than LineMax bytes remain below CsvPiece, so no piece grows past
        // CsvPiece.
        if (Piece.size() > CsvPiece - LineMax) {
            if (!Sink(Piece))
                return false;
            Piece.clear();
        }
    }
    // A sample of no points still sends the header line here.
    return Piece.empty() || Sink(Piece);
}

std::string PressesCsv(std::span<const TPressRecord> Presses) {
    std::string Out = "press,N,R,r,a,b\n";
    for (const TPressRecord& P : Presses) {
        Out += std::to_string(P.Number);
        Out += ',';
        // Without N the field stays empty; AppendOptional adds the comma before R.
        if (P.N)
            Out += std::to_string(*P.N);
        AppendOptional(Out, P.R);
        AppendOptional(Out, P.Coefficient);
        AppendOptional(Out, P.A);
        AppendOptional(Out, P.B);
        Out += '\n';
    }
    return Out;
}

std::string PictureFileName(int64_t PressNumber) {
    return "pvorbel-press-" + std::to_string(PressNumber) + ".png";
}

std::string SampleFileName(int64_t PressNumber) {
    return "pvorbel-sample-" + std::to_string(PressNumber) + ".csv";
}
