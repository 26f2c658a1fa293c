#include "core/UMatCalc.h"

void SwapExt(Extended& A, Extended& B) {
    const Extended T = A;
    A = B;
    B = T;
}

// Gauss-Jordan inversion with row equilibration and partial pivoting:
// each row is scaled by 1/(its largest magnitude), B starts as that scaling,
// then forward elimination and back substitution on W with B as the
// right-hand side leave A^-1 in B. Every product, quotient and difference is
// rounded and stored once, in the order below; the scaled pivot is kept as
// the rounded product, never forced to 1.
// Known answer: [[55, 15], [15, 5]] scales row 1 to 1 - 2^-64 in column 1 but
// row 2 to exactly 1, so the rows are exchanged; the inverse is about
// [[0.1, -0.3], [-0.3, 1.1]].
void MatInverse(TMatrix A, TMatrix& B, int32_t N, Extended Eps, int32_t& Err) {
    constexpr Extended PivotTol = 1e-10_x;

    if (N < 1 || N > MatDim) {
        Err = MatInverseBadOrder;
        return;
    }
    Err = 0;
    TMatrix& W = A;

    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= N; ++j)
            B(i, j) = 0.0_x;

    for (int i = 1; i <= N; ++i) {
        int k = 1;
        for (int j = 2; j <= N; ++j)
            if (Abs(W(i, j)) > Abs(W(i, k)))
                k = j;
        const Extended Largest = Abs(W(i, k));
        // Written as "not above Eps" so that a NaN row gives up too; the zero
        // test keeps a negative Eps from letting a zero row reach 1/0.
        if (!(Largest > Eps) || Largest == 0.0_x) {
            Err = 1;
            return;
        }
        const Extended S = 1.0_x / W(i, k);
        for (int j = 1; j <= N; ++j)
            W(i, j) = S * W(i, j);
        B(i, i) = S;
    }

    for (int k = 1; k <= N - 1; ++k) {
        int p = k;
        for (int i = k + 1; i <= N; ++i)
            if (Abs(W(i, k)) > Abs(W(p, k)))
                p = i;
        if (!(Abs(W(p, k)) >= PivotTol)) {
            Err = 2;
            return;
        }
        if (p != k) {
            // Columns left of k are dead: they are never read again.
            for (int j = k; j <= N; ++j)
                SwapExt(W(k, j), W(p, j));
            for (int j = 1; j <= N; ++j)
                SwapExt(B(k, j), B(p, j));
        }
        const Extended S = 1.0_x / W(k, k);
        for (int j = k + 1; j <= N; ++j)
            W(k, j) = S * W(k, j);
        for (int j = 1; j <= N; ++j)
            B(k, j) = S * B(k, j);
        for (int i = k + 1; i <= N; ++i) {
            const Extended M = W(i, k);
            for (int j = k + 1; j <= N; ++j) {
                const Extended P = M * W(k, j);
                W(i, j) = W(i, j) - P;
            }
            for (int j = 1; j <= N; ++j) {
                const Extended P = M * B(k, j);
                B(i, j) = B(i, j) - P;
            }
        }
    }

    if (!(Abs(W(N, N)) >= PivotTol)) {
        Err = 3;
        return;
    }
    const Extended S = 1.0_x / W(N, N);
    for (int j = 1; j <= N; ++j)
        B(N, j) = S * B(N, j);

    for (int i = N - 1; i >= 1; --i) {
        for (int j = 1; j <= N; ++j) {
            Extended T = B(i, j);
            for (int l = i + 1; l <= N; ++l) {
                const Extended P = W(i, l) * B(l, j);
                T = T - P;
            }
            B(i, j) = T;
        }
    }
}
