// Speed of the numerical core: one normal deviate, and the numerical work of a
// GO press without drawing (N points into a fresh array, the sums, r, the
// fitted line and its clipping) beside a hand-written loop of the same
// arithmetic with no calls and no checks, which is the floor the core is
// measured against. Peak heap use during a press is counted by replacing the
// global allocation functions.
//
//   build-core/bench/core/bench_core --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one command line)

#include "core/URN.h"
#include "core/UStat.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>

namespace {

// Live and peak bytes requested through operator new. The benchmark runs on
// one thread.
std::size_t LiveBytes = 0;
std::size_t PeakBytes = 0;

// Each block carries its size in a header as wide as the default alignment.
constexpr std::size_t Header = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

void* CountedAlloc(std::size_t Size) {
    void* Raw = std::malloc(Size + Header);
    if (Raw == nullptr)
        throw std::bad_alloc();
    std::memcpy(Raw, &Size, sizeof Size);
    LiveBytes += Size;
    if (LiveBytes > PeakBytes)
        PeakBytes = LiveBytes;
    return static_cast<char*>(Raw) + Header;
}

void CountedFree(void* P) noexcept {
    if (P == nullptr)
        return;
    char* Raw = static_cast<char*>(P) - Header;
    std::size_t Size = 0;
    std::memcpy(&Size, Raw, sizeof Size);
    LiveBytes -= Size;
    std::free(Raw);
}

} // namespace

void* operator new(std::size_t Size) {
    return CountedAlloc(Size);
}
void* operator new[](std::size_t Size) {
    return CountedAlloc(Size);
}
void operator delete(void* P) noexcept {
    CountedFree(P);
}
void operator delete[](void* P) noexcept {
    CountedFree(P);
}
void operator delete(void* P, std::size_t) noexcept {
    CountedFree(P);
}
void operator delete[](void* P, std::size_t) noexcept {
    CountedFree(P);
}

namespace {

constexpr int32_t PressN = 1000000;
constexpr Extended PressR = 0.5_x;

struct TPressResult {
    TSums S;
    Extended R;
    TLine L;
    TSegment G;
};

// The press through the core's interface. The array is returned so that the
// two ways can be compared point by point.
TPressResult CorePress(int32_t N, Extended R, std::unique_ptr<TXY[]>& Pts) {
    TNormalRN Gen;
    Gen.Init();
    const std::size_t Count = static_cast<std::size_t>(N);
    Pts.reset(new TXY[Count + 1]());
    for (std::size_t I = 1; I <= Count; ++I)
        Pts[I] = MakePoint(R, Gen);
    TPressResult Out;
    Out.S = Accumulate(std::span<const TXY>(Pts.get() + 1, Count));
    Out.R = Coefficient(Out.S, N);
    Out.L = FitLine(Out.S, N);
    Out.G = ClipLine(Out.L.A, Out.L.B);
    return Out;
}

// The floor: the same operations in the same order, written out in one
// function with the generator state in a local and the 2 x 2 inversion
// unrolled. Assumes 0 < |R| < 1 and a regular matrix.
TPressResult FloorPress(int32_t N, Extended R, std::unique_ptr<TXY[]>& Pts) {
    const std::size_t Count = static_cast<std::size_t>(N);
    Pts.reset(new TXY[Count + 1]());
    uint32_t State = 1;
    auto Normal = [&State]() {
        Extended U, S;
        do {
            State = 69069u * State + 1u;
            const Extended Ua =
                (static_cast<Extended>(static_cast<int32_t>(State)) + 2147483649.0_x) /
                4294967297.0_x;
            State = 69069u * State + 1u;
            const Extended Va =
                (static_cast<Extended>(static_cast<int32_t>(State)) + 2147483649.0_x) /
                4294967297.0_x;
            U = 2.0_x * Ua - 1.0_x;
            const Extended V = 2.0_x * Va - 1.0_x;
            const Extended UU = U * U;
            const Extended VV = V * V;
            S = UU + VV;
        } while (S >= 1.0_x);
        const Extended L2 = -2.0_x * Ln(S);
        return U * Sqrt(L2 / S);
    };
    const Extended RR = R * R;
    const Extended T = Sqrt(1.0_x - RR);
    for (std::size_t I = 1; I <= Count; ++I) {
        const Extended X = Normal();
        const Extended ZT = Normal() * T;
        const Extended RX = R * X;
        Pts[I].X = X;
        Pts[I].Y = ZT + RX;
    }

    Extended Sx = 0.0_x, Sy = 0.0_x, Sxx = 0.0_x, Syy = 0.0_x, Sxy = 0.0_x;
    for (std::size_t I = 1; I <= Count; ++I) {
        const Extended X = Pts[I].X;
        const Extended Y = Pts[I].Y;
        Sx = Sx + X;
        Sy = Sy + Y;
        const Extended XX = X * X;
        Sxx = Sxx + XX;
        const Extended YY = Y * Y;
        Syy = Syy + YY;
        const Extended XY = X * Y;
        Sxy = Sxy + XY;
    }
    const Extended n = static_cast<Extended>(N);
    const Extended SxSx = Sx * Sx;
    const Extended p = Sxx - SxSx / n;
    const Extended SySy = Sy * Sy;
    const Extended q = Syy - SySy / n;
    const Extended d = Sqrt(q * p);
    const Extended SxSy = Sx * Sy;
    const Extended c = Sxy - SxSy / n;
    const Extended Rc = c / d;

    // Inverse of [[Sxx, Sx], [Sx, n]]: equilibrate, pivot, eliminate.
    Extended W11 = Sxx, W12 = Sx, W21 = Sx, W22 = n;
    Extended B11 = 0.0_x, B12 = 0.0_x, B21 = 0.0_x, B22 = 0.0_x;
    Extended S1 = 1.0_x / (Abs(W12) > Abs(W11) ? W12 : W11);
    W11 = S1 * W11;
    W12 = S1 * W12;
    B11 = S1;
    Extended S2 = 1.0_x / (Abs(W22) > Abs(W21) ? W22 : W21);
    W21 = S2 * W21;
    W22 = S2 * W22;
    B22 = S2;
    if (Abs(W21) > Abs(W11)) {
        std::swap(W11, W21);
        std::swap(W12, W22);
        std::swap(B11, B21);
        std::swap(B12, B22);
    }
    const Extended Piv = 1.0_x / W11;
    W12 = Piv * W12;
    B11 = Piv * B11;
    B12 = Piv * B12;
    const Extended M = W21;
    W22 = W22 - M * W12;
    B21 = B21 - M * B11;
    B22 = B22 - M * B12;
    const Extended Last = 1.0_x / W22;
    B21 = Last * B21;
    B22 = Last * B22;
    B11 = B11 - W12 * B21;
    B12 = B12 - W12 * B22;

    Extended A = B11 * Sxy + B12 * Sy;
    if (Abs(A) < 1e-9_x)
        A = 0.0_x;
    Extended B = B21 * Sxy + B22 * Sy;
    if (Abs(B) < 1e-9_x)
        B = 0.0_x;

    TSegment G;
    const Extended Yl = A * -3.0_x + B;
    if (Abs(Yl) > 3.0_x) {
        G.Y1 = Yl > 3.0_x ? 3.0_x : -3.0_x;
        G.X1 = (G.Y1 - B) / A;
    } else {
        G.X1 = -3.0_x;
        G.Y1 = Yl;
    }
    const Extended Yr = A * 3.0_x + B;
    if (Abs(Yr) > 3.0_x) {
        G.Y2 = Yr > 3.0_x ? 3.0_x : -3.0_x;
        G.X2 = (G.Y2 - B) / A;
    } else {
        G.X2 = 3.0_x;
        G.Y2 = Yr;
    }
    return {{Sx, Sy, Sxx, Syy, Sxy}, Rc, {A, B}, G};
}

bool Same(Extended A, Extended B) {
    return A == B && SignBit(A) == SignBit(B);
}

// The floor only counts if it computes exactly what the core computes.
bool FloorAgrees(int32_t N, Extended R) {
    std::unique_ptr<TXY[]> P, Q;
    const TPressResult C = CorePress(N, R, P);
    const TPressResult F = FloorPress(N, R, Q);
    for (std::size_t I = 1; I <= static_cast<std::size_t>(N); ++I)
        if (!Same(P[I].X, Q[I].X) || !Same(P[I].Y, Q[I].Y))
            return false;
    return Same(C.S.Sx, F.S.Sx) && Same(C.S.Sy, F.S.Sy) && Same(C.S.Sxx, F.S.Sxx) &&
           Same(C.S.Syy, F.S.Syy) && Same(C.S.Sxy, F.S.Sxy) && Same(C.R, F.R) &&
           Same(C.L.A, F.L.A) && Same(C.L.B, F.L.B) && Same(C.G.X1, F.G.X1) &&
           Same(C.G.Y1, F.G.Y1) && Same(C.G.X2, F.G.X2) && Same(C.G.Y2, F.G.Y2);
}

void BM_Normal(benchmark::State& State) {
    TNormalRN Gen;
    Gen.Init();
    for (auto _ : State) {
        Extended Z = Gen.Normal();
        benchmark::DoNotOptimize(Z);
    }
    State.SetLabel("time is per deviate");
}
BENCHMARK(BM_Normal);

template <TPressResult (*Press)(int32_t, Extended, std::unique_ptr<TXY[]>&)>
void BM_Press(benchmark::State& State) {
    const int32_t N = static_cast<int32_t>(State.range(0));
    if (!FloorAgrees(N, PressR)) {
        State.SkipWithError("the floor's results differ from the core's");
        return;
    }
    std::size_t PressPeak = 0;
    for (auto _ : State) {
        std::unique_ptr<TXY[]> Pts;
        const std::size_t Before = LiveBytes;
        PeakBytes = LiveBytes;
        TPressResult Out = Press(N, PressR, Pts);
        benchmark::DoNotOptimize(Out);
        PressPeak = PeakBytes - Before;
    }
    State.counters["per_point"] =
        benchmark::Counter(static_cast<double>(N), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    State.counters["peak_bytes_per_point"] =
        static_cast<double>(PressPeak) / static_cast<double>(N);
}
BENCHMARK_TEMPLATE(BM_Press, CorePress)
    ->Name("BM_PressCore")
    ->Arg(PressN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Press, FloorPress)
    ->Name("BM_PressFloor")
    ->Arg(PressN)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
