#include "core/UMatCalc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using Rows = std::vector<std::vector<Extended>>;

TMatrix MakeMatrix(const Rows& R) {
    TMatrix M;
    for (std::size_t I = 0; I < R.size(); ++I)
        for (std::size_t J = 0; J < R[I].size(); ++J)
            M(static_cast<int>(I + 1), static_cast<int>(J + 1)) = R[I][J];
    return M;
}

struct InverseCase {
    const char* Name;
    Rows A;
    Extended Eps;
    int32_t Err;
    std::optional<Rows> B; // exact; absent where B is a partial result of no interest
};

void PrintTo(const InverseCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class MatInverseTest : public testing::TestWithParam<InverseCase> {};

TEST_P(MatInverseTest, CodeAndResult) {
    const InverseCase& C = GetParam();
    const int32_t N = static_cast<int32_t>(C.A.size());
    TMatrix B;
    int32_t Err = 12345; // must be overwritten
    MatInverse(MakeMatrix(C.A), B, N, C.Eps, Err);
    ASSERT_EQ(Err, C.Err);
    if (!C.B)
        return;
    for (int I = 1; I <= N; ++I)
        for (int J = 1; J <= N; ++J) {
            const Extended Expected =
                (*C.B)[static_cast<std::size_t>(I - 1)][static_cast<std::size_t>(J - 1)];
            EXPECT_EQ(B(I, J), Expected) << "B[" << I << ", " << J << "]";
        }
}

// A permutation with powers of two: its inverse is exact, and finding it
// exchanges rows in every column.
InverseCase ReversedPowersOfTwo() {
    Rows A(MatDim, std::vector<Extended>(MatDim, 0.0_x));
    Rows B = A;
    for (std::size_t I = 0; I < MatDim; ++I) {
        const std::size_t J = MatDim - 1 - I;
        A[I][J] = Ldexp(1.0_x, static_cast<int>(I) - 4);
        B[J][I] = Ldexp(1.0_x, 4 - static_cast<int>(I));
    }
    return {"OrderTenReversedPowersOfTwo", A, 1e-12_x, 0, B};
}

const InverseCase InverseCases[] = {
    {"OrderOne", {{4}}, 1e-12_x, 0, Rows{{0.25_x}}},
    {"TwoByTwo",
     {{2, 1}, {1, 3}},
     1e-12_x,
     0,
     Rows{{0.600000000000000000022_x, -0.200000000000000000016_x},
          {-0.200000000000000000016_x, 0.400000000000000000033_x}}},
    {"ZeroDiagonalExchangesRows", {{0, 1}, {1, 0}}, 1e-12_x, 0, Rows{{0, 1}, {1, 0}}},
    // Only B[1, 1] is printed for comparison; the rest is the same rounding
    // path pinned so that any change of operation order shows.
    {"ThreeByThree",
     {{1, 2, 3}, {0, 1, 4}, {5, 6, 0}},
     1e-12_x,
     0,
     Rows{{-23.9999999999999999323_x, 17.9999999999999999497_x, 4.99999999999999998612_x},
          {19.9999999999999999445_x, -14.9999999999999999584_x, -3.99999999999999998872_x},
          {-4.99999999999999998612_x, 3.99999999999999998959_x, 0.999999999999999997181_x}}},
    // Row 1 scales to 1 - 2^-64 in column 1, row 2 to exactly 1, so row 2 is
    // the pivot. Pivoting on row 1 instead would give
    // [[0.100000000000000000008, -0.300000000000000000011],
    //  [-0.300000000000000000011, 1.10000000000000000002]].
    {"PivotExchangeDecidedByRounding",
     {{55, 15}, {15, 5}},
     1e-12_x,
     0,
     Rows{{0.0999999999999999999946_x, -0.299999999999999999984_x},
          {-0.299999999999999999984_x, 1.09999999999999999991_x}}},
    {"NoPivotForColumnTwo", {{1, 1, 0}, {1, 1, 0}, {0, 0, 1}}, 1e-12_x, 2, std::nullopt},
    {"SmallPivotAfterScaling", {{1e-11_x, 1}, {0, 1}}, 1e-12_x, 2, std::nullopt},
    // The tie in column 1 keeps row 1; taking row 2 would leave
    // [[0, 0.5], [0.5, -0.25]].
    {"ProportionalRows", {{1, 2}, {2, 4}}, 1e-12_x, 3, Rows{{1, 0}, {-0.5_x, 0.25_x}}},
    {"ZeroRow", {{0, 0}, {1, 1}}, 1e-12_x, 1, Rows{{0, 0}, {0, 0}}},
    // Only the scale factors of the rows before the failing one are left.
    {"ZeroSecondRowKeepsFirstScale", {{2, 0}, {0, 0}}, 1e-12_x, 1, Rows{{0.5_x, 0}, {0, 0}}},
    {"SmallRowAboveEps", {{1e-11_x, 0}, {0, 1}}, 1e-12_x, 0, Rows{{1e11_x, 0}, {0, 1}}},
    {"RowMaximumEqualToEps", {{1e-12_x, 0}, {0, 1}}, 1e-12_x, 1, Rows{{0, 0}, {0, 0}}},
    // A negative Eps lets every row through except one that is all zeros,
    // which would otherwise divide by zero.
    {"ZeroRowWithNegativeEps", {{1, 0}, {0, 0}}, -1.0_x, 1, Rows{{1, 0}, {0, 0}}},
    {"NaNRowGivesUp",
     {{std::numeric_limits<Extended>::quiet_NaN(), 0}, {0, 1}},
     1e-12_x,
     1,
     std::nullopt},
    ReversedPowersOfTwo(),
};

INSTANTIATE_TEST_SUITE_P(Cases, MatInverseTest, testing::ValuesIn(InverseCases),
                         [](const testing::TestParamInfo<InverseCase>& I) { return I.param.Name; });

// Only the leading N x N blocks take part: the rest of A is never read and the
// rest of B never written.
TEST(MatInverseBlockTest, OutsideTheBlockIsUntouched) {
    constexpr Extended Sentinel = 7.0_x;
    TMatrix A;
    TMatrix B;
    for (int I = 1; I <= MatDim; ++I)
        for (int J = 1; J <= MatDim; ++J) {
            A(I, J) = std::numeric_limits<Extended>::quiet_NaN();
            B(I, J) = Sentinel;
        }
    A(1, 1) = 2;
    A(1, 2) = 1;
    A(2, 1) = 1;
    A(2, 2) = 3;
    int32_t Err = -99;
    MatInverse(A, B, 2, 1e-12_x, Err);
    ASSERT_EQ(Err, 0);
    EXPECT_EQ(B(1, 1), 0.600000000000000000022_x);
    EXPECT_EQ(B(2, 2), 0.400000000000000000033_x);
    for (int I = 1; I <= MatDim; ++I)
        for (int J = 1; J <= MatDim; ++J)
            if (I > 2 || J > 2) {
                EXPECT_EQ(B(I, J), Sentinel) << "B[" << I << ", " << J << "]";
            }
}

class MatInverseOrderTest : public testing::TestWithParam<int32_t> {};

TEST_P(MatInverseOrderTest, OrderOutsideRangeIsRejected) {
    TMatrix A;
    for (int I = 1; I <= MatDim; ++I)
        A(I, I) = 1;
    TMatrix B;
    B(1, 1) = 5;
    int32_t Err = 0;
    MatInverse(A, B, GetParam(), 1e-12_x, Err);
    EXPECT_EQ(Err, MatInverseBadOrder);
    EXPECT_NE(Err, 0);
    EXPECT_EQ(B(1, 1), 5.0_x);
}

INSTANTIATE_TEST_SUITE_P(Orders, MatInverseOrderTest,
                         testing::Values(0, -1, MatDim + 1, std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<int32_t>::max()));

} // namespace
