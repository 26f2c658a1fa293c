#pragma once

#include "core/UTypeDefMat.h"

#include <cstdint>

// Inverts the leading N x N block of A into B. Never raises: Err is 0 on
// success, non-zero when the routine gives up (B then holds a partial result).
void MatInverse(TMatrix A, TMatrix& B, int32_t N, Extended Eps, int32_t& Err);

void SwapExt(Extended& A, Extended& B);
