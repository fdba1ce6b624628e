// What the entry form and the entry list read before they begin, the same for RTF and print:
// each writer takes the fields as stored and trims or escapes them as its output wants.
#pragma once
#include "core/documents/Seitenplan.h"
#include "core/entries/Zeit.h"
#include "core/records/VeranstRecord.h"
#include "core/records/VereinRecord.h"

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <array>
#include <bit>
#include <optional>

namespace zr {

// The association text of the club + "   ID: " + its ID, trimmed. Raises IoFehler for a
// damaged association code.
QByteArray IdText(const TVereinRecord& verein);

// The club and the competition as every document header shows them.
struct Dokumentkopf {
    TVereinRecord meldeadresse; // m_Verein.dat record 0, where the entries go
    TVereinRecord verein;       // record 1, the entering club
    TVeranstaltungRecord veranst;
    QByteArray zeitraum; // Veranstaltungszeitraum
    QByteArray idText;   // IdText of the entering club
};
// Reads m_Verein.dat records 0 and 1, Veranst.Tit record 0 and the event dates.
Dokumentkopf liesDokumentkopf();

struct Listenkampfrichter {
    QByteArray name; // as stored
    quint8 gruppe;
    QByteArray abschnitte; // "1, 3"; two blanks for none
};

// A big club has tens of thousands of starts: the entry time is kept as its stored field (at
// most 8 bytes, inline) and given in display form when it is shown.
struct Listenstart {
    Listenstart(const QByteArray& nr, const QByteArray& gespeichert) : wkNr(nr) {
        m_laenge = quint8(std::min<qsizetype>(gespeichert.size(), qsizetype(m_zeit.size())));
        std::copy_n(gespeichert.constData(), m_laenge, m_zeit.data());
    }
    QByteArray wkNr; // of the event, as stored
    // The entry time in display form, for the time format of G().VeranstSatz.
    QByteArray zeit() const { return ZeitAnzeigeform(QByteArray(m_zeit.data(), m_laenge)); }

private:
    std::array<char, 8> m_zeit{}; // the Meldezeit field of the record
    quint8 m_laenge = 0;
};

// A listed swimmer or relay team with its filled slots; the texts as stored.
struct Listenblock {
    bool staffel = false;
    QByteArray familienname, vorname, jahrgang, wkPassNr; // a swimmer
    quint8 staffelNr = 0;                                 // a relay team
    QByteArray altersklasse;
    // A big club has thousands of blocks, most slots empty: only the filled ones are kept.
    quint32 belegt = 0;         // bit s: slot s holds a start
    QList<Listenstart> starts;  // the starts of the filled slots, in slot order

    bool hat(int slot) const { return (belegt >> slot) & 1u; }
    // The start in `slot`, which must be filled.
    const Listenstart& start(int slot) const {
        return starts.at(std::popcount(belegt & ((quint32(1) << slot) - 1)));
    }
};

struct Listeninhalt {
    Dokumentkopf kopf;
    QList<Listenkampfrichter> kampfrichter;
    QList<Listenblock> bloecke; // the swimmers, then the relay teams, each in file order

    QList<Belegung> belegung() const;
};

// Reads what the entry list shows: the header, every official, every swimmer and relay team
// whose Nummer is not negative and whose first slot holds an event, with every slot whose
// event index is above 0. The entry times follow the header just read (G().VeranstSatz).
// A failing or too short file raises IoFehler naming it.
Listeninhalt liesListeninhalt();
// The same below a header already read.
Listeninhalt liesListeninhalt(const Dokumentkopf& kopf);

} // namespace zr
