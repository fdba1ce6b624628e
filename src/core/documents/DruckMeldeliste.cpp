#include "core/documents/DruckMeldeliste.h"
#include "core/club/Verband.h"
#include "core/records/VereinRecord.h"
#include "core/documents/DruckRahmen.h"
#include "core/documents/Seitenplan.h"
#include "core/records/MeldungRecords.h"
#include "core/entries/WkTabelle.h"
#include "core/records/WkTitelRecord.h"
#include "core/entries/Zeit.h"
#include "core/main/Global.h"
#include "core/main/RecordFile.h"
#include "core/records/VeranstRecord.h"
#include "core/main/Win1252.h"
#include "core/records/KariRecord.h"

#include <QHash>
#include <array>

namespace zr {

namespace {

struct Kampfrichterzeile {
    QByteArray name, gruppe, abschnitte;
};

struct Startplatz {
    bool belegt = false;
    QByteArray wkNr, zeit;
};

// A swimmer or relay team: its header line and its twenty slots.
struct Block {
    QByteArray name;       // clipped at 1150
    QByteArray rechts;     // at 1200
    QByteArray rechtsWdh;  // at 1200 when the header is repeated on a new page
    int zeitX = 2190;
    std::array<Startplatz, AnzahlMeldungen> plaetze;
};

struct Listendaten {
    Listenkopf kopf;
    QList<Kampfrichterzeile> kampfrichter;
    QList<Block> bloecke;
};

// WkNr by event index, each record read once.
class WkNummern {
public:
    WkNummern() : m_datei(G().WkTitelDatei, TWkTitelRecord::Groesse) {}
    QByteArray operator()(qint16 index) {
        auto it = m_cache.constFind(index);
        if (it != m_cache.constEnd())
            return *it;
        const QByteArray nr = m_datei->readAt<TWkTitelRecord>(index).WkNr();
        m_cache.insert(index, nr);
        return nr;
    }

private:
    Geoeffnet m_datei;
    QHash<qint16, QByteArray> m_cache;
};

QByteArray Abschnitte(const TKampfrichterRecord& r) {
    QByteArray s;
    for (int i = 1; i <= 255; ++i) {
        if (!r.Einsatz(i))
            continue;
        if (!s.isEmpty())
            s += ", ";
        s += QByteArray::number(i);
    }
    return s.isEmpty() ? QByteArrayLiteral("  ") : s;
}

template <class R>
void LeseBloecke(RecordFile& datei, Listendaten& daten, WkNummern& wkNr, auto&& kopf) {
    Geoeffnet f(datei, R::Groesse);
    const qint64 n = f->size();
    for (qint64 i = 1; i < n; ++i) {
        const R r = f->template readAt<R>(i);
        if (r.Nummer() < 0 || r.WkIndex(0) == 0)
            continue;
        Block b;
        kopf(r, b);
        for (int s = 0; s < AnzahlMeldungen; ++s) {
            const qint16 index = r.WkIndex(s);
            if (index <= 0)
                continue;
            b.plaetze[s] = Startplatz{true, wkNr(index), ZeitAnzeigeform(r.Meldezeit(s))};
        }
        daten.bloecke.append(b);
    }
}

Listendaten LeseListendaten(const TLaufDaten& lauf) {
    Listendaten d;
    TVereinRecord verein;
    {
        Geoeffnet f(G().VereinDatei, TVereinRecord::Groesse);
        verein = f->readAt<TVereinRecord>(1);
    }
    {
        Geoeffnet f(G().VeranstDatei, TVeranstaltungRecord::Groesse);
        G().VeranstSatz = f->readAt<TVeranstaltungRecord>(0); // the time format follows it
    }
    Listenkopf& k = d.kopf;
    k.Vereinsname = EntferneLeerzeichen(verein.Vereinsname());
    k.Partner = EntferneLeerzeichen(verein.Partner());
    k.Strasse = EntferneLeerzeichen(verein.Strasse());
    k.PLZ = EntferneLeerzeichen(verein.PLZ());
    k.Ort = EntferneLeerzeichen(verein.Ort());
    k.Land = EntferneLeerzeichen(verein.Land());
    k.Telefon = EntferneLeerzeichen(verein.Telefon());
    k.Fax = EntferneLeerzeichen(verein.Fax());
    k.eMail = EntferneLeerzeichen(verein.eMail());
    k.IdText = EntferneLeerzeichen(VerbandText(verein.Verband()) + "   ID: " + EntferneLeerzeichen(verein.ID()));
    k.Titelzeile1 = G().VeranstSatz.Titelzeile1();
    k.Titelzeile2 = G().VeranstSatz.Titelzeile2();
    k.Veranstaltungszeitraum = Veranstaltungszeitraum();
    k.Seiten = ListenSeiten(lauf);

    {
        Geoeffnet f(G().KariDatei, TKampfrichterRecord::Groesse);
        const qint64 n = f->size();
        for (qint64 i = 1; i < n; ++i) {
            const auto r = f->readAt<TKampfrichterRecord>(i);
            d.kampfrichter.append({r.Name(), QByteArray::number(r.Gruppe()), Abschnitte(r)});
        }
    }
    WkNummern wkNr;
    LeseBloecke<TEinzelmeldungRecord>(G().EinzelDatei, d, wkNr, [](const TEinzelmeldungRecord& r, Block& b) {
        b.name = EntferneLeerzeichen(r.Familienname()) + ", " + EntferneLeerzeichen(r.Vorname());
        b.rechts = "(" + r.Jahrgang() + ")   ID: " + r.WkPassNr();
        b.rechtsWdh = "(" + r.Jahrgang() + ")   " + r.WkPassNr();
        b.zeitX = 2190;
    });
    LeseBloecke<TStaffelmeldungRecord>(G().StaffelDatei, d, wkNr, [](const TStaffelmeldungRecord& r, Block& b) {
        b.name = cp("Mannschaft / Team / Équipe ") + QByteArray::number(r.StaffelNr());
        b.rechts = "(" + EntferneLeerzeichen(r.Altersklasse()) + ")";
        b.rechtsWdh = b.rechts;
        b.zeitX = 2180;
    });
    return d;
}

void Ueberschrift(Druck& d, int y, const QString& text) {
    d.SchriftFett();
    d.SchriftUnterstrichen();
    d.TextAus(150, y, text);
    d.SchriftNichtFett();
    d.SchriftNichtUnterstrichen();
}

void BlockKopf(Druck& d, int y, const Block& b, const QByteArray& rechts) {
    d.TextGeschnitten(200, y, 1150, b.name);
    d.TextAus(1200, y, rechts);
}

// Draws the pages of the plan, each below its own header.
void DruckeListe(Druck& d, const Listendaten& daten, const Seitenplan& plan) {
    for (const Planseite& seite : plan.seite) {
        if (seite.nummer > 1)
            d.DruckerDC.neueSeite();
        d.DruckSeite = seite.nummer;
        DruckeListenkopf(d, daten.kopf);
        for (const Planzeile& z : seite.zeilen) {
            switch (z.art) {
            case Planzeile::Kampfrichterkopf:
                Ueberschrift(d, z.y, QStringLiteral("Kampfrichter / Officials / Arbitres"));
                d.SchriftNormal();
                break;
            case Planzeile::Kampfrichter: {
                const Kampfrichterzeile& k = daten.kampfrichter.at(z.index);
                d.TextAus(200, z.y, k.name);
                d.TextAus(800, z.y, "( Gruppe " + k.gruppe + " )");
                d.TextAus(1100, z.y, "Abschnitte: " + k.abschnitte);
                break;
            }
            case Planzeile::Meldungenkopf:
                Ueberschrift(d, z.y, QStringLiteral("Meldungen / Entries / Inscriptions"));
                break;
            case Planzeile::Blockkopf:
                d.SchriftNormal();
                BlockKopf(d, z.y, daten.bloecke.at(z.index), daten.bloecke.at(z.index).rechts);
                break;
            case Planzeile::BlockkopfWeiter:
                // The next event of a block that runs over a page stands on a repeated header.
                BlockKopf(d, z.y, daten.bloecke.at(z.index), daten.bloecke.at(z.index).rechtsWdh);
                break;
            case Planzeile::Start: {
                const Block& b = daten.bloecke.at(z.index);
                const Startplatz& p = b.plaetze[size_t(z.slot)];
                d.Ausrichten(Ausrichtung::Rechts);
                d.TextAus(1830, z.y, p.wkNr);
                d.TextAus(b.zeitX, z.y, p.zeit);
                d.Ausrichten(Ausrichtung::Links);
                break;
            }
            }
        }
    }
}

} // namespace

void DruckeListenkopf(Druck& d, const Listenkopf& k) {
    ZeichneLogo(d);
    SeitenStift(d);

    d.Ausrichten(Ausrichtung::Mitte);
    d.SchriftHoehe(110);
    d.SchriftFett();
    d.TextAus(1200, 70, QStringLiteral("Meldeliste"));
    d.SchriftNormal();
    d.SchriftNichtFett();
    d.TextAus(1200, 180, QStringLiteral("Entering-List"));
    d.TextAus(1200, 225, QStringLiteral("Liste d'inscriptions"));
    d.Ausrichten(Ausrichtung::Links);

    d.RundesRechteck(100, 290, 2300, 960);
    d.Linie(1200, 290, 1200, 580);
    d.Linie(100, 580, 2300, 580);
    d.Linie(100, 770, 2300, 770);

    d.SchriftHoehe(50);
    d.TextGeschnitten(200, 310, 1150, k.Vereinsname);
    d.TextGeschnitten(200, 360, 1150, k.Partner);
    d.TextGeschnitten(200, 410, 1150, k.Strasse);
    d.SchriftFett();
    d.TextGeschnitten(200, 460, 1150, k.PLZ + ' ' + k.Ort);
    d.TextGeschnitten(200, 510, 1150, k.Land);
    d.SchriftNichtFett();
    d.SchriftNormal();
    d.TextAus(1300, 315, QStringLiteral("Tel.:"));
    d.TextGeschnitten(1450, 315, 2250, k.Telefon);
    d.TextAus(1300, 365, QStringLiteral("Fax:"));
    d.TextGeschnitten(1450, 365, 2250, k.Fax);
    d.TextAus(1300, 415, QStringLiteral("eMail:"));
    d.TextGeschnitten(1450, 415, 2250, k.eMail);
    d.TextAus(1300, 510, k.IdText);

    d.TextAus(200, 610, QStringLiteral("Veranstaltung"));
    d.SchriftKlein();
    d.TextAus(200, 660, QStringLiteral("Competition"));
    d.TextAus(200, 710, QStringLiteral("Organisation"));
    d.SchriftNormal();
    d.TextAus(600, 610, k.Titelzeile1);
    d.TextAus(600, 660, k.Veranstaltungszeitraum);
    d.TextAus(600, 710, k.Titelzeile2);

    d.TextAus(200, 810, QStringLiteral("Seite"));
    d.TextAus(500, 810, QStringLiteral("von"));
    d.Ausrichten(Ausrichtung::Mitte);
    d.SchriftGross();
    d.ZahlAus(400, 838, d.DruckSeite);
    d.ZahlAus(700, 838, k.Seiten);
    d.SchriftNormal();
    d.TextAus(1800, 810, QStringLiteral("Wk-Nr."));
    d.TextAus(2110, 810, QStringLiteral("Meldezeit"));
    d.SchriftKlein();
    d.TextAus(1800, 855, QStringLiteral("Event-No"));
    d.TextAus(1800, 900, QStringLiteral("No de comp\u00e9tition"));
    d.TextAus(2110, 855, QStringLiteral("Entering Time"));
    d.TextAus(2110, 900, QStringLiteral("temps d'inscription"));
    d.Ausrichten(Ausrichtung::Links);
    d.TextAus(200, 855, QStringLiteral("Page"));
    d.TextAus(500, 855, QStringLiteral("from"));
    d.TextAus(200, 900, QStringLiteral("Page"));
    d.TextAus(500, 900, QStringLiteral("sur"));
    d.SchriftNormal();
}

void DruckeMeldeliste(Zeichengeraet& dc, const TLaufDaten& lauf, int Kopie, int Kopien) {
    const Listendaten daten = LeseListendaten(lauf);
    QList<Belegung> belegung;
    belegung.reserve(daten.bloecke.size());
    for (const Block& b : daten.bloecke) {
        Belegung& bl = belegung.emplace_back();
        for (int s = 0; s < AnzahlMeldungen; ++s)
            bl[size_t(s)] = b.plaetze[size_t(s)].belegt;
    }
    const Seitenplan plan = planeSeiten(DruckZeilenmass, daten.kopf.Seiten, daten.kampfrichter.size(), belegung);
    Druckauftrag auftrag(dc, QStringLiteral("Meldeliste"), Kopie, Kopien);
    DruckeListe(auftrag.druck(), daten, plan);
    auftrag.Ende();
}

} // namespace zr
