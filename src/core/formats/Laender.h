// Country names of the club record (English, as the club dialog offers them) as codes.
#pragma once
#include <QString>

namespace zr {

struct Laendercodes {
    QString wa;     // three-letter World Aquatics (FINA) code, "GER"
    QString postal; // two-letter postal code, "DE"
};

// Nothing (both empty) for an unknown name or "???"; case and blanks do not matter.
Laendercodes LaendercodesAusName(const QString& name);

} // namespace zr
