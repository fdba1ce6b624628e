/*
 * Lets the user edit the competition details kept in Details.ini, with the sections and the
 * fallback town taken from the organiser's data. The constructor builds the widgets without
 * reading a file. Lade then fills them and keeps what it read in m_details, and Speichere lays the
 * fields over a copy of that before writing. So Lade has to run before Speichere, or settings the
 * dialog doesn't show would be written as defaults. Defaults appear as placeholders or marked
 * choices, which zeigeVorgaben renews after a language change and after each load.
 */
#include "ui/transfer/TWettkampfdetailsDialog.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/RecordFile.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"
#include "core/officials/Kari.h"
#include "core/records/VereinRecord.h"
#include "ui/main/Fehlermeldung.h"
#include "ui/main/Schrift.h"
#include "ui/main/Skalierung.h"
#include "ui/main/Symbole.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimeEdit>

namespace zr {
namespace {

// Course lengths and timings as stored; the texts come from SetzeSprache.
const char* const kBahnen[] = {"25", "50", "16", "20", "33", "FW", "X"};
// The order ties in with the text lists in zeigeVorgaben, which are matched by position; a new
// entry goes at the same place in both. Index 0 is the default and the fallback in Lade.
const char* const kZeiten[] = {"HANDZEIT", "AUTOMATISCH", "HALBAUTOMATISCH"};

// Gives null if the cell holds no QTimeEdit. Speichere uses the result unchecked, so each row
// needs the editor that Lade puts in column 2.
QTimeEdit* zeitfeld(QTableWidget* t, int zeile) {
    return qobject_cast<QTimeEdit*>(t->cellWidget(zeile, 2));
}

} // namespace

TWettkampfdetailsDialog::TWettkampfdetailsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TWettkampfdetailsDialog"));
    setModal(true);
    setFont(arial(8, true));
    setFixedSize(420, 330);
    const auto label = [this](const char* name, int y) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(12, y, 130, 22);
        return l;
    };
    m_labelOrt = label("LabelOrt", 12);
    m_ort = new QLineEdit(this);
    m_ort->setObjectName(QStringLiteral("EditOrt"));
    m_ort->setGeometry(146, 12, 262, 22);
    m_ort->setMaxLength(60);
    // A DSV field cannot hold a semicolon.
    m_ort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^;]*")), m_ort));
    m_labelNation = label("LabelNation", 40);
    m_nation = new QLineEdit(this);
    m_nation->setObjectName(QStringLiteral("EditNation"));
    m_nation->setGeometry(146, 40, 60, 22);
    m_nation->setMaxLength(3);
    // Shorter input such as "GE" also matches, so the validator can't enforce three letters;
    // Speichere does that.
    m_nation->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]{0,3}")), m_nation));
    m_labelBahn = label("LabelBahnlaenge", 68);
    m_bahn = new QComboBox(this);
    m_bahn->setObjectName(QStringLiteral("ComboBahnlaenge"));
    m_bahn->setGeometry(146, 68, 262, 22);
    // Only the stored code is set here, as item data. The visible text can then change with the
    // language while findData and currentData go on working with the code.
    for (const char* b : kBahnen)
        m_bahn->addItem(QString(), QString::fromLatin1(b));
    m_labelZeit = label("LabelZeitmessung", 96);
    m_zeit = new QComboBox(this);
    m_zeit->setObjectName(QStringLiteral("ComboZeitmessung"));
    m_zeit->setGeometry(146, 96, 262, 22);
    for (const char* z : kZeiten)
        m_zeit->addItem(QString(), QString::fromLatin1(z));
    m_lastschrift = new QCheckBox(this);
    m_lastschrift->setObjectName(QStringLiteral("CheckLastschrift"));
    m_lastschrift->setGeometry(146, 124, 262, 22);
    m_labelAbschnitte = label("LabelAbschnitte", 152);
    m_abschnitte = new QTableWidget(0, 3, this);
    m_abschnitte->setObjectName(QStringLiteral("TabelleAbschnitte"));
    m_abschnitte->setGeometry(12, 176, 396, 106);
    m_abschnitte->verticalHeader()->hide();
    m_abschnitte->horizontalHeader()->setStretchLastSection(true);
    m_abschnitte->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_abschnitte->setFont(arial(8, false));
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("SchalterOK"));
    m_ok->setGeometry(112, 292, 90, 28);
    m_ok->setIcon(knopfSymbol(KnopfOK));
    m_ok->setDefault(true);
    m_abbruch = new QPushButton(this);
    m_abbruch->setObjectName(QStringLiteral("SchalterAbbruch"));
    m_abbruch->setGeometry(218, 292, 90, 28);
    m_abbruch->setIcon(knopfSymbol(KnopfCancel));
    // A refused field or failed write keeps the dialog open with the user's input intact.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (Speichere())
            accept();
    });
    connect(m_abbruch, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it sets texts on nearly all the widgets, which must exist by then.
    SetzeSprache();
}

void TWettkampfdetailsDialog::Scalieren() {
    // The constructor pinned the window at 420 by 330; the size it has after scaling is pinned in
    // its place.
    skaliereFormular(this, false);
    setFixedSize(size());
}

void TWettkampfdetailsDialog::SetzeSprache() {
    setWindowTitle(tr3("Wettkampfangaben", "Competition details", "Détails de la compétition", "Wettkampfangaben"));
    m_labelOrt->setText(tr3("Ort", "Town", "Ville", "Ort"));
    m_labelNation->setText(tr3("Nation", "Nation", "Nation", "Nation"));
    m_labelBahn->setText(tr3("Bahnlänge", "Course length", "Longueur du bassin", "Bahnlänge"));
    m_labelZeit->setText(tr3("Zeitmessung", "Timing", "Chronométrage", "Zeitmessung"));
    m_lastschrift->setText(tr3("Meldegeld per Lastschrift", "Entry fees by direct debit",
                               "Droits d'inscription par prélèvement", "Meldegeld per Lastschrift"));
    m_labelAbschnitte->setText(tr3("Beginn der Abschnitte", "Start of the sections", "Début des sections",
                                   "Beginn der Abschnitte"));
    m_abschnitte->setHorizontalHeaderLabels({tr3("Abschnitt", "Section", "Section", "Abschnitt"),
                                             tr3("Datum", "Date", "Date", "Datum"),
                                             tr3("Beginn", "Start", "Début", "Beginn")});
    m_ok->setText(QStringLiteral("OK"));
    m_abbruch->setText(tr3("Abbruch", "Cancel", "Arrêter", "Abbruch"));
    zeigeVorgaben();
}

// The defaults are marked in the choices and shown in the empty fields.
void TWettkampfdetailsDialog::zeigeVorgaben() {
    const QString vorgabe = tr3(" (Vorgabe)", " (default)", " (par défaut)", " (Vorgabe)");
    const QStringList bahnen{QStringLiteral("25 m") + vorgabe, QStringLiteral("50 m"), QStringLiteral("16 m"),
                             QStringLiteral("20 m"), QStringLiteral("33 m"),
                             tr3("Freiwasser", "Open water", "Eau libre", "Freiwasser"),
                             tr3("andere Länge", "other length", "autre longueur", "andere Länge")};
    // Texts are assigned by index, so item 5, stored as "FW", reads "Open water". The item data
    // and the current selection stay as they are.
    for (int i = 0; i < m_bahn->count() && i < bahnen.size(); ++i)
        m_bahn->setItemText(i, bahnen[i]);
    const QStringList zeiten{tr3("Handzeit", "Hand timing", "Chronométrage manuel", "Handzeit") + vorgabe,
                             tr3("automatisch", "automatic", "automatique", "automatisch"),
                             tr3("halbautomatisch", "semi-automatic", "semi-automatique", "halbautomatisch")};
    for (int i = 0; i < m_zeit->count() && i < zeiten.size(); ++i)
        m_zeit->setItemText(i, zeiten[i]);
    // A placeholder is only shown, not entered: with the address town "Ulm" the empty field reads
    // "Ulm (default)", yet Speichere stores an empty town.
    m_ort->setPlaceholderText(m_adressOrt.isEmpty()
                                  ? tr3("der Ort der Meldeanschrift", "the town of the entry address",
                                        "la ville de l'adresse d'inscription", "der Ort der Meldeanschrift")
                                  : m_adressOrt + vorgabe);
    m_nation->setPlaceholderText(QStringLiteral("GER"));
    m_lastschrift->setToolTip(tr3("Vorgabe: nein", "Default: no", "Par défaut : non", "Vorgabe: nein"));
}

// All reading comes before the first widget is set, so an error thrown while reading leaves the
// fields as they were.
bool TWettkampfdetailsDialog::Lade() {
    return mitFehlermeldung([this] {
        m_details = leseDetails(G().Programmverzeichnis).value_or(Wettkampfdetails{});
        {
            // The inner block ends the file object's life before the sections are read. An empty
            // file has no record 0 to read, hence the size test.
            Geoeffnet f(G().VereinDatei, TVereinRecord::Groesse);
            m_adressOrt = f->size() > 0 ? ausCp1252(f->readAt<TVereinRecord>(0).Ort()).trimmed() : QString();
            if (m_adressOrt == u"???")
                m_adressOrt.clear();
        }
        const QList<Abschnitt> liste = AbschnittListe();
        m_ort->setText(m_details.ort);
        // GER is shown as an empty field with its placeholder; Speichere turns the empty field
        // back into GER.
        m_nation->setText(m_details.nation == u"GER" ? QString() : m_details.nation);
        // findData gives -1 for a code not in the list. max turns that into 0, so an unknown
        // length is shown as 25 m and is stored as "25" on the next save.
        m_bahn->setCurrentIndex(std::max(0, m_bahn->findData(m_details.bahnlaenge)));
        m_zeit->setCurrentIndex(std::max(0, m_zeit->findData(m_details.zeitmessung)));
        m_lastschrift->setChecked(m_details.lastschrift);
        m_abschnitte->setRowCount(int(liste.size()));
        for (int i = 0; i < liste.size(); ++i) {
            // Speichere parses this text back into the section number, so it must stay a plain
            // number.
            m_abschnitte->setItem(i, 0, new QTableWidgetItem(QString::number(liste[i].Nummer)));
            m_abschnitte->setItem(i, 1, new QTableWidgetItem(ausCp1252(liste[i].Datum)));
            auto* zeit = new QTimeEdit(m_abschnitte);
            zeit->setObjectName(QStringLiteral("ZeitAbschnitt%1").arg(liste[i].Nummer));
            zeit->setDisplayFormat(QStringLiteral("HH:mm"));
            const AbschnittDetails* a = m_details.abschnitt(liste[i].Nummer);
            // A section with no entry or no valid time shows 00:00.
            zeit->setTime(a && a->anfangszeit.isValid() ? a->anfangszeit : QTime(0, 0));
            m_abschnitte->setCellWidget(i, 2, zeit);
        }
        // Needed again here because m_adressOrt has just been read and the town's placeholder
        // depends on it.
        zeigeVorgaben();
    });
}

bool TWettkampfdetailsDialog::Speichere() {
    const QString nation = m_nation->text().trimmed().toUpper();
    if (!nation.isEmpty() && nation.size() != 3) {
        ZeigeHinweis(tr3("Die Nation ist ein Kürzel aus drei Buchstaben, z. B. GER.",
                         "The nation is a code of three letters, such as GER.",
                         "La nation est un code de trois lettres, par exemple GER."),
                     1, 1, KnopfOK, 0, 0, 'E');
        m_nation->setFocus();
        return false;
    }
    // Working on a copy keeps details that have no field here, and leaves m_details untouched if
    // the write fails.
    Wettkampfdetails d = m_details;
    d.ort = m_ort->text().trimmed();
    d.nation = nation.isEmpty() ? QStringLiteral("GER") : nation;
    d.bahnlaenge = m_bahn->currentData().toString();
    d.zeitmessung = m_zeit->currentData().toString();
    d.lastschrift = m_lastschrift->isChecked();
    // Only sections in the table are changed; stored entries for other numbers stay in the list.
    for (int i = 0; i < m_abschnitte->rowCount(); ++i) {
        const int nr = m_abschnitte->item(i, 0)->text().toInt();
        const QTime t = zeitfeld(m_abschnitte, i)->time();
        bool da = false;
        for (AbschnittDetails& a : d.abschnitte)
            if (a.nr == nr) {
                // 00:00 is the default: it is kept as "not known".
                a.anfangszeit = t == QTime(0, 0) ? QTime() : t;
                da = true;
            }
        // A section without an entry gets one only for a real time: 09:30 is appended, 00:00 adds
        // nothing.
        if (!da && t != QTime(0, 0))
            d.abschnitte << AbschnittDetails{nr, t, {}, {}};
    }
    const bool ok = mitFehlermeldung([&] { schreibeDetails(G().Programmverzeichnis, d); });
    // m_details follows only after a successful write, so it matches what was last loaded or
    // saved.
    if (ok)
        m_details = d;
    return ok;
}

} // namespace zr
