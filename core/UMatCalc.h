#pragma once

#include "core/UTypeDefMat.h"

#include <cstdint>

// Err of MatInverse for an order N outside 1..MatDim; B is then left as it was.
inline constexpr int32_t MatInverseBadOrder = -1;

// Inverts the leading N x N block of A into B; other elements of B are not
// touched. Never raises. Err is
//   0  success, B holds the inverse;
//   1  some row has no element whose magnitude exceeds Eps (an all-zero row
//      counts even when Eps is negative);
//   2  no pivot of magnitude 1e-10 or more for some column k < N;
//   3  the last diagonal element after elimination is below 1e-10;
//   MatInverseBadOrder  N outside 1..MatDim.
// After a non-zero code B holds a partial result that must not be used.
void MatInverse(TMatrix A, TMatrix& B, int32_t N, Extended Eps, int32_t& Err);

void SwapExt(Extended& A, Extended& B);
