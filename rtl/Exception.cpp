/*
 * Each function throws an Exception carrying one of the run-time library's fixed UTF-8 messages,
 * declared in rtl/Exception.h.
 */
#include "rtl/Exception.h"

void RaiseInvalidOp() {
    // Built explicitly, since a string_view does not convert implicitly to the std::string the
    // constructor takes.
    throw Exception(std::string(InvalidOpMessage));
}
void RaiseZeroDivide() {
    throw Exception(std::string(ZeroDivideMessage));
}
void RaiseOverflow() {
    throw Exception(std::string(OverflowMessage));
}
void RaiseRangeError() {
    throw Exception(std::string(RangeErrorMessage));
}
void RaiseOutOfMemory() {
    throw Exception(std::string(OutOfMemoryMessage));
}
