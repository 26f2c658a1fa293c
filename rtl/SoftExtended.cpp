/*
 * Writes a SoftExtended's x87 memory image as zero-padded hex sign-exponent and significand
 * fields.
 */
#include "rtl/SoftExtended.h"

#include <iomanip>
#include <ios>
#include <ostream>

std::ostream& operator<<(std::ostream& Os, SoftExtended X) {
    const std::ios_base::fmtflags Flags = Os.flags();
    const char Fill = Os.fill('0');
    Os << "[x87 " << std::hex << std::setw(4) << X.SignExponent() << ' ' << std::setw(16)
       << X.Significand() << ']';
    // Fill and hex persist on the stream, so both are put back for the caller's later output.
    Os.fill(Fill);
    Os.flags(Flags);
    return Os;
}
