// The twenty event rows of the entry dialog: offered events, event information, entry times.
#include "ui/entries/MeldeDialog.h"

#include "core/details/Pflichtzeitpruefung.h"
#include "core/entries/WkInfo.h"
#include "core/entries/WkTabelle.h"
#include "core/entries/Zeit.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"
#include "ui/entries/MaskEdit.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

namespace zr {

void TMeldeDialog::ErlaubeMeldezahl(int limit) {
    const auto sichtbar = zr::ErlaubeMeldezahl(limit);
    for (size_t i = 0; i < m_zeilen.size(); ++i) {
        Zeile& z = m_zeilen[i];
        z.erlaubt = sichtbar[i];
        for (QWidget* w : {static_cast<QWidget*>(z.label), static_cast<QWidget*>(z.wahl),
                           static_cast<QWidget*>(z.zeit), static_cast<QWidget*>(z.memo),
                           static_cast<QWidget*>(z.bevel)})
            w->setVisible(z.erlaubt);
    }
    passeScrollhoeheAn();
}

void TMeldeDialog::passeScrollhoeheAn() {
    // The box scrolls over the rows that exist, down to the separator of the last one.
    int unten = Bevel00->geometry().bottom();
    for (const Zeile& z : m_zeilen)
        if (z.erlaubt)
            unten = z.bevel->geometry().bottom();
    ScrollInhalt->resize(ScrollInhalt->width(), unten + 4);
}

EignungsFelder TMeldeDialog::eignungsFelder() const {
    EignungsFelder f;
    f.einzelmodus = Einzelmodus;
    f.geschlecht = Geschlecht->currentIndex();
    if (Einzelmodus)
        f.jahrgang = nachCp1252(Jahrgang->maskenText()).left(4);
    else
        f.altersklasse = nachCp1252(Altersklasse->currentText());
    return f;
}

WkIndizes TMeldeDialog::slots() const {
    return Einzelmodus ? IndizesVon(G().EinzelSatz) : IndizesVon(G().StaffelSatz);
}

QByteArray TMeldeDialog::wahlText(int k) const {
    const QComboBox* c = m_zeilen[size_t(k - 1)].wahl;
    return c->currentIndex() > 0 ? nachCp1252(c->currentText()) : KeinWettkampf();
}

QByteArray TMeldeDialog::zeitText(int k) const {
    const TMaskEdit* e = m_zeilen[size_t(k - 1)].zeit;
    return nachCp1252(e->hatMaske() ? e->maskenText() : e->text());
}

QByteArray TMeldeDialog::slotZeit(int k) const {
    return Einzelmodus ? G().EinzelSatz.Meldezeit(k - 1) : G().StaffelSatz.Meldezeit(k - 1);
}

void TMeldeDialog::setzeWahl(int k, const QByteArray& text) {
    QComboBox* c = m_zeilen[size_t(k - 1)].wahl;
    const int i = c->findText(ausCp1252(text), Qt::MatchExactly);
    c->setCurrentIndex(i >= 0 ? i : 0);
}

void TMeldeDialog::SetzeScrollBox() {
    // A read error stops the rebuild, but the rows still take what was built before it: left as
    // they were, they would show (and a save would store) the entries of the name shown before.
    ZeilenAngebot a;
    ZeilenAngebot teilweise;
    if (!sicher([&] { a = zr::SetzeScrollBox(eignungsFelder(), slots(), &teilweise); }))
        a = teilweise;
    QStringList liste;
    for (const QByteArray& t : a.liste)
        liste << ausCp1252(t);
    m_imAufbau = true;
    for (int k = 1; k <= AnzahlMeldungen; ++k) {
        QComboBox* c = m_zeilen[size_t(k - 1)].wahl;
        c->clear();
        c->addItems(liste);
        setzeWahl(k, a.markierung.wahl[size_t(k - 1)]);
    }
    m_imAufbau = false;
    // Every row gets its time field even when another row's information cannot be read;
    // the error is reported once.
    bool gemeldet = false;
    for (int k = 1; k <= AnzahlMeldungen; ++k) {
        if (!gemeldet) {
            gemeldet = !sicher([this, k] { SetzeMeldeangaben(k); });
            continue;
        }
        try {
            SetzeMeldeangaben(k);
        } catch (const IoFehler&) {
        }
    }
    Hinweis->setVisible(a.doppelt);
}

QString TMeldeDialog::memoText(int k) {
    const qint32 index = SucheWkNrNum(wahlText(k)); // leaves the event in WkTitelSatz
    const TWkTitelRecord wk = G().WkTitelSatz;
    return WkInformation(wk, Meldegeld(index), Einzelmodus).join(QLatin1Char('\n'));
}

void TMeldeDialog::SetzeMeldeangaben(int k) {
    Zeile& z = m_zeilen[size_t(k - 1)];
    z.memo->clear();
    if (z.wahl->currentIndex() <= 0) {
        z.zeit->setzeMaske(QString(), ausCp1252(Nullzeit()));
        z.zeit->hide();
        return;
    }
    z.zeit->setVisible(z.erlaubt);
    z.zeit->setzeMaske(QString(), ausCp1252(ZeitAnzeigeform(slotZeit(k))));
    z.memo->setPlainText(memoText(k));
    z.memo->moveCursor(QTextCursor::Start);
    z.memo->ensureCursorVisible();
}

void TMeldeDialog::aktualisiereDoppelt() { Hinweis->setVisible(PruefeDoppelteMeldung(slots())); }

void TMeldeDialog::ZeigeZeile(int k) {
    // The separator above the row, then the row's own: the whole row comes into view.
    const QFrame* oben = k == 1 ? Bevel00 : m_zeilen[size_t(k - 2)].bevel;
    const QFrame* unten = m_zeilen[size_t(k - 1)].bevel;
    ScrollBox1->ensureVisible(0, oben->geometry().center().y(), 0, 2);
    ScrollBox1->ensureVisible(0, unten->geometry().center().y(), 0, 2);
}

void TMeldeDialog::ComboWkChange(int k) {
    if (m_imAufbau)
        return;
    Zeile& z = m_zeilen[size_t(k - 1)];
    sicher([&] {
        SetzeMeldeangaben(k);
        const QByteArray zeit = Einzelmodus ? SetzeRecord(G().EinzelSatz, k, wahlText(k), zeitText(k))
                                            : SetzeRecord(G().StaffelSatz, k, wahlText(k), zeitText(k));
        if (!z.zeit->hatMaske())
            z.zeit->setText(ausCp1252(zeit));
    });
    aktualisiereDoppelt();
}

void TMeldeDialog::MaskEditEnter(int k) {
    ZeigeZeile(k);
    TMaskEdit* e = m_zeilen[size_t(k - 1)].zeit;
    if (e->hatMaske())
        return; // back from a refused leave: the digits are still there
    const QString maske = ausCp1252(ZeitMaske());
    const QString ziffern = ausCp1252(ZeitInZiffern(nachCp1252(e->text())));
    e->setzeMaske(maske, ziffern);
    // Escape brings back the time the slot holds.
    e->setzeRuecksetztext(ausCp1252(ZeitInZiffern(ZeitAnzeigeform(slotZeit(k)))));
}

void TMeldeDialog::MaskEditExit(int k) {
    TMaskEdit* e = m_zeilen[size_t(k - 1)].zeit;
    if (!e->hatMaske())
        return;
    if (!e->isVisible()) {
        // The rows were hidden under the field (OK, delete, another name): nothing to record.
        e->setzeMaske(QString(), ausCp1252(ZeitAnzeigeform(slotZeit(k))));
        return;
    }
    if (!e->vollstaendig()) {
        ZeigeHinweis(tr3("Ungültiger Eingabewert.\nMit der Escape-Taste verwerfen Sie die Änderung.",
                         "Invalid input value.\nUse the Escape key to abandon the change.",
                         "Valeur d'entrée incorrecte.\nAvec la touche Échap, vous abandonnez la modification.",
                         "Invalid input value."),
                     1, 1, KnopfOK, 0, 0, 'E');
        e->setFocus(Qt::OtherFocusReason);
        return;
    }
    QByteArray text = nachCp1252(e->maskenText());
    const bool gueltig = PruefeZeiteingabe(text);
    e->setzeMaske(QString(), ausCp1252(text));
    if (!gueltig) {
        e->setFocus(Qt::OtherFocusReason); // its Enter handler turns it into digits again
        return;
    }
    sicher([&] {
        if (Einzelmodus)
            SetzeRecord(G().EinzelSatz, k, wahlText(k), text);
        else
            SetzeRecord(G().StaffelSatz, k, wahlText(k), text);
    });
    aktualisiereDoppelt();
    warnePflichtzeit(k, text);
}

void TMeldeDialog::warnePflichtzeit(int k, const QByteArray& anzeige) {
    if (!Einzelmodus)
        return;
    // Without details, or with damaged ones (the data check names them), there is nothing to warn of.
    std::optional<Wettkampfdetails> d;
    try {
        d = leseDetails(G().Programmverzeichnis);
    } catch (const IoFehler&) {
        return;
    }
    const auto zeit = hundertstelVonAnzeige(anzeige);
    const int index = G().EinzelSatz.WkIndex(k - 1);
    if (!d || !zeit || index <= 0)
        return;
    const EinzelFelder f = einzelFelder();
    const auto pflicht = verfehltePflichtzeit(*d, index, f.geschlecht == 0 ? 'M' : 'W', f.jahrgang.toInt(), *zeit);
    if (!pflicht)
        return;
    // Told once per row and time; the entry stays as typed.
    const QString schluessel = QStringLiteral("%1|%2|%3").arg(QString::number(k), QString::number(index), QString::number(*zeit));
    if (m_gewarnt.contains(schluessel))
        return;
    m_gewarnt.insert(schluessel);
    ZeigeHinweis(pflichtzeitWarnung(ausCp1252(wahlText(k)), *zeit, *pflicht) + QLatin1Char('\n') +
                     tr3("Die Meldung bleibt trotzdem gespeichert.", "The entry is kept all the same.",
                         "L'engagement est gardé quand même.", "The entry is kept all the same."),
                 1, 1, KnopfOK, 0, 0, 'W');
}

void TMeldeDialog::MaskEditKeyDown(int k) {
    const int naechste = k % AnzahlMeldungen + 1;
    const Zeile& z = m_zeilen[size_t(naechste - 1)];
    if (z.erlaubt)
        z.wahl->setFocus(Qt::TabFocusReason);
    else
        SchalterOK->setFocus(Qt::TabFocusReason); // the next row lies beyond the entry limit
}

bool TMeldeDialog::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)
        return QDialog::eventFilter(o, e);
    const auto* fe = static_cast<QFocusEvent*>(e);
    if (fe->reason() == Qt::ActiveWindowFocusReason || fe->reason() == Qt::PopupFocusReason)
        return QDialog::eventFilter(o, e); // another window took the focus, the field was not left
    if (e->type() == QEvent::FocusIn) {
        m_feldMitFokus = o;
        for (int k = 1; k <= AnzahlMeldungen; ++k)
            if (o == m_zeilen[size_t(k - 1)].wahl)
                ZeigeZeile(k); // ComboWkEnter
        return QDialog::eventFilter(o, e);
    }
    // Only a field that held the focus is left (a refusing field may take the focus back
    // before the one it was going to reaches it).
    if (o != m_feldMitFokus)
        return QDialog::eventFilter(o, e);
    m_feldMitFokus = nullptr;
    if (o == Namenzusatz)
        NamenzusatzExit();
    else if ((o == Familienname || o == Vorname) && static_cast<QWidget*>(o)->isVisible())
        ZeigeScrollBox();
    return QDialog::eventFilter(o, e);
}

} // namespace zr
