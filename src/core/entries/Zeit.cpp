#include "core/entries/Zeit.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"

#include <algorithm>

namespace zr {
namespace {

bool istZiffer(char c) { return c >= '0' && c <= '9'; }

// Inserts in front of a 0-based place; beyond the end it appends (QByteArray would pad with blanks).
void einfuegen(QByteArray& s, qsizetype vor, char c) { s.insert(std::min(vor, s.size()), c); }

// The display form has digits in every place but the separators; the first place
// may be the blank that stands for a leading zero.
bool hatAnzeigeGestalt(const QByteArray& s, bool lang) {
    const QByteArray muster = lang ? QByteArrayLiteral("99:99:99,99") : QByteArrayLiteral("99:99,99");
    if (s.size() != muster.size())
        return false;
    for (int i = 0; i < s.size(); ++i) {
        if (muster[i] != '9') {
            if (s[i] != muster[i])
                return false;
        } else if (!istZiffer(s[i]) && !(i == 0 && s[i] == ' ')) {
            return false;
        }
    }
    return true;
}

} // namespace

bool ZeitenMitStunden() { return G().VeranstSatz.ZeitenMitStunden(); }

QByteArray Nullzeit() { return ZeitenMitStunden() ? QByteArrayLiteral(" 0:00:00,00") : QByteArrayLiteral(" 0:00,00"); }

QByteArray ZeitMaske() { return ZeitenMitStunden() ? QByteArrayLiteral("00000009;1;_") : QByteArrayLiteral("000009;1;_"); }

QByteArray EntferneLeerzeichen(const QByteArray& s) {
    qsizetype von = 0;
    qsizetype bis = s.size();
    while (von < bis && s[von] == ' ')
        ++von;
    while (bis > von && s[bis - 1] == ' ')
        --bis;
    return s.mid(von, bis - von);
}

QByteArray ZeitInZiffern(const QByteArray& anzeige) {
    QByteArray s = anzeige;
    if (ZeitenMitStunden()) {
        s.remove(8, 1);
        s.remove(5, 1);
        s.remove(2, 1);
    } else {
        s.remove(5, 1);
        s.remove(2, 1);
    }
    if (!s.isEmpty() && s[0] == ' ')
        s.remove(0, 1);
    return s;
}

bool PruefeZeiteingabe(QByteArray& text) {
    const bool gueltig = FormatiereZeiteingabe(text);
    if (!gueltig) {
        const QString meldung = QStringLiteral("Syntax-Error !\n\n\"") + ausCp1252(text) + QStringLiteral("\"");
        ZeigeHinweis(meldung, 2, 1, KnopfOK, KnopfHelp, KnopfCustom, 'E');
        ZeigeHilfe(QStringLiteral("Zeiteingabe"));
    }
    return gueltig;
}

bool FormatiereZeiteingabe(QByteArray& text) {
    const bool lang = ZeitenMitStunden();
    const int ziffern = lang ? 8 : 6; // places of the mask, the last one optional
    QByteArray s = text;
    if (s.size() > ziffern - 1 && s[ziffern - 1] == ' ')
        s.remove(ziffern - 1, 1);
    if (s.size() < ziffern)
        s.insert(0, ' ');
    if (!s.isEmpty() && s[0] == '0')
        s[0] = ' ';
    einfuegen(s, 2, ':');
    if (lang) {
        einfuegen(s, 5, ':');
        einfuegen(s, 8, ',');
    } else {
        einfuegen(s, 5, ',');
    }
    text = s;

    // A text the mask could not have produced (letters, too few or too many places)
    // is refused like a time with impossible seconds instead of being read beyond its end.
    bool gueltig = hatAnzeigeGestalt(s, lang);
    if (gueltig)
        gueltig = lang ? (s[3] <= '5' && s[6] <= '5') : (s[3] < '6');
    return gueltig;
}

QByteArray ZeitAnzeigeform(const QByteArray& gespeichert) {
    if (!ZeitenMitStunden() || gespeichert.isEmpty())
        return gespeichert;
    const int stunden = int(static_cast<unsigned char>(gespeichert[0])) - 64;
    QByteArray s = QByteArray::number(stunden);
    if (s.size() == 1)
        s.prepend(' ');
    s += gespeichert.mid(1, 7);
    einfuegen(s, 2, ':');
    einfuegen(s, 5, ':');
    return s;
}

QByteArray ZeitSpeicherform(const QByteArray& anzeige) {
    if (!ZeitenMitStunden())
        return anzeige;
    const QByteArray teil = anzeige.left(2);
    QByteArray zahl = teil;
    if (!zahl.isEmpty() && zahl[0] == ' ')
        zahl.remove(0, 1);
    bool ok = !zahl.isEmpty();
    for (char c : zahl)
        ok = ok && istZiffer(c);
    if (!ok)
        throw IoFehler(tr3("Die Zeit \"%1\" hat keine gültige Stundenzahl.",
                           "The time \"%1\" has no valid number of hours.",
                           "Le temps \"%1\" n'a pas un nombre d'heures valable.",
                           "The time \"%1\" has no valid number of hours.")
                           .arg(ausCp1252(anzeige)));
    QByteArray s;
    s += static_cast<char>(64 + zahl.toInt());
    s += anzeige.mid(3, 2);
    s += anzeige.mid(6, 5);
    return s;
}

} // namespace zr
