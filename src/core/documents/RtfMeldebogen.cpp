/*
 * Builds the entry form as RTF text in memory and then hands it to the file writer in one piece.
 * The form is a heading followed by tables. Each table row is given as a row prefix, the borders
 * and right edges of its cells, and the cell contents as lists of paragraphs. Small helpers make
 * the recurring cells, and Spacer separates one table from the next. The number of contents has to
 * match the number of cell definitions, merged cells included.
 */
#include "core/documents/RtfMeldebogen.h"
#include "core/documents/Dokumentdaten.h"
#include "core/documents/RtfSchreiber.h"
#include "core/main/FileIo.h"
#include "core/main/Global.h"
#include "core/main/Pfade.h"

namespace zr {

using namespace rtf;

namespace {
constexpr Form form = Form::Meldebogen;
constexpr auto L = Ausrichtung::Links;
constexpr auto R = Ausrichtung::Rechts;
constexpr auto M = Ausrichtung::Mitte;


// The variants beginning with C (C, C16, CB) are used for the last paragraph of a cell, the others
// for those before it. Their argument goes in as RTF, since callers pass control words, so plain
// data has to go through feld or esc first.
Zelle Label3(const QByteArray& x1, const QByteArray& x2, const QByteArray& x3, int a) {
    return {{L, 18, 81, 0, B(x1)}, {L, 16, 0, 0, P16(x2)}, {L, 18, 0, a, C16(x3)}};
}
Zelle Item2(const QByteArray& x1, const QByteArray& x2) {
    return {{L, 18, 81, 0, P(x1)}, {L, 18, 0, 50, C16(x2)}};
}
Zelle Value(const QByteArray& v) { return {{R, 18, 81, 50, C(v)}}; }
// An empty cell still gets one paragraph.
Zelle Blank() { return {{L, 18, 81, 50, QByteArray()}}; }

// `idText` (unescaped) is shown only for the entering club.
Zelle Address(const TVereinRecord& v, const QByteArray& label, const QByteArray* idText) {
    Zelle z{{L, 18, 81, 0, label},
            {L, 18, 0, 0, P()},
            {L, 18, 0, 0, P(feld(v.Vereinsname()))},
            {L, 18, 0, 0, P(feld(v.Partner()))},
            {L, 18, 0, 0, P(feld(v.Strasse()))},
            {L, 18, 0, 0, P()},
            {L, 18, 0, 0, B(feld(v.PLZ()) + ' ' + feld(v.Ort()))},
            {L, 18, 0, 0, B(feld(v.Land()))}};
    if (idText)
        z.append({L, 18, 0, 0, "{\\plain \\fs18 \\f1\\fs18 " + esc(*idText)});
    // The closing paragraph is added with or without the ID, so the cell ends the same way for
    // both addresses.
    z.append({L, 18, 0, 38, QByteArray()});
    return z;
}

Zelle Phones(const TVereinRecord& v) {
    return {{L, 18, 81, 0, P("Tel.:\\ul0 \\tab " + feld(v.Telefon()))},
            {L, 18, 0, 0, P("Fax:\\ul0 \\tab " + feld(v.Fax()))},
            {L, 18, 0, 38, C("eMail:\\ul0 \\tab " + feld(v.eMail()))}};
}

// \pard takes the text out of the table, and the blank paragraph keeps the next table from joining
// the one before. The group opened by P() is closed by the last line.
void Spacer(Datei& d) {
    d.zeile("\\pard \\pard \\fs18\\qj");
    d.zeile(P());
    d.zeile("}\\pard \\fs18\\qj");
}

QByteArray text(int n) { return QByteArray::number(n); }
} // namespace

// The name is fixed, so forms written to this path replace one another.
QString RtfMeldebogenPfad() {
    return verbinde(verbinde(G().Programmverzeichnis, QStringLiteral("Export")), QStringLiteral("MeldeBog.rtf"));
}

void SchreibeRtfMeldebogen(const TLaufDaten& lauf, const QByteArray& Namensteil, const QString& pfad) {
    // Everything is read before the file is begun, so that a missing input leaves no stub.
    const Dokumentkopf kopf = liesDokumentkopf(); // may raise for a damaged association code
    // The text is complete before the writer is called, so an error while building it leaves the
    // file at `pfad` untouched.
    io::schreibeAtomar(pfad, RtfMeldebogen(lauf, Namensteil, kopf), io::Sicherung::Arbeitsdatei);
}

QByteArray RtfMeldebogen(const TLaufDaten& lauf, const QByteArray& Namensteil, const Dokumentkopf& kopf) {
    // `an` is the address the form goes to, `von` the entering club, whose ID text is the one
    // shown.
    const TVereinRecord& an = kopf.meldeadresse;
    const TVereinRecord& von = kopf.verein;
    const TVeranstaltungRecord& veranst = kopf.veranst;
    const QByteArray& zeitraum = kopf.zeitraum;
    const QByteArray& idVon = kopf.idText;

    Datei d;
    schreibeKopf(d, form);

    // Each text line leaves a group open that the next line closes with its leading brace, so
    // these lines cannot be moved or removed singly. The \qc behind that brace centres the
    // following line.
    d.zeile("{\\plain \\fs48 \\b\\f1\\fs48 Meldebogen}{\\plain \\fs18 \\f1\\fs18 \\par");
    d.zeile("}\\pard \\fs18\\qc");
    d.zeile("{\\plain \\fs18 \\f1\\fs18 Entering-Form\\par");
    d.zeile("}\\pard \\fs18\\qc");
    d.zeile("{\\plain \\fs18 \\f1\\fs18 Formulaire de inscription\\par");
    d.zeile("}\\pard \\fs18\\qj");
    d.zeile(P());
    for (int i = 0; i < 4; ++i)
        d.zeile("}" + P());

    // Table 1: the addresses.
    schreibe(d,
             {Zeilenzeile(248, true),
              {oben + links + schatten + bis(5244), oben + links + rechts + schatten + bis(10489)},
              {Address(an, "{\\plain \\fs16 \\f1\\fs16 an / to / {\\f3 \\'42}}{\\plain \\fs18 \\f1\\fs18 \\par", nullptr),
               Address(von, S("von / from / de"), &idVon)}},
             form);
    // Has the same right edges as the row above, so that the telephone numbers stand under their
    // address. The upper row has no bottom border; this one closes the box.
    schreibe(d,
             {Zeilenzeile(248),
              {oben + links + unten + schatten + bis(5244), oben + links + unten + rechts + schatten + bis(10489)},
              {Phones(an), Phones(von)}},
             form);
    Spacer(d);

    // Table 2: the competition and the files of the entry; every entry file on a line of its own.
    QByteArray meldedateien;
    {
        // Without a list of entry files the name is derived: a Dateiname of "ABC" gives "ABC.DSV".
        // Several names share one bold paragraph, parted by \line, which is put before every name
        // but the first and stays outside feld.
        const QList<QByteArray> namen =
            lauf.Meldedateien.isEmpty() ? QList<QByteArray>{lauf.Dateiname + ".DSV"} : lauf.Meldedateien;
        QByteArray zeilen;
        for (qsizetype i = 0; i < namen.size(); ++i)
            zeilen += (i > 0 ? QByteArray("\\line ") : QByteArray()) + feld(namen[i]);
        meldedateien = B(zeilen);
    }
    // \clmgf starts a horizontal merge and \clmrg continues it, so the last three cells act as one
    // from 2622 to 10488. The merged cells still need their entries, hence the two empty cells in
    // the rows below.
    const QList<QByteArray> defs2{oben + links + schatten + bis(2622),
                                  "\\clmgf" + oben + rechts + schatten + bis(4640), "\\clmrg" + bis(7865),
                                  "\\clmrg" + rechts + bis(10488)};
    schreibe(d,
             {Zeilenzeile(100),
              defs2,
              {Label3("Veranstaltung", "Competition", "Organisation", 50),
               {{L, 18, 81, 0, P(feld(veranst.Titelzeile1()))},
                {L, 18, 0, 0, P(feld(zeitraum))},
                {L, 18, 0, 50, C(feld(veranst.Titelzeile2()))}},
               {},
               {}}},
             form);
    // The literal paragraphs before the last end in \par with their group still open; the last one
    // closes its group and has no \par.
    schreibe(d,
             {Zeilenzeile(100),
              defs2,
              {Label3("Datei", "File", "Fichier", 50),
               {{L, 18, 81, 0, B(feld(lauf.Dateiname + ".Zip"))},
                {L, 18, 0, 0,
                 "{\\plain \\fs18 \\f1\\fs18    }{\\plain \\fs16 \\f1\\fs16 ( gepackte Zip-Datei / packed Zip-File / "
                 "Zip-Fichier empaquetier )}{\\plain \\fs18 \\f1\\fs18 \\par"},
                {L, 18, 0, 0,
                 "{\\plain \\fs16 \\ul\\f1\\fs16 Inhalt / Contents / Contenu}{\\plain \\fs28 \\f1\\fs28  }{\\plain "
                 "\\fs18 \\f1\\fs18 \\par"},
                {L, 18, 0, 0, meldedateien},
                {L, 18, 0, 0,
                 "{\\plain \\fs18 \\f1\\fs18    }{\\plain \\fs16 \\f1\\fs16 ( Meldungen / Entries / Annonces )}{\\plain "
                 "\\fs18 \\f1\\fs18 \\par"},
                {L, 18, 0, 0, P(feld("Meldebogen - " + Namensteil + ".rtf"))},
                {L, 18, 0, 50,
                 "{\\plain \\fs18 \\f1\\fs18    }{\\plain \\fs16 \\f1\\fs16 ( Meldebogen / Entering-Form / Formulaire "
                 "des inscriptions )}"}},
               {},
               {}}},
             form);
    Spacer(d);

    // Table 3: entries and fees.
    const double pauschale = lauf.MeldegeldGesamt - lauf.MeldegeldEinzel - lauf.MeldegeldStaffel;
    // \clvmgf starts a vertical merge: the "Meldungen" label spans this row and the next two,
    // whose first cells carry \clvmrg and stay blank.
    schreibe(d,
             {Zeilenzeile(100),
              {"\\clvmgf" + oben + links + schatten + bis(2622), oben + schatten + bis(4640),
               oben + schatten + bis(7865), oben + rechts + schatten + bis(10488)},
              {Label3("Meldungen", "Entries", "Inscriptions", 50), Value(text(lauf.AnzahlEinzelstarts)),
               Item2("Einzelmeldungen", "individual entries / inscriptions individuelles"),
               Value(betrag(lauf.MeldegeldEinzel))}},
             form);
    const QList<QByteArray> defs3{"\\clvmrg" + oben + links + schatten + bis(2622), schatten + bis(4640),
                                  schatten + bis(7865), rechts + schatten + bis(10488)};
    schreibe(d,
             {Zeilenzeile(100),
              defs3,
              {Blank(), Value(text(lauf.AnzahlStaffelstarts)),
               Item2("Staffelmeldungen", "relay-entries / inscriptions de relais"),
               Value(betrag(lauf.MeldegeldStaffel))}},
             form);
    // The flat rate is what remains of the total: 100.00 in all, less 60.00 for individual and
    // 25.00 for relay entries, gives 15.00. Its count is a fixed 1, even when nothing remains.
    schreibe(d,
             {Zeilenzeile(100),
              defs3,
              {Blank(), Value("1"), Item2("Pauschale", "flat-rate / somme forfaitaire"), Value(betrag(pauschale))}},
             form);
    schreibe(d,
             {Zeilenzeile(100),
              {oben + links + unten + schatten + bis(2622), oben + unten + schatten + bis(4640),
               oben + unten + schatten + bis(7865), oben + unten + rechts + schatten + bis(10488)},
              {{{L, 18, 81, 0, P("Meldegeld")},
                {L, 16, 0, 0, P16("Entering-Fee")},
                {L, 18, 0, 50, C16("Droits d{\\u8217\\'92}inscription")}},
               Blank(),
               Blank(),
               {{R, 18, 81, 0, P()}, {R, 18, 0, 50, C(betrag(lauf.MeldegeldGesamt))}}}},
             form);
    Spacer(d);

    // Table 4: remarks and declarations.
    schreibe(d,
             {Zeilenzeile(81),
              {oben + links + rechts + schatten + bis(10489)},
              {Label3("Bemerkungen", "Comments", "Remarques", 38)}},
             form);
    Zelle bemerkungen;
    // All ten remark lines are written, used or not. The cut to 255 comes before feld, so it
    // counts the raw text and not what feld makes of it.
    for (int i = 0; i < 10; ++i)
        bemerkungen.append({L, 18, i == 0 ? 81 : 0, 0, P(feld(lauf.bemerkung(i).left(255)))});
    // Yields an empty text for a missing declaration, so a list of three entries leaves numbers 3
    // and 4 blank instead of reading past its end. The first two declarations share one line.
    const auto versicherung = [&](int i) { return i < lauf.Versicherungen.size() ? lauf.Versicherungen.at(i) : QByteArray(); };
    bemerkungen.append({L, 18, 0, 0, B(feld(versicherung(0) + "   " + versicherung(1)))});
    bemerkungen.append({L, 18, 0, 0, B(feld("- " + versicherung(2)))});
    bemerkungen.append({L, 18, 0, 0, B(feld("- " + versicherung(3)))});
    bemerkungen.append({L, 18, 0, 38, CB(feld("- " + versicherung(4)))});
    schreibe(d, {Zeilenzeile(81), {oben + links + unten + rechts + schatten + bis(10489)}, {bemerkungen}}, form);
    Spacer(d);

    // Table 5: date and signature.
    const auto unterschrift = [](const QByteArray& t) {
        // The three empty paragraphs leave room for writing above the caption.
        return Zelle{{M, 18, 81, 0, P()}, {M, 18, 0, 0, P()}, {M, 18, 0, 0, P()}, {M, 18, 0, 19, C(t)}};
    };
    schreibe(d,
             {Zeilenzeile(81),
              {oben + links + unten + schatten + bis(5244), oben + unten + rechts + schatten + bis(10488)},
              {unterschrift("Datum / Date / Date"), unterschrift("Unterschrift / Signature / Signature")}},
             form);

    // The brace ends the group of the whole document, so nothing may be added after it.
    d.zeile("\\pard }");
    return d.schliesse();
}

} // namespace zr
