// The program's version number and the text formed from it.
#pragma once
#include <QString>

namespace zr {

constexpr double Programmversion = 4.1;

// Three decimals with a point inserted after the first one: 4.1 -> "4.1.00".
QString Versionstext(double version = Programmversion);
// The maker's notice line (years and maker) of the title screen and the About box.
QString Herstellerzeile();

} // namespace zr
