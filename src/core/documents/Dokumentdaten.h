// What the entry form and the entry list read before they begin, the same for RTF and print:
// each writer takes the fields as stored and trims or escapes them as its output wants.
#pragma once
#include "core/documents/Seitenplan.h"
#include "core/records/VeranstRecord.h"
#include "core/records/VereinRecord.h"

#include <QByteArray>
#include <QList>
#include <array>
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

struct Listenstart {
    QByteArray wkNr; // of the event, as stored
    QByteArray zeit; // the entry time in display form
};

// A listed swimmer or relay team with its filled slots; the texts as stored.
struct Listenblock {
    bool staffel = false;
    QByteArray familienname, vorname, jahrgang, wkPassNr; // a swimmer
    quint8 staffelNr = 0;                                 // a relay team
    QByteArray altersklasse;
    std::array<std::optional<Listenstart>, AnzahlMeldungen> starts;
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
