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

// A big club has tens of thousands of starts, each kept in twelve bytes: the event as its
// index in WkTitel.dat, the entry time as its stored field (at most 8 bytes).
class Listenstart {
public:
    Listenstart(qint16 wkIndex, const QByteArray& gespeichert) : m_wk(wkIndex) {
        m_laenge = quint8(std::min<qsizetype>(gespeichert.size(), qsizetype(m_zeit.size())));
        std::copy_n(gespeichert.constData(), m_laenge, m_zeit.data());
    }
    qint16 wkIndex() const { return m_wk; }
    // The entry time in display form, for the time format of G().VeranstSatz.
    QByteArray zeit() const { return ZeitAnzeigeform(QByteArray(m_zeit.data(), m_laenge)); }

private:
    qint16 m_wk;
    quint8 m_laenge = 0;
    std::array<char, 8> m_zeit{}; // the Meldezeit field of the record
};

// A listed swimmer or relay team with its filled slots. Its texts and starts stand in the
// list's shared stores (Listeninhalt::text, ::start): a block is 20 bytes and owns no memory.
struct Listenblock {
    // The texts as stored, in the order they are kept; a relay team has only Altersklasse.
    enum Text { Familienname, Vorname, Jahrgang, WkPassNr, AnzahlTexte, Altersklasse = 0 };

    quint32 texte = 0;                  // where its texts begin in Listeninhalt::texte
    quint32 ersterStart = 0;            // its first start in Listeninhalt::starts
    quint32 belegt = 0;                 // bit s: slot s holds a start
    std::array<quint8, AnzahlTexte> laenge{}; // of each text
    bool staffel = false;
    quint8 staffelNr = 0;               // a relay team

    bool hat(int slot) const { return (belegt >> slot) & 1u; }
};

struct Listeninhalt {
    Dokumentkopf kopf;
    QList<Listenkampfrichter> kampfrichter;
    QList<Listenblock> bloecke; // the swimmers, then the relay teams, each in file order
    // The stores the blocks point into; the blocks, starts and texts are counted first and
    // allocated at their final size.
    QList<Listenstart> starts;   // every block's starts in slot order, block after block
    QByteArray texte;            // every block's texts, one after the other
    QList<QByteArray> wkNummern; // WkNr by event index, for the events listed

    QByteArray text(const Listenblock& b, Listenblock::Text t) const {
        qsizetype ab = b.texte;
        for (int i = 0; i < t; ++i)
            ab += b.laenge[size_t(i)];
        return texte.mid(ab, b.laenge[size_t(t)]);
    }
    // The start in `slot` of `b`, which must be filled.
    const Listenstart& start(const Listenblock& b, int slot) const {
        return starts.at(b.ersterStart + std::popcount(b.belegt & ((quint32(1) << slot) - 1)));
    }
    const QByteArray& wkNr(const Listenstart& s) const { return wkNummern.at(s.wkIndex()); }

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
