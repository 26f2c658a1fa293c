// The figures of the tests that change with a correctly rounded logarithm,
// computed with MPFR: every operation rounded once to 64 bits in the x87
// exponent range, as the hardware does, and the logarithm rounded correctly.
// Independent of the program's code: the generator, the sample, the sums, r,
// the 2 x 2 inversion, the line and its clipping are written out again here.
//
//   build/tools/press_mpfr
//
// prints the first six normal deviates after Init and, for the samples
// N = 5, R = 0 and N = 100, R = 0.5, the sums, r, a, b and the clipped ends,
// each with 21 significant digits (enough to name one x87 value). With
// --hardware-log the logarithm is the C library's logl instead: the figures
// then are the native build's, which checks this program against them.

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// An x87-like value: 64-bit significand, the x87's exponent range with
// denormals, round to nearest even after every operation.
class X87 {
public:
    X87() { mpfr_init2(FV, 64); }
    X87(long V) : X87() { Set(mpfr_set_si(FV, V, MPFR_RNDN)); }
    X87(int V) : X87(static_cast<long>(V)) {}
    X87(const char* Decimal) : X87() { Set(mpfr_set_str(FV, Decimal, 10, MPFR_RNDN)); }
    X87(const X87& O) : X87() { mpfr_set(FV, O.FV, MPFR_RNDN); }
    X87& operator=(const X87& O) {
        mpfr_set(FV, O.FV, MPFR_RNDN);
        return *this;
    }
    ~X87() { mpfr_clear(FV); }

    template <typename F> static X87 Op(F Function, const X87& A, const X87& B) {
        X87 R;
        R.Set(Function(R.FV, A.FV, B.FV, MPFR_RNDN));
        return R;
    }
    friend X87 operator+(const X87& A, const X87& B) { return Op(mpfr_add, A, B); }
    friend X87 operator-(const X87& A, const X87& B) { return Op(mpfr_sub, A, B); }
    friend X87 operator*(const X87& A, const X87& B) { return Op(mpfr_mul, A, B); }
    friend X87 operator/(const X87& A, const X87& B) { return Op(mpfr_div, A, B); }
    X87 operator-() const {
        X87 R;
        mpfr_neg(R.FV, FV, MPFR_RNDN);
        return R;
    }
    friend X87 Sqrt(const X87& A) {
        X87 R;
        R.Set(mpfr_sqrt(R.FV, A.FV, MPFR_RNDN));
        return R;
    }
    friend X87 Ln(const X87& A) {
        X87 R;
        if (HardwareLog)
            R.Set(mpfr_set_ld(R.FV, std::log(mpfr_get_ld(A.FV, MPFR_RNDN)), MPFR_RNDN));
        else
            R.Set(mpfr_log(R.FV, A.FV, MPFR_RNDN));
        return R;
    }
    static inline bool HardwareLog = false;
    friend X87 Abs(const X87& A) {
        X87 R;
        mpfr_abs(R.FV, A.FV, MPFR_RNDN);
        return R;
    }
    friend bool operator<(const X87& A, const X87& B) { return mpfr_less_p(A.FV, B.FV) != 0; }
    friend bool operator>(const X87& A, const X87& B) { return mpfr_greater_p(A.FV, B.FV) != 0; }
    friend bool operator>=(const X87& A, const X87& B) {
        return mpfr_greaterequal_p(A.FV, B.FV) != 0;
    }
    void Print(const char* Name) const { mpfr_printf("%-8s %.20Re\n", Name, FV); }

private:
    void Set(int Ternary) { mpfr_subnormalize(FV, Ternary, MPFR_RNDN); }
    mpfr_t FV;
};

struct Generator {
    uint32_t State = 1;
    X87 Uniform() {
        State = 69069u * State + 1u;
        const X87 X(static_cast<long>(static_cast<int32_t>(State)));
        return (X + X87(2147483649L)) / X87(4294967297L);
    }
    X87 Normal() {
        X87 U, S;
        do {
            U = X87(2) * Uniform() - X87(1);
            const X87 V = X87(2) * Uniform() - X87(1);
            const X87 UU = U * U;
            const X87 VV = V * V;
            S = UU + VV;
        } while (S >= X87(1));
        const X87 L2 = X87(-2) * Ln(S);
        return U * Sqrt(L2 / S);
    }
};

void Sample(long N, const char* R) {
    std::printf("N = %ld, R = %s\n", N, R);
    Generator G;
    const X87 Rv(R);
    X87 Sx(0), Sy(0), Sxx(0), Syy(0), Sxy(0);
    const X87 T = Sqrt(X87(1) - Rv * Rv);
    // The points first, then the sums in drawing order.
    struct Point {
        X87 X, Y;
    };
    Point* Pts = new Point[static_cast<unsigned long>(N)];
    for (long I = 0; I < N; ++I) {
        Pts[I].X = G.Normal();
        const X87 ZT = G.Normal() * T;
        const X87 RX = Rv * Pts[I].X;
        Pts[I].Y = ZT + RX;
    }
    for (long I = 0; I < N; ++I) {
        Sx = Sx + Pts[I].X;
        Sy = Sy + Pts[I].Y;
        Sxx = Sxx + Pts[I].X * Pts[I].X;
        Syy = Syy + Pts[I].Y * Pts[I].Y;
        Sxy = Sxy + Pts[I].X * Pts[I].Y;
    }
    delete[] Pts;
    const X87 n(N);
    const X87 p = Sxx - Sx * Sx / n;
    const X87 q = Syy - Sy * Sy / n;
    const X87 d = Sqrt(q * p);
    const X87 c = Sxy - Sx * Sy / n;
    const X87 r = c / d;

    // The 2 x 2 inversion: equilibrate each row, pivot, eliminate, back
    // substitute, in the order of the matrix routine.
    X87 W11 = Sxx, W12 = Sx, W21 = Sx, W22 = n;
    X87 B11(0), B12(0), B21(0), B22(0);
    const X87 S1 = X87(1) / (Abs(W12) > Abs(W11) ? W12 : W11);
    W11 = S1 * W11;
    W12 = S1 * W12;
    B11 = S1;
    const X87 S2 = X87(1) / (Abs(W22) > Abs(W21) ? W22 : W21);
    W21 = S2 * W21;
    W22 = S2 * W22;
    B22 = S2;
    if (Abs(W21) > Abs(W11)) {
        std::swap(W11, W21);
        std::swap(W12, W22);
        std::swap(B11, B21);
        std::swap(B12, B22);
    }
    const X87 Piv = X87(1) / W11;
    W12 = Piv * W12;
    B11 = Piv * B11;
    B12 = Piv * B12;
    const X87 M = W21;
    W22 = W22 - M * W12;
    B21 = B21 - M * B11;
    B22 = B22 - M * B12;
    const X87 Last = X87(1) / W22;
    B21 = Last * B21;
    B22 = Last * B22;
    B11 = B11 - W12 * B21;
    B12 = B12 - W12 * B22;

    const X87 Snap("1e-9");
    X87 A = B11 * Sxy + B12 * Sy;
    if (Abs(A) < Snap)
        A = X87(0);
    X87 B = B21 * Sxy + B22 * Sy;
    if (Abs(B) < Snap)
        B = X87(0);
    X87 Y1 = A * X87(-3) + B;
    if (Abs(Y1) > X87(3))
        Y1 = Y1 > X87(3) ? X87(3) : X87(-3);
    X87 Y2 = A * X87(3) + B;
    if (Abs(Y2) > X87(3))
        Y2 = Y2 > X87(3) ? X87(3) : X87(-3);

    Sx.Print("Sx");
    Sy.Print("Sy");
    Sxx.Print("Sxx");
    Syy.Print("Syy");
    Sxy.Print("Sxy");
    r.Print("r");
    A.Print("a");
    B.Print("b");
    Y1.Print("y1");
    Y2.Print("y2");
}

} // namespace

int main(int Argc, char** Argv) {
    X87::HardwareLog = Argc > 1 && std::strcmp(Argv[1], "--hardware-log") == 0;
    mpfr_set_emin(-16444); // the smallest denormal, 2^-16445, has exponent -16444 in MPFR
    mpfr_set_emax(16384);
    Generator G;
    std::printf("The first six normal deviates after Init\n");
    for (int I = 0; I < 6; ++I)
        G.Normal().Print("Normal");
    Sample(5, "0");
    Sample(100, "0.5");
    return 0;
}
