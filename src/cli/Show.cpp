// `show`: every data file of a competition directory, readable or as JSON, damage reported.
#include "cli/Cli.h"
#include "core/details/Wettkampfdetails.h"
#include "core/records/VereinRecord.h"
#include "core/records/MeldungRecords.h"
#include "core/entries/WkTabelle.h"
#include "core/records/WkTitelRecord.h"
#include "core/entries/Zeit.h"
#include "core/main/Datenpruefung.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Pfade.h"
#include "core/records/MeldegeldRecord.h"
#include "core/records/VeranstRecord.h"
#include "core/main/Texte.h"
#include "core/main/Wechselprotokoll.h"
#include "core/main/Win1252.h"
#include "core/records/KariRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <optional>
#include <algorithm>

namespace zr::cli {
namespace {

// Checks a competition directory once, decodes its records into a single JSON object and prints
// that object either as it is or as readable text. befehlShow parses the arguments and builds a
// Bericht, which runs the core's check and keeps the file contents; sammle decodes those bytes,
// and zeigeText takes its data from the finished JSON. Problems gather in Bericht, and whether
// there are any decides the exit code. sammle also writes to the global G(), because time
// formatting and the date range depend on it, so the reset has to wait until sammle has returned.
QString u(const QByteArray& cp1252) { return ausCp1252(cp1252); }

// What one pass over the directory found; the text and the JSON output are both made from it.
// The damage itself is the core's check, the one the transfer and the start-up refuse on.
class Bericht {
public:
    // The check runs in the initializer list, so the whole report rests on one reading of the
    // directory, and lies and saetze answer from that result instead of opening files again.
    explicit Bericht(const QString& dir) : m_dir(dir), m_befund(PruefeDatendateien(dir)) {
        // Damage found by the check goes in first, then an interrupted replacement, then whatever
        // sammle reports later through problem(). The output keeps this order.
        for (const Schaden& s : m_befund.schaeden)
            m_probleme.append(QJsonObject{{QStringLiteral("file"), s.datei}, {QStringLiteral("problem"), s.text}});
        // Show only reads: a replacement cut off here is put right by the next command that opens the directory.
        if (QFileInfo::exists(QDir(dir).filePath(QString::fromLatin1(kWechselprotokoll))))
            problem(QString::fromLatin1(kWechselprotokoll),
                    tr3("das Ersetzen der Veranstaltungsdateien wurde unterbrochen; der nächste Start des Programms "
                        "oder ein Befehl, der das Verzeichnis öffnet, führt es zu Ende oder nimmt es zurück",
                        "replacing the competition files was cut off; the next start of the program or a command "
                        "that opens the directory finishes or undoes it",
                        "le remplacement des fichiers de la compétition a été interrompu ; le prochain démarrage du "
                        "programme ou une commande qui ouvre le répertoire l'achève ou l'annule",
                        "replacing the competition files was cut off; the next start of the program or a command "
                        "that opens the directory finishes or undoes it"));
        for (const Dateibefund& d : m_befund.dateien) {
            QJsonObject o{{QStringLiteral("name"), d.name}, {QStringLiteral("state"), zustandText(d.zustand)}};
            // Left out when there is no content, so an empty file shows 0 bytes while a missing or
            // unreadable one has no such key.
            if (d.inhalt)
                o.insert(QStringLiteral("bytes"), qint64(d.inhalt->size()));
            // A negative count means that no number of records is known. The key is then left out,
            // whereas a count of 0 is written.
            if (d.saetze >= 0)
                o.insert(QStringLiteral("records"), d.saetze);
            m_dateien.append(o);
        }
    }

    // The whole file, or nothing when it is missing or unreadable.
    const std::optional<QByteArray>& lies(const QString& name) const { return m_befund.datei(name)->inhalt; }
    // Turns the negative "no count" into 0, so that loops running up to the count do nothing. The
    // result of datei(name) is dereferenced directly, here and in lies, so the name has to be one
    // the check covers, in the same spelling.
    qint64 saetze(const QString& name) const { return std::max<qint64>(m_befund.datei(name)->saetze, 0); }

    const QString& dir() const { return m_dir; }
    // Looks at the check's own findings and not at m_probleme, so an entry added through problem()
    // does not make a file count as damaged here.
    bool beschaedigt(const QString& name) const {
        return std::any_of(m_befund.schaeden.cbegin(), m_befund.schaeden.cend(),
                           [&](const Schaden& s) { return s.datei == name; });
    }
    // Each entry makes befehlShow return 1. To appear in the output it has to be added before
    // sammle copies the list into the document.
    void problem(const QString& datei, const QString& was) {
        m_probleme.append(QJsonObject{{QStringLiteral("file"), datei}, {QStringLiteral("problem"), was}});
    }
    // Returned by value: a problem added afterwards is not in a copy taken earlier.
    QJsonArray probleme() const { return m_probleme; }
    QJsonArray dateien() const { return m_dateien; }

private:
    // These words are part of the JSON output, and zeigeText compares against "missing", so
    // changing one means changing the reader as well.
    static QString zustandText(Dateizustand z) {
        switch (z) {
        case Dateizustand::Fehlt: return QStringLiteral("missing");
        case Dateizustand::Unlesbar: return QStringLiteral("unreadable");
        case Dateizustand::Beschaedigt: return QStringLiteral("damaged");
        case Dateizustand::InOrdnung: break;
        }
        return QStringLiteral("ok");
    }

    QString m_dir;
    // Holds the contents of the files; lies gives out references instead of copies, so the Bericht
    // has to outlive their use.
    Datenbefund m_befund;
    QJsonArray m_probleme;
    QJsonArray m_dateien;
};

// Copies record i out of the raw file bytes. Nothing is checked here: the caller must keep i from
// 0 to saetze() - 1, or the copy runs past the buffer. With a record size of 100, record 2 is
// bytes 200 to 299.
template <class R>
R satzAus(const QByteArray& bytes, qint64 i) {
    R r;
    // Copying into a record of its own avoids reading through a cast pointer, which would depend
    // on the alignment of the byte array.
    std::memcpy(r.data(), bytes.constData() + i * R::Groesse, R::Groesse);
    return r;
}

// The keys come from the field table of the record, and the address output in zeigeText walks the
// same table, so a text field added there turns up in both outputs.
QJsonObject vereinJson(const TVereinRecord& v) {
    QJsonObject o;
    for (const Textfeld& f : TVereinRecord::Textfelder)
        o.insert(QLatin1String(f.name), u(v.str(f)));
    return o;
}

// Lets entries be shown with the event's number instead of its bare index. Left empty when
// WkTitel.dat could not be read: anzahl is then 0 and every index counts as impossible. wkNr does
// not check its index, so callers compare with anzahl first.
struct Tabelle {
    QByteArray bytes; // WkTitel.dat as read
    qint64 anzahl = 0; // events (records minus record 0)
    QByteArray wkNr(qint64 index) const {
        return satzAus<TWkTitelRecord>(bytes, index).WkNr();
    }
};

// The twenty slots of an entry record; empty slots are left out, impossible indexes shown without a number.
template <class R>
QJsonArray meldungen(const R& r, const Tabelle& t) {
    QJsonArray out;
    for (int k = 0; k < AnzahlMeldungen; ++k) {
        const qint16 idx = r.WkIndex(k);
        // Index 0 marks an empty slot, which fits with record 0 of the events file not being an
        // event.
        if (idx == 0)
            continue;
        // Slots are numbered from 1 and keep their place in the record: if the first and third are
        // filled, the output has slots 1 and 3, not 1 and 2.
        QJsonObject m{{QStringLiteral("slot"), k + 1}, {QStringLiteral("WkIndex"), idx},
                      {QStringLiteral("Meldezeit"), u(ZeitAnzeigeform(r.Meldezeit(k)))}};
        // With 12 events, index 12 gets its number, while 13 or -1 gets null. The key has to be
        // present even then, because zeigeMeldungen tests for null and a missing key would be
        // undefined, not null.
        m.insert(QStringLiteral("WkNr"), idx > 0 && idx <= t.anzahl ? QJsonValue(u(t.wkNr(idx))) : QJsonValue());
        out.append(m);
    }
    return out;
}

// The competition details (Details.ini), null when the directory has none.
QJsonValue detailsJson(Bericht& b) {
    // Declared outside the try block so that the result can still be used after it.
    std::optional<Wettkampfdetails> d;
    try {
        d = leseDetails(b.dir());
    } catch (const IoFehler& e) {
        if (!b.beschaedigt(QString::fromLatin1(kDetailsDatei))) // the check of all files names it already
            b.problem(QString::fromLatin1(kDetailsDatei), e.text());
        // Null as for a directory without details; the difference is that a failure also leaves an
        // entry among the problems.
        return QJsonValue();
    }
    if (!d)
        return QJsonValue();
    // An unset time becomes null instead of an empty string, so a reader of the JSON can tell it
    // from text.
    const auto zeit = [](const QTime& t) { return t.isValid() ? QJsonValue(t.toString(QStringLiteral("HH:mm"))) : QJsonValue(); };
    QJsonArray formate, abschnitte, wettkaempfe, pflichtzeiten;
    for (Exportformat f : d->formate)
        formate.append(formatKennung(f));
    for (const AbschnittDetails& a : d->abschnitte)
        abschnitte.append(QJsonObject{{QStringLiteral("nr"), a.nr},
                                      {QStringLiteral("Anfangszeit"), zeit(a.anfangszeit)},
                                      {QStringLiteral("Einlass"), zeit(a.einlass)},
                                      {QStringLiteral("Kampfrichtersitzung"), zeit(a.kampfrichtersitzung)}});
    for (const WettkampfDetails& w : d->wettkaempfe)
        wettkaempfe.append(QJsonObject{{QStringLiteral("index"), w.index},
                                       {QStringLiteral("Art"), w.art},
                                       {QStringLiteral("Ausuebung"), w.ausuebung},
                                       {QStringLiteral("Runde"), w.runde},
                                       {QStringLiteral("lenexEventId"), w.lenexEventId}});
    // Required times are stored as whole hundredths of a second and written here as text.
    for (const Pflichtzeit& p : d->pflichtzeiten)
        pflichtzeiten.append(QJsonObject{{QStringLiteral("index"), p.index},
                                         {QStringLiteral("Geschlecht"), QString(QLatin1Char(p.geschlecht))},
                                         {QStringLiteral("JahrgangVon"), p.jahrgangVon},
                                         {QStringLiteral("JahrgangBis"), p.jahrgangBis},
                                         {QStringLiteral("Zeit"), pflichtzeitText(p.hundertstel)}});
    // Meldeschluss needs a valid date. With a time of 18:00 the text is the date, a space and
    // 18:00; without a valid time it is the date alone; without a valid date it is null, even if a
    // time is set.
    return QJsonObject{
        {QStringLiteral("Definition"), d->definition},
        {QStringLiteral("DefinitionVersion"), d->definitionVersion},
        {QStringLiteral("Ort"), d->ort},
        {QStringLiteral("Nation"), d->nation},
        {QStringLiteral("Bahnlaenge"), d->bahnlaenge},
        {QStringLiteral("Zeitmessung"), d->zeitmessung},
        {QStringLiteral("Lastschrift"), d->lastschrift},
        {QStringLiteral("Meldeschluss"),
         d->meldeschlussDatum.isValid()
             ? QJsonValue(d->meldeschlussDatum.toString(QStringLiteral("yyyy-MM-dd")) +
                          (d->meldeschlussZeit.isValid() ? QLatin1Char(' ') + d->meldeschlussZeit.toString(QStringLiteral("HH:mm")) : QString()))
             : QJsonValue()},
        {QStringLiteral("Formate"), formate},
        {QStringLiteral("Abschnitte"), abschnitte},
        {QStringLiteral("Wettkaempfe"), wettkaempfe},
        {QStringLiteral("Pflichtzeiten"), pflichtzeiten},
    };
}

// The order of the sections matters. The header comes first because the times of the entries are
// formatted by it, the events come before swimmers and teams because their entries look up event
// numbers, and the details come before the problems because reading them can add one.
QJsonObject sammle(Bericht& b) {
    QJsonObject doc{{QStringLiteral("directory"), QDir::toNativeSeparators(b.dir())}};
    G().VeranstSatz = {}; // times in the short form unless this directory's header says otherwise

    // Competition header.
    if (const auto& bytes = b.lies(QStringLiteral("Veranst.Tit")); bytes && b.saetze(QStringLiteral("Veranst.Tit")) > 0) {
        // Record 0 is the header; further records in the file are not looked at.
        const auto v = satzAus<TVeranstaltungRecord>(*bytes, 0);
        // Has to be in place before meldungen formats the first time, or times with hours would
        // come out in the short form.
        G().VeranstSatz = v;
        doc.insert(QStringLiteral("competition"),
                   QJsonObject{{QStringLiteral("Titelzeile1"), u(v.Titelzeile1())},
                               {QStringLiteral("Titelzeile2"), u(v.Titelzeile2())},
                               {QStringLiteral("Meldezahl"), v.Meldezahl()},
                               {QStringLiteral("ZeitenMitStunden"), v.ZeitenMitStunden()}});
    }

    // Events.
    Tabelle t;
    // Filled here but put into the document only after the fees are merged in, because inserting
    // stores a copy that later changes would not reach.
    QJsonArray events;
    if (const auto& bytes = b.lies(QStringLiteral("WkTitel.dat"))) {
        const qint64 n = b.saetze(QStringLiteral("WkTitel.dat"));
        t.bytes = *bytes;
        // Record 0 is no event, so 31 records make 30 events. The test keeps an empty file at 0
        // instead of -1.
        t.anzahl = n > 0 ? n - 1 : 0;
        // Event i ends up at position i - 1 of the array, since record 0 is skipped. The fee loop
        // below relies on this shift.
        for (qint64 i = 1; i < n; ++i) {
            const auto r = satzAus<TWkTitelRecord>(*bytes, i);
            // An age class consisting of nothing but hash signs is an unused place and is left
            // out, so the list may be shorter than AnzahlAltersklassen.
            QJsonArray klassen;
            for (int k = 0; k < TWkTitelRecord::AnzahlAltersklassen; ++k)
                if (r.Altersklasse(k) != "################")
                    klassen.append(u(r.Altersklasse(k)));
            events.append(QJsonObject{{QStringLiteral("index"), i},
                                      {QStringLiteral("WkNr"), u(r.WkNr())},
                                      {QStringLiteral("NichtMeldbar"), r.NichtMeldbar()},
                                      {QStringLiteral("TitelD"), u(r.TitelD())},
                                      {QStringLiteral("TitelE"), u(r.TitelE())},
                                      {QStringLiteral("TitelF"), u(r.TitelF())},
                                      {QStringLiteral("Abschnitt"), r.Abschnitt()},
                                      {QStringLiteral("Datum"), u(r.Datum())},
                                      {QStringLiteral("WkGeschlecht"), QString(QChar::fromLatin1(r.WkGeschlecht()))},
                                      {QStringLiteral("JahrgangVon"), u(r.JahrgangVon())},
                                      {QStringLiteral("JahrgangBis"), u(r.JahrgangBis())},
                                      {QStringLiteral("Altersklassen"), klassen}});
        }
        // The same reading the program's start-up does.
        G().WkTitelDatei.bind(loeseAuf(verbinde(b.dir(), QStringLiteral("WkTitel.dat"))));
        // Veranstaltungszeitraum takes no argument and works on the file bound to G() just before.
        // If reading fails, the key stays out of the document and zeigeText prints no "Dates"
        // line.
        try {
            doc.insert(QStringLiteral("Veranstaltungszeitraum"), u(Veranstaltungszeitraum()));
        } catch (const IoFehler&) {
        }
    }

    // Fees, by position.
    QJsonObject gebuehren;
    if (const auto& bytes = b.lies(QStringLiteral("MeldGeld.dat"))) {
        const qint64 n = b.saetze(QStringLiteral("MeldGeld.dat"));
        // Needs an i below n; both uses test that before the call.
        const auto betrag = [&](qint64 i) { return satzAus<TMeldegeldRecord>(*bytes, i).Betrag(); };
        if (n > 0)
            gebuehren.insert(QStringLiteral("Grundbetrag"), betrag(0));
        // Written even for 0 records, so an empty fees object means the file could not be read at
        // all.
        gebuehren.insert(QStringLiteral("records"), n);
        for (qsizetype i = 0; i < events.size(); ++i) {
            // Taking an element out of a QJsonArray gives a copy, so the changed object has to be
            // written back.
            QJsonObject e = events[i].toObject();
            // The fee of an event is in the record with the event's own index, since record 0
            // holds the base fee. With 10 records, event 9 gets the last fee and event 10 gets
            // null.
            const qint64 idx = i + 1;
            e.insert(QStringLiteral("Meldegeld"), idx < n ? QJsonValue(betrag(idx)) : QJsonValue());
            events[i] = e;
        }
    }
    doc.insert(QStringLiteral("events"), events);
    doc.insert(QStringLiteral("fees"), gebuehren);

    // Entry address and club.
    if (const auto& bytes = b.lies(QStringLiteral("m_Verein.dat"))) {
        const qint64 n = b.saetze(QStringLiteral("m_Verein.dat"));
        // Record 0 is the entry address and record 1 the club; anything after that is ignored.
        for (qint64 i = 0; i < std::min<qint64>(n, 2); ++i)
            doc.insert(i == 0 ? QStringLiteral("entryAddress") : QStringLiteral("club"),
                       vereinJson(satzAus<TVereinRecord>(*bytes, i)));
        // A null club means the file is there but has no club yet, which the text shows as "none
        // recorded yet". With no records at all neither key is set, and the text takes the address
        // as missing or not readable.
        if (n == 1)
            doc.insert(QStringLiteral("club"), QJsonValue());
    }

    // Officials.
    QJsonArray kari;
    if (const auto& bytes = b.lies(QStringLiteral("Kari.Dat"))) {
        const qint64 n = b.saetze(QStringLiteral("Kari.Dat"));
        // Starts at 1 because record 0 does not describe an official.
        for (qint64 i = 1; i < n; ++i) {
            const auto r = satzAus<TKampfrichterRecord>(*bytes, i);
            QJsonArray abschnitte;
            // Asks for sections 1 to 255 one by one and lists those in which the official serves;
            // an official without any gets an empty array.
            for (int a = 1; a < 256; ++a)
                if (r.Einsatz(a))
                    abschnitte.append(a);
            kari.append(QJsonObject{{QStringLiteral("index"), i},
                                    {QStringLiteral("Name"), u(r.Name())},
                                    {QStringLiteral("Gruppe"), r.Gruppe()},
                                    {QStringLiteral("Abschnitte"), abschnitte}});
        }
    }
    doc.insert(QStringLiteral("officials"), kari);

    // Swimmers: live records only (Nummer >= 1).
    QJsonArray schwimmer;
    if (const auto& bytes = b.lies(QStringLiteral("EMeldung.Dat"))) {
        const qint64 n = b.saetze(QStringLiteral("EMeldung.Dat"));
        for (qint64 i = 1; i < n; ++i) {
            const auto r = satzAus<TEinzelmeldungRecord>(*bytes, i);
            if (r.Nummer() < 1)
                continue;
            // The number printed is the one stored in the record, not its position in the file, so
            // skipped records can leave gaps.
            schwimmer.append(QJsonObject{{QStringLiteral("Nummer"), r.Nummer()},
                                         {QStringLiteral("Familienname"), u(r.Familienname())},
                                         {QStringLiteral("Vorname"), u(r.Vorname())},
                                         {QStringLiteral("WkPassNr"), u(r.WkPassNr())},
                                         {QStringLiteral("Jahrgang"), u(r.Jahrgang())},
                                         {QStringLiteral("Geschlecht"), QString(QChar::fromLatin1(r.Geschlecht()))},
                                         {QStringLiteral("Meldungen"), meldungen(r, t)}});
        }
    }
    doc.insert(QStringLiteral("swimmers"), schwimmer);

    // Relay teams.
    QJsonArray staffeln;
    if (const auto& bytes = b.lies(QStringLiteral("SMeldung.Dat"))) {
        const qint64 n = b.saetze(QStringLiteral("SMeldung.Dat"));
        for (qint64 i = 1; i < n; ++i) {
            const auto r = satzAus<TStaffelmeldungRecord>(*bytes, i);
            // Same rule as for swimmers: a number below 1 marks a record that is not in use.
            if (r.Nummer() < 1)
                continue;
            staffeln.append(QJsonObject{{QStringLiteral("Nummer"), r.Nummer()},
                                        {QStringLiteral("StaffelNr"), r.StaffelNr()},
                                        {QStringLiteral("Altersklasse"), u(r.Altersklasse())},
                                        {QStringLiteral("Geschlecht"), QString(QChar::fromLatin1(r.Geschlecht()))},
                                        {QStringLiteral("Meldungen"), meldungen(r, t)}});
        }
    }
    doc.insert(QStringLiteral("teams"), staffeln);

    // Remarks: text lines in Windows-1252; CR LF, CR or LF ends a line.
    QJsonArray bemerkungen;
    if (const auto& bytes = b.lies(QStringLiteral("Bemerk.Dat"))) {
        QByteArray zeile;
        // True while text has been read since the last line end. It keeps a final line without a
        // line end and prevents an extra empty one after a closing line end.
        bool offen = false;
        for (qsizetype i = 0; i < bytes->size(); ++i) {
            const char c = bytes->at(i);
            if (c == '\r' || c == '\n') {
                // An empty line is kept as an entry: "a", CR LF, CR LF, "b" gives "a", "" and "b".
                bemerkungen.append(u(zeile));
                zeile.clear();
                offen = false;
                // Steps over the LF of a CR LF pair, which would otherwise count as a second,
                // empty line. The bound is tested first, for a CR at the very end of the file.
                if (c == '\r' && i + 1 < bytes->size() && bytes->at(i + 1) == '\n')
                    ++i;
            } else {
                zeile += c;
                offen = true;
            }
        }
        if (offen)
            bemerkungen.append(u(zeile));
    }
    doc.insert(QStringLiteral("remarks"), bemerkungen);
    doc.insert(QStringLiteral("details"), detailsJson(b));

    doc.insert(QStringLiteral("files"), b.dateien());
    // Must stay after detailsJson, which may still add a problem; an earlier copy of the list
    // would miss it.
    doc.insert(QStringLiteral("problems"), b.probleme());
    return doc;
}

// ---- text output ----

QString geldText(const QJsonValue& v) {
    // Null and a missing key are both not a number and give "(none)", while a fee of zero is shown
    // as "0.00 Euro". A fee of 12.5 becomes "12.50 Euro".
    return v.isDouble() ? QString::number(v.toDouble(), 'f', 2) + QStringLiteral(" Euro") : QStringLiteral("(none)");
}

// Compares the name exactly, including upper and lower case. A name that is not listed gives an
// empty string, which no caller takes for "missing".
QString zustand(const QJsonArray& dateien, const QString& name) {
    for (const QJsonValue& d : dateien)
        if (d.toObject().value(QStringLiteral("name")).toString() == name)
            return d.toObject().value(QStringLiteral("state")).toString();
    return {};
}

void zeigeMeldungen(QTextStream& s, const QJsonArray& m) {
    if (m.isEmpty()) {
        s << "      no entries\n";
        return;
    }
    for (const QJsonValue& v : m) {
        const QJsonObject o = v.toObject();
        // A null number means the index points at no event; index 40 is then shown as "index 40?"
        // so that the bad value stays visible.
        const QString nr = o.value(QStringLiteral("WkNr")).isNull()
                               ? QStringLiteral("index %1?").arg(o.value(QStringLiteral("WkIndex")).toInt())
                               : o.value(QStringLiteral("WkNr")).toString();
        // Padding to four places lines up short numbers; longer text is not cut.
        s << "      event " << nr.rightJustified(4) << "  " << o.value(QStringLiteral("Meldezeit")).toString() << "\n";
    }
}

void zeigeText(QTextStream& s, const QJsonObject& d) {
    const QJsonArray dateien = d.value(QStringLiteral("files")).toArray();
    // Prints the notice itself and returns whether it did. Some callers need only the notice and
    // ignore the result, while others use it to choose between "missing" and "not readable".
    const auto fehlt = [&](const QString& name, const char* was) {
        if (zustand(dateien, name) == QLatin1String("missing")) {
            s << "  " << name << " is missing" << was << "\n";
            return true;
        }
        return false;
    };
    s << "Competition directory " << d.value(QStringLiteral("directory")).toString() << "\n\n";

    s << "Competition (Veranst.Tit)\n";
    const QJsonObject c = d.value(QStringLiteral("competition")).toObject();
    // A key that was never set reads as an empty object, so this also covers a header that was
    // missing or could not be decoded.
    if (!c.isEmpty()) {
        s << "  Title line 1:       " << c.value(QStringLiteral("Titelzeile1")).toString() << "\n";
        s << "  Title line 2:       " << c.value(QStringLiteral("Titelzeile2")).toString() << "\n";
        const int mz = c.value(QStringLiteral("Meldezahl")).toInt();
        s << "  Entries a swimmer:  " << mz << (mz == 0 ? " (all twenty rows)" : "") << "\n";
        s << "  Times with hours:   " << (c.value(QStringLiteral("ZeitenMitStunden")).toBool() ? "yes" : "no") << "\n";
    } else if (!fehlt(QStringLiteral("Veranst.Tit"), "")) {
        // Reached when the file exists but gave no header record.
        s << "  not readable (see problems)\n";
    }
    if (d.contains(QStringLiteral("Veranstaltungszeitraum")))
        s << "  Dates:              " << d.value(QStringLiteral("Veranstaltungszeitraum")).toString() << "\n";

    const QJsonArray events = d.value(QStringLiteral("events")).toArray();
    const QJsonObject fees = d.value(QStringLiteral("fees")).toObject();
    s << "\nEvents (WkTitel.dat, " << events.size() << " events; fees from MeldGeld.dat)\n";
    fehlt(QStringLiteral("WkTitel.dat"), "");
    fehlt(QStringLiteral("MeldGeld.dat"), "");
    if (fees.contains(QStringLiteral("Grundbetrag")))
        s << "  Base fee (Grundbetrag): " << geldText(fees.value(QStringLiteral("Grundbetrag"))) << "\n";
    for (const QJsonValue& v : events) {
        const QJsonObject e = v.toObject();
        const QString g = e.value(QStringLiteral("WkGeschlecht")).toString();
        // A lower-case letter for the sex marks a relay event. Both texts printed for this are six
        // characters wide, which keeps the columns aligned.
        const bool staffel = !g.isEmpty() && g[0].isLower();
        s << "  " << e.value(QStringLiteral("WkNr")).toString().rightJustified(4) << "  section "
          << e.value(QStringLiteral("Abschnitt")).toInt() << "  " << e.value(QStringLiteral("Datum")).toString() << "  "
          << g << (staffel ? " relay" : "      ") << "  years " << e.value(QStringLiteral("JahrgangVon")).toString()
          << "-" << e.value(QStringLiteral("JahrgangBis")).toString() << "  fee "
          << geldText(e.value(QStringLiteral("Meldegeld")))
          << (e.value(QStringLiteral("NichtMeldbar")).toBool() ? "  (takes no entries)" : "") << "\n";
        s << "        " << e.value(QStringLiteral("TitelD")).toString() << " / " << e.value(QStringLiteral("TitelE")).toString()
          << " / " << e.value(QStringLiteral("TitelF")).toString() << "\n";
        const QJsonArray ak = e.value(QStringLiteral("Altersklassen")).toArray();
        if (!ak.isEmpty()) {
            QStringList k;
            for (const QJsonValue& a : ak)
                k << a.toString();
            s << "        age classes: " << k.join(QStringLiteral(", ")) << "\n";
        }
    }

    // Expects the key to be present in the document. An object is printed field by field; the null
    // that sammle stores for a club not yet entered gives the "none recorded yet" text.
    const auto adresse = [&](const char* titel, const QJsonValue& v) {
        s << "\n" << titel << "\n";
        if (!v.isObject()) {
            s << "  none recorded yet\n";
            return;
        }
        const QJsonObject a = v.toObject();
        for (const Textfeld& f : TVereinRecord::Textfelder)
            s << "  " << QString::fromLatin1(f.name).leftJustified(12) << a.value(QLatin1String(f.name)).toString()
              << "\n";
    };
    if (d.contains(QStringLiteral("entryAddress")))
        adresse("Entry address (m_Verein.dat record 0)", d.value(QStringLiteral("entryAddress")));
    else {
        // Without the key there is no address to print, so the heading is written here and
        // followed by the reason.
        s << "\nEntry address (m_Verein.dat record 0)\n";
        if (!fehlt(QStringLiteral("m_Verein.dat"), ""))
            s << "  not readable (see problems)\n";
    }
    // Left out without the key, because the address section above has already said what is wrong
    // with the same file.
    if (d.contains(QStringLiteral("club")))
        adresse("Club (m_Verein.dat record 1)", d.value(QStringLiteral("club")));

    // Appended to the notice for officials, swimmers, teams and remarks, whose absence is normal
    // until a language has been chosen.
    const char* spaeter = " (it is created when a language is chosen in the program)";
    const QJsonArray kari = d.value(QStringLiteral("officials")).toArray();
    s << "\nOfficials (Kari.Dat, " << kari.size() << ")\n";
    fehlt(QStringLiteral("Kari.Dat"), spaeter);
    for (const QJsonValue& v : kari) {
        const QJsonObject o = v.toObject();
        QStringList ab;
        for (const QJsonValue& a : o.value(QStringLiteral("Abschnitte")).toArray())
            ab << QString::number(a.toInt());
        s << "  " << o.value(QStringLiteral("Name")).toString().leftJustified(30) << "  group "
          << o.value(QStringLiteral("Gruppe")).toInt() << "  sections "
          << (ab.isEmpty() ? QStringLiteral("none") : ab.join(QStringLiteral(", "))) << "\n";
    }

    const QJsonArray sw = d.value(QStringLiteral("swimmers")).toArray();
    s << "\nSwimmers (EMeldung.Dat, " << sw.size() << ")\n";
    fehlt(QStringLiteral("EMeldung.Dat"), spaeter);
    for (const QJsonValue& v : sw) {
        const QJsonObject o = v.toObject();
        // A copy is needed because replace changes the string in place. Hash signs in a first name
        // are shown as spaces here, while the JSON output keeps them.
        QString vorname = o.value(QStringLiteral("Vorname")).toString();
        s << "  " << o.value(QStringLiteral("Nummer")).toInt() << ". " << o.value(QStringLiteral("Familienname")).toString()
          << ", " << vorname.replace(QLatin1Char('#'), QLatin1Char(' ')) << "  (" << o.value(QStringLiteral("Jahrgang")).toString()
          << ", " << o.value(QStringLiteral("Geschlecht")).toString() << ")  ID "
          << o.value(QStringLiteral("WkPassNr")).toString() << "\n";
        zeigeMeldungen(s, o.value(QStringLiteral("Meldungen")).toArray());
    }

    const QJsonArray st = d.value(QStringLiteral("teams")).toArray();
    s << "\nRelay teams (SMeldung.Dat, " << st.size() << ")\n";
    fehlt(QStringLiteral("SMeldung.Dat"), spaeter);
    for (const QJsonValue& v : st) {
        const QJsonObject o = v.toObject();
        s << "  " << o.value(QStringLiteral("Nummer")).toInt() << ". team " << o.value(QStringLiteral("StaffelNr")).toInt()
          << "  " << o.value(QStringLiteral("Altersklasse")).toString() << "  "
          << o.value(QStringLiteral("Geschlecht")).toString() << "\n";
        zeigeMeldungen(s, o.value(QStringLiteral("Meldungen")).toArray());
    }

    const QJsonArray bem = d.value(QStringLiteral("remarks")).toArray();
    s << "\nRemarks (Bemerk.Dat, " << bem.size() << " lines)\n";
    fehlt(QStringLiteral("Bemerk.Dat"), spaeter);
    // The bar in front makes empty remark lines and leading spaces visible.
    for (const QJsonValue& v : bem)
        s << "  | " << v.toString() << "\n";

    const QJsonArray pr = d.value(QStringLiteral("problems")).toArray();
    s << "\nProblems: " << (pr.isEmpty() ? QStringLiteral("none") : QString::number(pr.size())) << "\n";
    for (const QJsonValue& v : pr) {
        const QJsonObject o = v.toObject();
        s << "  " << o.value(QStringLiteral("file")).toString() << ": " << o.value(QStringLiteral("problem")).toString()
          << "\n";
    }
}

} // namespace

// Returns 0 when nothing is wrong, 1 when the directory does not exist or any problem was found,
// and 2 for wrong arguments. The report is printed even when the result is 1.
int befehlShow(const QStringList& args, Ausgabe& io) {
    G().Sprache = 'E';
    QString dir;
    bool json = false;
    // Options and directory may come in any order. A second directory and any unknown option both
    // end in the error branch.
    for (const QString& a : args) {
        if (a == QLatin1String("--json"))
            json = true;
        else if (dir.isEmpty() && !a.startsWith(QLatin1String("--")))
            dir = a;
        else {
            io.err << "show: unexpected argument \"" << a << "\"\n";
            return 2;
        }
    }
    if (dir.isEmpty()) {
        io.err << "usage: zoriroda-cli show DIR [--json]\n";
        return 2;
    }
    if (!QFileInfo(dir).isDir()) {
        io.err << dir << ": no such directory\n";
        return 1;
    }
    // Made absolute so that the report names the full path, whatever the working directory is.
    Bericht b(QDir(dir).absolutePath());
    const QJsonObject doc = sammle(b);
    // Comes only after sammle, which needs the header in G() to format times. The document holds
    // finished values by now, so printing does not depend on what is reset, and the language is
    // set once more.
    G().zuruecksetzen();
    G().Sprache = 'E';
    // Set before the first output, since names and titles may contain letters outside ASCII.
    io.out.setEncoding(QStringConverter::Utf8);
    if (json)
        io.out << QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Indented));
    else
        zeigeText(io.out, doc);
    return b.probleme().isEmpty() ? 0 : 1;
}

} // namespace zr::cli
