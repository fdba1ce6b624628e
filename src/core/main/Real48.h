// The 6-byte real of the organiser's files (fees, the version number).
#pragma once
#include <array>

namespace zr {

using Real48 = std::array<unsigned char, 6>;

// Exact: every 6-byte real is a double.
double ausReal48(const Real48& r);
// Rounded to the nearest 6-byte real (ties to even); 0 and values below the
// smallest magnitude give the all-zero pattern, values beyond the largest are clamped.
Real48 nachReal48(double v);

} // namespace zr
