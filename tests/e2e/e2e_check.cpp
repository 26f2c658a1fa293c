// Checks a screenshot of the running program against what a GO press must
// draw, recomputed here from the core with the program's own mapping.
//
//   e2e_check press IMAGE LEFT TOP WIDTH HEIGHT N R PRESS [RATIO]
//       The client area of WIDTH x HEIGHT pixels starts at (LEFT, TOP) in
//       IMAGE; the picture is that of the PRESS-th press of the session, every
//       press so far made with the same N and R (the generator's stream runs
//       on from one press to the next). Exit 0 when it matches, 1 when not.
//       RATIO ("2", "1.5", "3/2"; 1 when not given): IMAGE is in device
//       pixels, that many to a pixel of the client area, a client edge at x
//       falling on device edge floor(x * RATIO); the markers' rings are then
//       checked pixel by pixel at device resolution, everything else by the
//       client pixels' blocks.
//   e2e_check same IMAGE1 IMAGE2 LEFT TOP WIDTH HEIGHT
//       Exit 0 when both images agree in the rectangle, 1 when they differ.
//   e2e_check line IMAGE LEFT TOP WIDTH HEIGHT
//       Exit 0 when the least-squares line's red shows in the rectangle (a
//       press has drawn its line), 1 when not.
//   e2e_check at IMAGE PART LEFT TOP
//       Exit 0 when PART (a copy of the client area, say) equals IMAGE's
//       rectangle of PART's size from (LEFT, TOP), 1 when not.
//   e2e_check sample FILE N R PRESS
//       Exit 0 when FILE is the CSV text of the sample of the PRESS-th press
//       of the session (every press so far with the same N and R), as the
//       core writes it; 1 when not.
//   e2e_check within PARTIAL FULL LEFT TOP WIDTH HEIGHT
//       Exit 0 when PARTIAL can be a picture of the press that ends in FULL,
//       taken while it drew its markers: in the rectangle, every black pixel
//       of PARTIAL is black in FULL or under its line, and no line shows yet;
//       1 when not.
//   e2e_check texts N R PRESS
//       Prints the results the PRESS-th press of the session writes on the
//       picture (every press so far with the same N and R), as a screen reader
//       is told them: "R = r; a = a b = b", "." the decimal separator.
//
// Exit code 2 means the check could not be made (bad arguments, unreadable
// image, a rectangle outside the image).

#include "core/URN.h"
#include "core/UStat.h"
#include "press/GoPress.h"
#include "press/Presses.h"
#include "rtl/Convert.h"
#include "rtl/Exception.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The GO button's height at 96 dpi: the plot area starts below it, and the
// press texts are one font height of GOButton.Height - 3.
constexpr int ButtonHeight = 25;
constexpr int TextHeight = ButtonHeight - 3;

constexpr QRgb White = 0xFFFFFFu;
constexpr QRgb Black = 0x000000u;
constexpr QRgb Red = 0xFF0000u;
// Where a client pixel's device pixels are not all of one colour.
constexpr QRgb Mixed = 0x1000000u;

struct Pixel {
    int X, Y;
};

// Where one press puts things on a client area of the given size: the
// press's own mapping.
struct Geometry : TMapping {
    int32_t W, H;

    Geometry(int32_t Width, int32_t Height)
        : TMapping(TMapping::ForClient(Width, Height)), W(Width), H(Height) {}
};

// Device pixels per client pixel, as a fraction.
struct Ratio {
    int64_t Num = 1, Den = 1;

    // The device edge of client edge X.
    int64_t Edge(int64_t X) const {
        const int64_t P = X * Num;
        return P >= 0 ? P / Den : -((-P + Den - 1) / Den);
    }
    // The client pixel that device pixel D lies in.
    int64_t ClientOf(int64_t D) const {
        int64_t X = D * Den / Num;
        while (Edge(X + 1) <= D)
            ++X;
        while (Edge(X) > D)
            --X;
        return X;
    }
};

// "2", "3/2" or "1.5" (to the nearest 120th); nothing for anything else.
std::optional<Ratio> ParseRatio(const std::string& Text) {
    char* End = nullptr;
    if (const size_t Slash = Text.find('/'); Slash != std::string::npos) {
        const long Num = std::strtol(Text.c_str(), &End, 10);
        if (End != Text.c_str() + Slash)
            return std::nullopt;
        const long Den = std::strtol(Text.c_str() + Slash + 1, &End, 10);
        if (*End != '\0' || Num < 1 || Den < 1 || Num > 4096 || Den > 4096)
            return std::nullopt;
        return Ratio{Num, Den};
    }
    const double Value = std::strtod(Text.c_str(), &End);
    if (Text.empty() || *End != '\0' || !(Value >= 0.25 && Value <= 16))
        return std::nullopt;
    return Ratio{std::lround(Value * 120), 120};
}

// A view of the client area inside the screenshot, in client coordinates.
class Client {
public:
    Client(const QImage& Image, int Left, int Top, int Width, int Height, Ratio R)
        : FImage(Image), FLeft(Left), FTop(Top), FWidth(Width), FHeight(Height), FRatio(R) {}

    bool Inside(int X, int Y) const { return X >= 0 && Y >= 0 && X < FWidth && Y < FHeight; }
    // The colour of client pixel (X, Y): that of its device pixels, or Mixed.
    QRgb At(int X, int Y) const {
        const QRgb First = Device(FRatio.Edge(X), FRatio.Edge(Y));
        for (int64_t DY = FRatio.Edge(Y); DY < FRatio.Edge(Y + 1); ++DY)
            for (int64_t DX = FRatio.Edge(X); DX < FRatio.Edge(X + 1); ++DX)
                if (Device(DX, DY) != First)
                    return Mixed;
        return First;
    }
    // A device pixel, counted from the client area's top-left one.
    QRgb Device(int64_t DX, int64_t DY) const {
        return FImage.pixel(static_cast<int>(FRatio.Edge(FLeft) + DX),
                            static_cast<int>(FRatio.Edge(FTop) + DY)) &
               0xFFFFFFu;
    }
    const Ratio& DeviceRatio() const { return FRatio; }

private:
    const QImage& FImage;
    int FLeft, FTop, FWidth, FHeight;
    Ratio FRatio;
};

std::string Hex(QRgb C) {
    if (C == Mixed)
        return "of mixed colours";
    char Buf[16];
    std::snprintf(Buf, sizeof Buf, "#%06X", C & 0xFFFFFFu);
    return Buf;
}

class Report {
public:
    void Fail(const std::string& What) {
        if (FFailures < 40)
            std::printf("FAIL %s\n", What.c_str());
        ++FFailures;
    }
    void Note(const std::string& What) { std::printf("     %s\n", What.c_str()); }
    int Failures() const { return FFailures; }

private:
    int FFailures = 0;
};

std::string At(int X, int Y) {
    return "(" + std::to_string(X) + ", " + std::to_string(Y) + ")";
}

// Distance from pixel (X, Y) to the segment P-Q, all in pixel coordinates.
double SegmentDistance(int X, int Y, Pixel P, Pixel Q) {
    const double Dx = Q.X - P.X, Dy = Q.Y - P.Y;
    const double Len2 = Dx * Dx + Dy * Dy;
    double T = Len2 == 0.0 ? 0.0 : ((X - P.X) * Dx + (Y - P.Y) * Dy) / Len2;
    T = std::clamp(T, 0.0, 1.0);
    const double Ex = P.X + T * Dx - X, Ey = P.Y + T * Dy - Y;
    return std::sqrt(Ex * Ex + Ey * Ey);
}

// The expected picture of one press and the places where it may be checked.
struct Expected {
    Geometry G;
    std::vector<Pixel> Markers; // centres (ScreenX(X), ScreenY(Y))
    Pixel LineFrom{}, LineTo{};
    int AxisLeft = 0, AxisRight = 0, AxisTop = 0, AxisBottom = 0;

    explicit Expected(Geometry Geo) : G(Geo) {}

    bool InPlotArea(int X, int Y, int Margin) const {
        return X >= Margin && X < G.W - Margin && Y >= ButtonHeight + Margin &&
               Y < G.H - TextHeight - Margin;
    }
    bool NearAxes(int X, int Y, int Margin) const {
        const int Row = G.ScreenY(0.0_x), Col = G.ScreenX(0.0_x);
        const bool OnX =
            std::abs(Y - Row) <= Margin && X >= AxisLeft - Margin && X <= AxisRight + Margin;
        const bool OnY =
            std::abs(X - Col) <= Margin && Y >= AxisTop - Margin && Y <= AxisBottom + Margin;
        return OnX || OnY;
    }
    bool NearLine(int X, int Y, double Margin) const {
        return SegmentDistance(X, Y, LineFrom, LineTo) <= Margin;
    }
    // Inside the box of some marker other than Skip, widened by Margin.
    bool NearMarker(int X, int Y, int Margin, std::size_t Skip) const {
        for (std::size_t I = 0; I < Markers.size(); ++I) {
            if (I == Skip)
                continue;
            const Pixel M = Markers[I];
            if (X >= M.X - 2 - Margin && X <= M.X + 1 + Margin && Y >= M.Y - 2 - Margin &&
                Y <= M.Y + 1 + Margin)
                return true;
        }
        return false;
    }
};

// The generator as the Press-th press of a session whose presses all had N
// and R finds it.
TNormalRN GeneratorAtPress(int32_t N, Extended R, int Press) {
    TNormalRN Gen;
    Gen.Init();
    for (int P = 1; P < Press; ++P)
        for (int32_t I = 0; I < N; ++I)
            MakePoint(R, Gen);
    return Gen;
}

// The sample of the Press-th press of such a session.
std::vector<TXY> SampleOfPress(int32_t N, Extended R, int Press) {
    if (Press < 1 || N < 1)
        return {};
    TNormalRN Gen = GeneratorAtPress(N, R, Press);
    std::vector<TXY> Pts(static_cast<std::size_t>(N));
    for (TXY& Pt : Pts)
        Pt = MakePoint(R, Gen);
    return Pts;
}

Expected Compute(int32_t W, int32_t H, int32_t N, Extended R, int Press) {
    Expected E{Geometry(W, H)};
    const std::vector<TXY> Pts = SampleOfPress(N, R, Press);
    for (const TXY& Pt : Pts)
        E.Markers.push_back({E.G.ScreenX(Pt.X), E.G.ScreenY(Pt.Y)});
    const TSums S = Accumulate(Pts);
    const TLine L = FitLine(S, N);
    const TSegment Seg = ClipLine(L.A, L.B);
    E.LineFrom = {E.G.ScreenX(Seg.X1), E.G.ScreenY(Seg.Y1)};
    E.LineTo = {E.G.ScreenX(Seg.X2), E.G.ScreenY(Seg.Y2)};
    E.AxisLeft = E.G.ScreenX(-3.5_x);
    E.AxisRight = E.G.ScreenX(3.5_x);
    E.AxisTop = E.G.ScreenY(3.5_x);
    E.AxisBottom = E.G.ScreenY(-3.5_x);
    std::printf("     client %dx%d: Xc=%d Yc=%d Scale=%d; line %s-%s; a=%s b=%s\n", W, H, E.G.Xc,
                E.G.Yc, E.G.Scale, At(E.LineFrom.X, E.LineFrom.Y).c_str(),
                At(E.LineTo.X, E.LineTo.Y).c_str(), FloatToStrF(L.A, 9).c_str(),
                FloatToStrF(L.B, 9).c_str());
    if (E.Markers.size() <= 20) {
        std::string Centres;
        for (const Pixel M : E.Markers)
            Centres += " " + At(M.X, M.Y);
        std::printf("     markers centred at%s\n", Centres.c_str());
    }
    return E;
}

// One of the four pixels that meet at the lattice point (X, Y): a 2-pixel pen
// centred on the point covers at least one of them.
bool AnyIn2x2(const Client& C, int X, int Y, QRgb Colour) {
    for (int Dy = -1; Dy <= 0; ++Dy)
        for (int Dx = -1; Dx <= 0; ++Dx)
            if (C.Inside(X + Dx, Y + Dy) && C.At(X + Dx, Y + Dy) == Colour)
                return true;
    return false;
}

bool AnyIn3x3(const Client& C, int X, int Y, QRgb Colour) {
    for (int Dy = -1; Dy <= 1; ++Dy)
        for (int Dx = -1; Dx <= 1; ++Dx)
            if (C.Inside(X + Dx, Y + Dy) && C.At(X + Dx, Y + Dy) == Colour)
                return true;
    return false;
}

// Whether device pixel (I, J) of a W x H box, counted from its top-left one,
// belongs to the outline of the ellipse inscribed in the box for a pen P
// pixels wide: its centre lies inside the ellipse or on it, but not strictly
// inside the one with half-axes P shorter. In doubled coordinates from the
// box's centre everything is an integer.
bool OnRing(int64_t I, int64_t J, int64_t W, int64_t H, int64_t P) {
    const int64_t X = 2 * I + 1 - W, Y = 2 * J + 1 - H;
    if (X * X * H * H + Y * Y * W * W > W * W * H * H)
        return false;
    const int64_t IW = W - 2 * P, IH = H - 2 * P;
    return IW <= 0 || IH <= 0 || X * X * IH * IH + Y * Y * IW * IW >= IW * IW * IH * IH;
}

// Each marker is a hollow ring of the 1-pixel black pen (at a ratio, a pen of
// floor(ratio) device pixels) inside its box (sx-2..sx+1, sy-2..sy+1 in the
// client area), the ellipse inscribed in it; the rest of the box stays white.
// At ratio 1 the box's sides without its corners are black, the corners and
// the 2 x 2 inside white. Only pixels that nothing else drawn nearby can
// explain are looked at, so a marker in the wrong place shows as white ring
// pixels, a filled one as black inside, and a ring scaled up from a coarser
// picture as pixels on the wrong side of its outline.
void CheckMarkers(const Client& C, const Expected& E, Report& Rep) {
    const Ratio& R = C.DeviceRatio();
    const int64_t Pen = std::max<int64_t>(1, R.Edge(1));
    int Checked = 0, PixelsChecked = 0;
    for (std::size_t I = 0; I < E.Markers.size(); ++I) {
        const Pixel M = E.Markers[I];
        const auto Clear = [&](Pixel P) {
            return E.InPlotArea(P.X, P.Y, 1) && !E.NearAxes(P.X, P.Y, 2) &&
                   !E.NearLine(P.X, P.Y, 3.0) && !E.NearMarker(P.X, P.Y, 0, I);
        };
        const std::string Name =
            "marker " + std::to_string(I + 1) + " centred at " + At(M.X, M.Y) + ": ";
        const int64_t Left = R.Edge(M.X - 2), Top = R.Edge(M.Y - 2);
        const int64_t W = R.Edge(M.X + 2) - Left, H = R.Edge(M.Y + 2) - Top;
        int Here = 0;
        for (int64_t J = 0; J < H; ++J)
            for (int64_t K = 0; K < W; ++K) {
                const Pixel P = {static_cast<int>(R.ClientOf(Left + K)),
                                 static_cast<int>(R.ClientOf(Top + J))};
                if (!Clear(P))
                    continue;
                ++Here;
                const bool Ring = OnRing(K, J, W, H, Pen);
                const QRgb Got = C.Device(Left + K, Top + J);
                if (Got != (Ring ? Black : White))
                    Rep.Fail(Name + (Ring ? "ring" : "inside or corner") + " device pixel " +
                             At(static_cast<int>(Left + K), static_cast<int>(Top + J)) + " is " +
                             Hex(Got) + (Ring ? ", not black" : ", not white"));
            }
        PixelsChecked += Here;
        // As many as 6 of the 16 pixels of a box at ratio 1.
        if (8 * Here >= 3 * W * H)
            ++Checked;
    }
    Rep.Note(std::to_string(Checked) + " of " + std::to_string(E.Markers.size()) +
             " markers checked, " + std::to_string(PixelsChecked) + " pixels");
    if (E.Markers.empty() || 2 * Checked < static_cast<int>(E.Markers.size()))
        Rep.Fail("too few markers lie clear of everything else to check the sample");
}

Pixel Along(Pixel From, Pixel To, double Steps) {
    const double Dx = To.X - From.X, Dy = To.Y - From.Y;
    const double Len = std::sqrt(Dx * Dx + Dy * Dy);
    if (Len == 0.0)
        return From;
    return {static_cast<int>(std::lround(From.X + Steps * Dx / Len)),
            static_cast<int>(std::lround(From.Y + Steps * Dy / Len))};
}

// The red line (pen width 2) from LineFrom up to LineTo: red where it starts,
// red one step before where it ends and along it, no red from three pixels
// past either end on, and no red anywhere off it.
void CheckLine(const Client& C, const Expected& E, Report& Rep) {
    const Pixel P = E.LineFrom, Q = E.LineTo;
    const Pixel LastIn = Along(Q, P, 1.0);
    const Pixel Ends[] = {P, LastIn};
    for (const Pixel End : Ends)
        if (!AnyIn2x2(C, End.X, End.Y, Red))
            Rep.Fail("no red pixel at the line's end " + At(End.X, End.Y));
    for (double T = 0.25; T < 1.0; T += 0.25) {
        const Pixel Mid = {static_cast<int>(std::lround(P.X + T * (Q.X - P.X))),
                           static_cast<int>(std::lround(P.Y + T * (Q.Y - P.Y)))};
        if (!AnyIn3x3(C, Mid.X, Mid.Y, Red))
            Rep.Fail("no red pixel along the line at " + At(Mid.X, Mid.Y));
    }
    const Pixel Beyond[] = {Along(P, Q, -3.0), Along(Q, P, -3.0)};
    for (const Pixel B : Beyond)
        if (C.Inside(B.X, B.Y) && AnyIn3x3(C, B.X, B.Y, Red))
            Rep.Fail("red pixel beyond the line's end near " + At(B.X, B.Y));
    int Stray = 0;
    for (int Y = ButtonHeight; Y < E.G.H; ++Y)
        for (int X = 0; X < E.G.W; ++X)
            if (C.At(X, Y) == Red && !E.NearLine(X, Y, 2.5)) {
                if (++Stray <= 5)
                    Rep.Fail("red pixel off the line at " + At(X, Y));
            }
    if (Stray > 5)
        Rep.Fail(std::to_string(Stray) + " red pixels off the line in all");
}

// The axes are black (pen width 2) from -3.5 to 3.5 data units.
void CheckAxes(const Client& C, const Expected& E, Report& Rep) {
    const int Row = E.G.ScreenY(0.0_x), Col = E.G.ScreenX(0.0_x);
    for (int K = 1; K <= 7; ++K) {
        const int X = E.AxisLeft + (E.AxisRight - E.AxisLeft) * K / 8;
        if (X != Col && !E.NearLine(X, Row, 3.0) && !AnyIn3x3(C, X, Row, Black))
            Rep.Fail("x axis missing at " + At(X, Row));
        const int Y = E.AxisTop + (E.AxisBottom - E.AxisTop) * K / 8;
        if (Y != Row && !E.NearLine(Col, Y, 3.0) && E.InPlotArea(Col, Y, 1) &&
            !AnyIn3x3(C, Col, Y, Black))
            Rep.Fail("y axis missing at " + At(Col, Y));
    }
    const Pixel Outside[] = {{E.AxisLeft - 4, Row}, {E.AxisRight + 4, Row}};
    for (const Pixel O : Outside)
        if (C.Inside(O.X, O.Y) && !E.NearMarker(O.X, O.Y, 1, E.Markers.size()) &&
            !E.NearLine(O.X, O.Y, 3.0) && C.At(O.X, O.Y) != White)
            Rep.Fail("x axis runs on past its end at " + At(O.X, O.Y));
}

// Everywhere in the plot area away from what this press draws is white: a
// picture left over from an earlier press, or drawn at another scale, shows.
// Every pixel is looked at, so a single stray dot shows too.
void CheckBackground(const Client& C, const Expected& E, Report& Rep) {
    const int W = E.G.W, H = E.G.H;
    std::vector<bool> Busy(static_cast<std::size_t>(W) * static_cast<std::size_t>(H));
    const auto Mark = [&](int X0, int Y0, int X1, int Y1, auto&& Keep) {
        for (int Y = std::max(Y0, 0); Y <= std::min(Y1, H - 1); ++Y)
            for (int X = std::max(X0, 0); X <= std::min(X1, W - 1); ++X)
                if (Keep(X, Y))
                    Busy[static_cast<std::size_t>(Y) * static_cast<std::size_t>(W) +
                         static_cast<std::size_t>(X)] = true;
    };
    const auto All = [](int, int) { return true; };
    for (const Pixel M : E.Markers)
        Mark(M.X - 4, M.Y - 4, M.X + 3, M.Y + 3, All);
    const int Row = E.G.ScreenY(0.0_x), Col = E.G.ScreenX(0.0_x);
    Mark(E.AxisLeft - 3, Row - 3, E.AxisRight + 3, Row + 3, All);
    Mark(Col - 3, E.AxisTop - 3, Col + 3, E.AxisBottom + 3, All);
    const Pixel P = E.LineFrom, Q = E.LineTo;
    Mark(std::min(P.X, Q.X) - 5, std::min(P.Y, Q.Y) - 5, std::max(P.X, Q.X) + 5,
         std::max(P.Y, Q.Y) + 5, [&](int X, int Y) { return E.NearLine(X, Y, 4.0); });

    long Looked = 0, Wrong = 0;
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            if (!E.InPlotArea(X, Y, 1) ||
                Busy[static_cast<std::size_t>(Y) * static_cast<std::size_t>(W) +
                     static_cast<std::size_t>(X)])
                continue;
            ++Looked;
            const QRgb Got = C.At(X, Y);
            if (Got != White && ++Wrong <= 5)
                Rep.Fail("plot area at " + At(X, Y) + " is " + Hex(Got) + ", not white");
        }
    if (Wrong > 5)
        Rep.Fail(std::to_string(Wrong) + " background pixels not white in all");
    Rep.Note(std::to_string(Looked) + " background pixels looked at");
}

std::optional<QImage> Load(const char* Path) {
    QImage Image(QString::fromLocal8Bit(Path));
    if (Image.isNull()) {
        std::fprintf(stderr, "cannot read image %s\n", Path);
        return std::nullopt;
    }
    return Image.convertToFormat(QImage::Format_RGB32);
}

bool Fits(const QImage& Image, int Left, int Top, int Width, int Height, Ratio R = {}) {
    return Left >= 0 && Top >= 0 && Width > 0 && Height > 0 &&
           R.Edge(Left + Width) <= Image.width() && R.Edge(Top + Height) <= Image.height();
}

int Press(int Argc, char** Argv) {
    const std::optional<Ratio> Device = ParseRatio(Argc > 10 ? Argv[10] : "1");
    if (!Device) {
        std::fprintf(stderr, "RATIO must be like 2, 1.5 or 3/2\n");
        return 2;
    }
    const std::optional<QImage> Image = Load(Argv[2]);
    if (!Image)
        return 2;
    const int Left = StrToInt(Argv[3]), Top = StrToInt(Argv[4]);
    const int Width = StrToInt(Argv[5]), Height = StrToInt(Argv[6]);
    const int32_t N = StrToInt(Argv[7]);
    const Extended R = StrToFloat(Argv[8]);
    const int PressNo = StrToInt(Argv[9]);
    if (!Fits(*Image, Left, Top, Width, Height, *Device) || N < 2 || PressNo < 1 ||
        Height <= ButtonHeight + TextHeight) {
        std::fprintf(stderr, "client area or inputs out of range\n");
        return 2;
    }
    const Expected E = Compute(Width, Height, N, R, PressNo);
    const Client C(*Image, Left, Top, Width, Height, *Device);
    Report Rep;
    CheckMarkers(C, E, Rep);
    CheckLine(C, E, Rep);
    CheckAxes(C, E, Rep);
    CheckBackground(C, E, Rep);
    std::printf("%s: press %d with N = %d, R = %s\n", Rep.Failures() ? "MISMATCH" : "OK", PressNo,
                N, Argv[8]);
    return Rep.Failures() ? 1 : 0;
}

// The images named in Argv[2] on (Count of them) and the rectangle given by
// the four arguments after them (left, top, width, height), which every image
// must hold; nothing, after a message, when that fails.
struct TImages {
    std::vector<QImage> Images;
    int Left, Top, Width, Height;

    // The colour of image I at (X, Y), without alpha.
    QRgb At(std::size_t I, int X, int Y) const { return Images[I].pixel(X, Y) & 0xFFFFFFu; }
};

std::optional<TImages> ImagesAndRectangle(char** Argv, int Count) {
    TImages Out{{},
                StrToInt(Argv[2 + Count]),
                StrToInt(Argv[3 + Count]),
                StrToInt(Argv[4 + Count]),
                StrToInt(Argv[5 + Count])};
    for (int I = 0; I < Count; ++I) {
        std::optional<QImage> Image = Load(Argv[2 + I]);
        if (!Image)
            return std::nullopt;
        if (!Fits(*Image, Out.Left, Out.Top, Out.Width, Out.Height)) {
            std::fprintf(stderr, "rectangle outside the image %s\n", Argv[2 + I]);
            return std::nullopt;
        }
        Out.Images.push_back(std::move(*Image));
    }
    return Out;
}

int Same(char** Argv) {
    const std::optional<TImages> In = ImagesAndRectangle(Argv, 2);
    if (!In)
        return 2;
    long Differ = 0;
    for (int Y = In->Top; Y < In->Top + In->Height; ++Y)
        for (int X = In->Left; X < In->Left + In->Width; ++X)
            Differ += In->At(0, X, Y) != In->At(1, X, Y);
    std::printf("%ld of %ld pixels differ\n", Differ, static_cast<long>(In->Width) * In->Height);
    return Differ ? 1 : 0;
}

int Line(char** Argv) {
    const std::optional<TImages> In = ImagesAndRectangle(Argv, 1);
    if (!In)
        return 2;
    for (int Y = In->Top; Y < In->Top + In->Height; ++Y)
        for (int X = In->Left; X < In->Left + In->Width; ++X)
            if (In->At(0, X, Y) == Red)
                return 0;
    return 1;
}

int Within(char** Argv) {
    const std::optional<TImages> In = ImagesAndRectangle(Argv, 2);
    if (!In)
        return 2;
    long Foreign = 0, Line = 0;
    for (int Y = In->Top; Y < In->Top + In->Height; ++Y)
        for (int X = In->Left; X < In->Left + In->Width; ++X) {
            const QRgb Partial = In->At(0, X, Y), Full = In->At(1, X, Y);
            Line += Partial == Red;
            // The line goes over the markers at the end.
            Foreign += Partial == Black && Full != Black && Full != Red;
        }
    std::printf("%ld black pixels not in the full picture, %ld of the line\n", Foreign, Line);
    return Foreign == 0 && Line == 0 ? 0 : 1;
}

int At(char** Argv) {
    const std::optional<QImage> Image = Load(Argv[2]);
    const std::optional<QImage> Part = Load(Argv[3]);
    if (!Image || !Part)
        return 2;
    const int Left = StrToInt(Argv[4]), Top = StrToInt(Argv[5]);
    if (!Fits(*Image, Left, Top, Part->width(), Part->height())) {
        std::fprintf(stderr, "%s does not fit in %s there\n", Argv[3], Argv[2]);
        return 2;
    }
    long Differ = 0;
    for (int Y = 0; Y < Part->height(); ++Y)
        for (int X = 0; X < Part->width(); ++X)
            Differ +=
                (Part->pixel(X, Y) & 0xFFFFFFu) != (Image->pixel(Left + X, Top + Y) & 0xFFFFFFu);
    std::printf("%dx%d: %ld pixels differ\n", Part->width(), Part->height(), Differ);
    return Differ ? 1 : 0;
}

int Sample(char** Argv) {
    QFile File(QString::fromLocal8Bit(Argv[2]));
    if (!File.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", Argv[2]);
        return 2;
    }
    const std::string Text = File.readAll().toStdString();
    const int32_t N = StrToInt(Argv[3]);
    const Extended R = StrToFloat(Argv[4]);
    const int PressNo = StrToInt(Argv[5]);
    TPressRecord Press;
    Press.Number = PressNo;
    Press.N = N;
    Press.R = R;
    Press.SampleDrawn = N >= 1;
    Press.Start = GeneratorAtPress(N, R, PressNo);
    std::string Expected;
    WriteSampleCsv(Press, [&Expected](std::string_view Piece) {
        Expected += Piece;
        return true;
    });
    const bool Same = Text == Expected;
    std::printf("%s: %zu bytes, %zu expected\n", Same ? "OK" : "MISMATCH", Text.size(),
                Expected.size());
    return Same ? 0 : 1;
}

int Texts(char** Argv) {
    const int32_t N = StrToInt(Argv[2]);
    const Extended R = StrToFloat(Argv[3]);
    const int PressNo = StrToInt(Argv[4]);
    if (N < 2 || PressNo < 1) {
        std::fprintf(stderr, "inputs out of range\n");
        return 2;
    }
    const TSums S = Accumulate(SampleOfPress(N, R, PressNo));
    const TLine L = FitLine(S, N);
    std::printf("R = %s; a = %s b = %s\n", FloatToStrF(Coefficient(S, N), 5).c_str(),
                FloatToStrF(L.A, 9).c_str(), FloatToStrF(L.B, 9).c_str());
    return 0;
}

} // namespace

int main(int Argc, char** Argv) {
    try {
        const std::string Mode = Argc > 1 ? Argv[1] : "";
        if (Mode == "press" && (Argc == 10 || Argc == 11))
            return Press(Argc, Argv);
        if (Mode == "same" && Argc == 8)
            return Same(Argv);
        if (Mode == "line" && Argc == 7)
            return Line(Argv);
        if (Mode == "within" && Argc == 8)
            return Within(Argv);
        if (Mode == "at" && Argc == 6)
            return At(Argv);
        if (Mode == "sample" && Argc == 6)
            return Sample(Argv);
        if (Mode == "texts" && Argc == 5)
            return Texts(Argv);
    } catch (const Exception& E) {
        std::fprintf(stderr, "%s\n", E.Message().c_str());
        return 2;
    }
    std::fprintf(stderr,
                 "usage: %s press IMAGE LEFT TOP WIDTH HEIGHT N R PRESS [RATIO]\n"
                 "       %s same IMAGE1 IMAGE2 LEFT TOP WIDTH HEIGHT\n"
                 "       %s line IMAGE LEFT TOP WIDTH HEIGHT\n"
                 "       %s within PARTIAL FULL LEFT TOP WIDTH HEIGHT\n"
                 "       %s at IMAGE PART LEFT TOP\n"
                 "       %s sample FILE N R PRESS\n"
                 "       %s texts N R PRESS\n",
                 Argv[0], Argv[0], Argv[0], Argv[0], Argv[0], Argv[0], Argv[0]);
    return 2;
}
