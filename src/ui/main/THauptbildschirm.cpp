/*
 * Runs the main screen from first showing to program end. The constructor builds the widgets
 * hidden at their design coordinates, and the first show queues FormActivate, which checks the
 * directory, loads the competition header, scales the forms and then offers the flags. A flag
 * click goes through flagge to Sprachenwahl, which switches the texts and calls SetzeSchalter to
 * decide from the record counts which picture buttons appear. The picture buttons open dialogs
 * that were handed in through the setters, or call a factory for a fresh one, and some handlers
 * apply SetzeSchalter again afterwards. The current language, scale factor and header record live
 * in the global object G(), so they must be set before the steps that read them.
 */
#include "ui/main/THauptbildschirm.h"
#include "ui/main/Schrift.h"
#include "core/documents/Logo.h"

#include "core/entries/Clubdateien.h"
#include "core/entries/WkTabelle.h"
#include "core/main/Datenpruefung.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"
#include "core/main/Uhr.h"
#include "core/main/Wechselprotokoll.h"
#include "core/main/Win1252.h"
#include "ui/main/BildSchalter.h"
#include "ui/main/Fehlermeldung.h"
#include "ui/main/Hilfe.h"
#include "ui/main/QtSprache.h"
#include "ui/main/Skalierung.h"
#include "ui/main/TAboutBoxTrans.h"
#include "ui/main/THinweisTrans.h"
#include "ui/main/TTitelbildschirm.h"
#include "ui/main/Textfelder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>

#include <cmath>

namespace zr {
namespace {

// The navy bars of the logo: the documents' logo figure, scaled into the designed main screen.
constexpr int kLogoX = 129;
constexpr int kLogoY = 175;
constexpr double kLogoMass = 0.65;
// Each edge is scaled and rounded by itself, and the size is the difference of the rounded edges,
// so bars that share an edge in the figure still meet without a gap. With links 4 and rechts 13
// the edges become 3 (2.6) and 8 (8.45), giving x = 132 and a width of 5, whereas rounding the
// scaled width 5.85 would give 6.
QRect logoBalken(const LogoRechteck& r) {
    const auto m = [](int v) { return int(std::lround(v * kLogoMass)); };
    return QRect(kLogoX + m(r.links), kLogoY + m(r.oben), m(r.rechts) - m(r.links), m(r.unten) - m(r.oben));
}

// Pictures come from the Qt resources, so "verein.svg" turns into ":/bilder/verein.svg" and no
// file beside the program is needed.
QString bild(const char* name) { return QStringLiteral(":/bilder/") + QLatin1String(name); }

// Makes one yellow prompt to the left of a flag. The right edge is at 428 + 113 = 541, three
// pixels before the flags at 544, and y is the flag's own y so that both line up. The label stays
// hidden until the start-up has finished.
QLabel* sprachLabel(QWidget* parent, const char* name, int y) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(428, y, 113, 49);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 255, 0));
    l->setPalette(pal);
    l->setFont(arial(10));
    l->hide();
    return l;
}

// Scales a widget in place from its current geometry, not from a stored design size. A second call
// would therefore scale values that are already scaled.
void skaliereGekuerzt(QWidget* w) {
    const QRect r = w->geometry();
    w->setGeometry(kuerze(r.x()), kuerze(r.y()), kuerze(r.width()), kuerze(r.height()));
}

} // namespace

// All coordinates here are design values for a window of 632 by 418; BildScalieren converts them
// once at the end of the start-up. Everything is created hidden, so nothing can be clicked while
// the files are still being checked.
THauptbildschirm::THauptbildschirm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Hauptbildschirm"));
    setWindowTitle(QStringLiteral("KWB-Zoriroda"));
    setFont(arial(8));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 255));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(632, 418);

    const QList<LogoRechteck>& figur = LogoFigur();
    for (int i = 0; i < figur.size(); ++i) {
        auto* p = new QFrame(this);
        p->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        p->setGeometry(logoBalken(figur.at(i)));
        QPalette pp = p->palette();
        pp.setColor(QPalette::Window, QColor(0, 0, 128));
        p->setPalette(pp);
        // Without this a child widget does not fill itself with its palette's window colour, and
        // the bar would not show as navy.
        p->setAutoFillBackground(true);
        p->hide();
        m_logo.append(p);
    }

    // The text box serves purely as a display: no focus, no scroll bars and no text selection, so
    // it neither takes keys from the window nor lets its content be changed by the user.
    m_anzeige = new QTextEdit(this);
    m_anzeige->setObjectName(QStringLiteral("AnzeigeVeranstaltung"));
    m_anzeige->setGeometry(16, 16, 601, 65);
    m_anzeige->setReadOnly(true);
    m_anzeige->setFrameStyle(QFrame::NoFrame);
    m_anzeige->setFocusPolicy(Qt::NoFocus);
    m_anzeige->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_anzeige->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_anzeige->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont af(QStringLiteral("Arial"));
    af.setPointSize(10);
    af.setBold(true);
    m_anzeige->setFont(af);
    m_anzeige->setStyleSheet(QStringLiteral("QTextEdit { background: #0000FF; color: #FFFF00; }"));
    m_anzeige->hide();

    // Creates a picture button and hides it; who shows it later depends on the button:
    // FormActivate for the flags and the exit, SetzeSchalter for the others. Only the exit button
    // passes true for nurBild.
    auto knopf = [this](const char* panel, const char* image, const char* svg, int x, int y, bool nurBild = false) {
        auto* b = new BildSchalter(QString::fromLatin1(panel), QString::fromLatin1(image), bild(svg), x, y, this,
                                   nurBild);
        b->hide();
        return b;
    };
    // The left column steps down by 63 pixels: 88, 151, 214, 277, 340.
    m_panelVerein = knopf("PanelVerein", "ImageVerein", "verein.svg", 16, 88);
    m_panelMeldungen = knopf("PanelMeldungen", "ImageMeldungen", "meldungen.svg", 16, 151);
    m_panelStaffel = knopf("PanelStaffel", "ImageStaffel", "staffel.svg", 16, 214);
    m_panelKari = knopf("PanelKari", "ImageKari", "kari.svg", 16, 277);
    m_panelVuvedaze = knopf("PanelVuvedaze", "ImageVuvedaze", "vuvedaze.svg", 16, 340);
    m_panelDeutsch = knopf("PanelDeutsch", "Deutsch", "flagge-de.svg", 544, 88);
    m_panelEnglisch = knopf("PanelEnglisch", "Englisch", "flagge-gb.svg", 544, 144);
    m_panelFranzoesisch = knopf("PanelFranzoesisch", "Franzoesisch", "flagge-fr.svg", 544, 200);
    m_panelInfo = knopf("PanelInfo", "ImageInfo", "info.svg", 544, 284);
    m_panelExit = knopf("PanelExit", "ImageExit", "exit.svg", 544, 340, true);
    m_panelImport = knopf("PanelImport", "ImageImport", "import.svg", 464, 284);
    m_labelDeutsch = sprachLabel(this, "LabelDeutsch", 88);
    m_labelEnglisch = sprachLabel(this, "LabelEnglisch", 144);
    m_labelFranzoesisch = sprachLabel(this, "LabelFranzoesisch", 200);

    // A flag reacts to a click on its panel or picture (released on it, so that moving away
    // cancels); the pressed flag stays lowered.
    connect(m_panelDeutsch, &BildSchalter::geklickt, this, &THauptbildschirm::DeutschClick);
    connect(m_panelEnglisch, &BildSchalter::geklickt, this, &THauptbildschirm::EnglischClick);
    connect(m_panelFranzoesisch, &BildSchalter::geklickt, this, &THauptbildschirm::FranzoesischClick);
    // Pairs each action button with its press and release handlers. The flags are absent because
    // they act on geklickt instead; a new action button needs a row here or it will not respond.
    const struct {
        BildSchalter* b;
        void (THauptbildschirm::*runter)();
        void (THauptbildschirm::*hoch)();
    } paare[] = {
        {m_panelVerein, &THauptbildschirm::ImageVereinMouseDown, &THauptbildschirm::ImageVereinMouseUp},
        {m_panelMeldungen, &THauptbildschirm::ImageMeldungenMouseDown, &THauptbildschirm::ImageMeldungenMouseUp},
        {m_panelStaffel, &THauptbildschirm::ImageStaffelMouseDown, &THauptbildschirm::ImageStaffelMouseUp},
        {m_panelKari, &THauptbildschirm::ImageKariMouseDown, &THauptbildschirm::ImageKariMouseUp},
        {m_panelVuvedaze, &THauptbildschirm::ImageVuvedazeMouseDown, &THauptbildschirm::ImageVuvedazeMouseUp},
        {m_panelInfo, &THauptbildschirm::ImageInfoMouseDown, &THauptbildschirm::ImageInfoMouseUp},
        {m_panelImport, &THauptbildschirm::ImageImportMouseDown, &THauptbildschirm::ImageImportMouseUp},
        {m_panelExit, &THauptbildschirm::ImageExitMouseDown, &THauptbildschirm::ImageExitMouseUp},
    };
    for (const auto& p : paare) {
        connect(p.b, &BildSchalter::mausRunter, this, p.runter);
        // Queued, so that a modal dialog opened by the action does not run inside the mouse event.
        connect(p.b, &BildSchalter::mausHoch, this, p.hoch, Qt::QueuedConnection);
    }

    // The flags answer their initials as well (D, E, F), once they are offered.
    const struct {
        Qt::Key taste;
        BildSchalter* flagge;
    } kuerzel[] = {{Qt::Key_D, m_panelDeutsch}, {Qt::Key_E, m_panelEnglisch}, {Qt::Key_F, m_panelFranzoesisch}};
    // The shortcut emits the flag's own signal, so a key takes the same path as a mouse click. The
    // visibility test makes the keys do nothing until the start-up shows the flags. The flag is
    // also the context object of the connection, which ends with it.
    for (const auto& k : kuerzel) {
        auto* s = new QShortcut(QKeySequence(k.taste), this);
        BildSchalter* f = k.flagge;
        connect(s, &QShortcut::activated, f, [f] {
            if (f->isVisible()) {
                f->setFocus(Qt::ShortcutFocusReason);
                Q_EMIT f->geklickt();
            }
        });
    }

    // Defaults for the two replaceable hooks, the font list and the program end. The setters can
    // exchange them before the window is first shown; an empty function is tolerated where they
    // are called.
    m_schriften = [] { return QFontDatabase::families(); };
    m_beenden = [](int code) { QCoreApplication::exit(code); };
}

THauptbildschirm::~THauptbildschirm() = default;

QString THauptbildschirm::programmdatei() {
#ifdef Q_OS_WIN
    return QStringLiteral("Zoriroda.exe");
#else
    return QStringLiteral("Zoriroda");
#endif
}

// Compares whole family names regardless of case, so "ARIAL" counts but "Arial Black" does not. An
// empty list gives false.
bool THauptbildschirm::hatArial(const QStringList& familien) {
    for (const QString& f : familien)
        if (f.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ||
            f.compare(QLatin1String("Liberation Sans"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool THauptbildschirm::existiertImVerzeichnis(const QString& dir, const QString& name) const {
    return QFileInfo::exists(loeseAuf(verbinde(dir, name)));
}

// The state is set before the hook runs, so a close event that follows finds Beendet and does not
// end the program a second time with code 0.
void THauptbildschirm::beenden(int code) {
    m_start = Start::Beendet;
    if (m_beenden)
        m_beenden(code);
}

// An empty display gives a list with one empty string, not an empty list.
QStringList THauptbildschirm::anzeigeZeilen() const { return m_anzeige->toPlainText().split(QLatin1Char('\n')); }

// The zero timer lets the show event finish before the start-up, which opens modal messages and
// blocks for a while. Several shows may queue several calls; m_aktiviert lets just the first one
// through.
void THauptbildschirm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!m_aktiviert)
        QTimer::singleShot(0, this, &THauptbildschirm::FormActivate);
}

void THauptbildschirm::closeEvent(QCloseEvent* e) {
    // Closing the main screen ends the program, whatever else (a help window) is open.
    QWidget::closeEvent(e);
    // If the start-up has already ended the program with code 1, that code stands. After a read
    // error the state is Lesefehler, so closing still ends the program here, with code 0.
    if (e->isAccepted() && m_start != Start::Beendet) {
        m_start = Start::Beendet;
        if (m_beenden)
            m_beenden(0);
    }
}

void THauptbildschirm::FormActivate() {
    if (m_aktiviert)
        return;
    // Set before any work, because processEvents and the message dialogs below run events, and a
    // second queued activation could otherwise start the whole sequence again.
    m_aktiviert = true;
    Global& g = G();

    // The scale factor for this screen.
    bestimmeSkalierung(Bildschirmgroesse());
    // The message dialog scaled, then its font at 8 points times the factor.
    if (m_hinweis) {
        m_hinweis->Scalieren();
        // The product is formed in 64 bits before the division, so it cannot overflow an int, and
        // the division drops the fraction: a factor of 5/4 gives 10 points, 11/10 gives 8. The
        // factor must have been determined first, since the denominator is read here.
        setzeSchriftgroesse(m_hinweis, int(qint64(8) * g.ScalierZaehler / g.ScalierNenner));
    }
    // Let the windows paint before the checks.
    QApplication::processEvents();
    // The competition directory: the one given, otherwise the current one.
    const QString dir = QDir::toNativeSeparators(m_verzeichnis.isEmpty() ? QDir::currentPath() : m_verzeichnis);
    // A replacement of the competition files that a crash cut off is finished or undone before
    // the files are looked for, and the user is told which.
    if (const QString bericht = vollendeWechsel(dir); !bericht.isEmpty()) {
        // No flag has been clicked yet, so the message needs a language; 'E' then stays in force
        // until a flag replaces it. Unlike the two failed checks that follow, this report does not
        // stop the start-up.
        g.Sprache = 'E';
        ZeigeHinweis(bericht, 1, 1, 1, 0, 0, 'I');
    }
    // The required files. The zip and mail libraries are linked into the program.
    const struct {
        // The program file has no list text because its name depends on the platform; the loop
        // takes it from programmdatei() instead. The two trailing spaces separate the names in the
        // message.
        QString datei;
        const char* liste;
    } pflicht[] = {
        {programmdatei(), nullptr},
        {QStringLiteral("Trans-D.hlp"), "Trans-D.hlp  "},
        {QStringLiteral("Trans-E.hlp"), "Trans-E.hlp  "},
        {QStringLiteral("Trans-F.hlp"), "Trans-F.hlp  "},
        {QStringLiteral("m_Verein.dat"), "m-Verein.dat  "},
        {QStringLiteral("MeldGeld.dat"), "MeldGeld.dat  "},
        {QStringLiteral("Veranst.Tit"), "Veranst.Tit  "},
        {QStringLiteral("WkTitel.dat"), "WkTitel.dat  "},
    };
    // Every file is checked before anything is reported, so the user sees all missing names at
    // once.
    QString fehlend;
    for (const auto& p : pflicht) {
        const bool hilfe = p.datei.endsWith(QLatin1String(".hlp"));
        // The program entry is recognised by its address, so it must stay first in the table and
        // the loop must go by reference. An installed path takes precedence for it, a help
        // directory for the .hlp files, and the rest is looked up in the competition directory:
        // with a help directory set, Trans-D.hlp is sought there but WkTitel.dat still in dir.
        const bool da = &p == &pflicht[0] && !m_programmpfad.isEmpty() ? QFileInfo::exists(m_programmpfad)
                        : hilfe && !m_hilfeverzeichnis.isEmpty()     ? existiertImVerzeichnis(m_hilfeverzeichnis, p.datei)
                                                                     : existiertImVerzeichnis(dir, p.datei);
        if (!da)
            fehlend += p.liste ? QLatin1String(p.liste) : programmdatei() + QStringLiteral("  ");
    }
    // A required file missing: the list of them, then the program ends.
    if (!fehlend.isEmpty()) {
        unsetCursor();
        if (m_titel)
            m_titel->close();
        g.Sprache = 'E';
        QApplication::beep();
        ZeigeHinweis(QStringLiteral("Directory of ") + programmdatei() +
                         QStringLiteral("\nwas not found correctly !\n\n( ") + dir + QStringLiteral(" )\n(  ") + fehlend +
                         QStringLiteral(" )"),
                     1, 1, 1, 0, 0, 'E');
        beenden(1);
        return;
    }
    // A directory path of more than 68 characters ends the program.
    if (dir.size() > 68) {
        // A path of exactly 68 characters still passes. The check comes after the required files,
        // so a long path with a file missing gets only the message about the file.
        g.Sprache = 'E';
        QApplication::beep();
        ZeigeHinweis(QStringLiteral("Path of ") + programmdatei() + QStringLiteral("\nis too long !\n\n( ") + dir +
                         QStringLiteral(" )\nPlease choose a shorter Pathname."),
                     1, 1, 1, 0, 0, 'E');
        beenden(1);
        return;
    }
    // Without Arial the program warns and goes on.
    if (!hatArial(m_schriften ? m_schriften() : QStringList())) {
        // The title screen gives way to the warning and is shown below, as the start-up carries
        // on. A missing font function counts as no Arial.
        unsetCursor();
        if (m_titel)
            m_titel->close();
        g.Sprache = 'E';
        ZeigeHinweis(QStringLiteral("The Windows-Font ARIAL was not found.\n\nPlease install this font."), 1, 1, 1, 0,
                     0, 'E');
    }
    // The title screen.
    if (m_titel) {
        m_titel->setzeTitelzeile(QStringLiteral("KWB-Zoriroda"));
        m_titel->Startzeit = uhr().ticks();
        m_titel->show();
    }
    // The five seconds count from here when there is no title screen, so the wait applies in both
    // cases. If reading and scaling took 1800 ticks, the loop sleeps the remaining 3200, and it
    // measures again in case the sleep came back early.
    const qint64 titelStart = m_titel ? m_titel->Startzeit : uhr().ticks();
    QApplication::processEvents();
    // The wait cursor and the logo while the data is read.
    setCursor(Qt::WaitCursor);
    for (QFrame* p : m_logo)
        p->show();
    // Numbers with ',' and '.' for the whole run; dates are written as dd.mm.yyyy by the helpers.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Every data file bound below the directory.
    g.setzeProgrammverzeichnis(dir);
    // An unreadable header or event table, or any damaged data file, ends the start-up
    // with its message before anything is written.
    try {
        VerlangeHeileDaten(dir); // in English: no language is chosen yet
        {
            // The header is record 0. The block ends the life of f as soon as the record has been
            // copied into the global, before the date range is worked out.
            Geoeffnet f(g.VeranstDatei, TVeranstaltungRecord::Groesse);
            g.VeranstSatz = f->readAt<TVeranstaltungRecord>(0);
        }
        // The stored texts are Windows-1252 bytes and are converted for the display. The range is
        // fetched before the display is touched, so an IoFehler from it leaves the display
        // unfilled.
        const QByteArray zeitraum = Veranstaltungszeitraum();
        setzeZentrierteZeilen(m_anzeige, {ausCp1252(g.VeranstSatz.Titelzeile1()), ausCp1252(zeitraum),
                                ausCp1252(g.VeranstSatz.Titelzeile2())});
    } catch (const IoFehler& e) {
        // Nothing more can be offered; the exit button stays so that the program can be ended.
        if (m_titel)
            m_titel->close();
        unsetCursor();
        g.Sprache = 'E';
        m_panelExit->show();
        // Set before the message opens, so the state is already right while the dialog runs. The
        // return skips scaling and flags, which leaves the exit button at its design position as
        // the only button shown.
        m_start = Start::Lesefehler;
        ZeigeHinweis(e.text(), 1, 1, 1, 0, 0, 'E');
        return;
    }
    // Every form scaled once for this screen.
    ScaliereAlleFormulare();
    // The title screen stays at least five seconds; the wait blocks.
    for (qint64 vergangen = uhr().ticks() - titelStart; vergangen < 5000; vergangen = uhr().ticks() - titelStart)
        uhr().schlafe(5000 - vergangen);
    // The title screen closes.
    if (m_titel)
        m_titel->close();
    // The request to click a flag in each language, with the flags and the exit button.
    m_labelDeutsch->setText(QStringLiteral("Bitte klicken Sie auf die deutsche Fahne."));
    m_labelEnglisch->setText(QStringLiteral("Please click on the Union Jack."));
    m_labelFranzoesisch->setText(QStringLiteral("Cliquez sur la tricolore, s.v.p."));
    // The competition display is filled by now but stays hidden; SetzeSchalter shows it after the
    // first language choice, together with the information and club buttons.
    for (QWidget* w : std::initializer_list<QWidget*>{m_panelExit, m_panelDeutsch, m_panelEnglisch,
                                                      m_panelFranzoesisch, m_labelDeutsch, m_labelEnglisch,
                                                      m_labelFranzoesisch})
        w->show();
    // Ready: the normal cursor and the main screen's pictures scaled.
    unsetCursor();
    // Must run just once, since each call works on the current geometry.
    BildScalieren();
    m_start = Start::Fertig;
}

void THauptbildschirm::BildScalieren() {
    // The size is read once, before any font changes, and given to the display and the three
    // prompts alike.
    const int groesse = kuerze(schriftgroesse(m_anzeige));
    for (QWidget* w : std::initializer_list<QWidget*>{m_anzeige, m_labelDeutsch, m_labelEnglisch, m_labelFranzoesisch})
        setzeSchriftgroesse(w, groesse);
    // Panels and their pictures are listed separately, so each has its own geometry scaled. A new
    // button must be entered here with both, or it keeps its design size.
    const std::initializer_list<QWidget*> reihe = {
        m_anzeige,           m_panelDeutsch,          m_labelDeutsch,       m_panelDeutsch->bild(),
        m_panelEnglisch,     m_labelEnglisch,         m_panelEnglisch->bild(), m_panelFranzoesisch,
        m_labelFranzoesisch, m_panelFranzoesisch->bild(), m_panelInfo,      m_panelInfo->bild(),
        m_panelExit,         m_panelExit->bild(),     m_panelVerein,        m_panelVerein->bild(),
        m_panelMeldungen,    m_panelMeldungen->bild(), m_panelStaffel,      m_panelStaffel->bild(),
        m_panelKari,         m_panelKari->bild(),     m_panelVuvedaze,      m_panelVuvedaze->bild(),
        m_panelImport,       m_panelImport->bild()};
    for (QWidget* w : reihe)
        skaliereGekuerzt(w);
    for (QFrame* p : m_logo)
        skaliereGekuerzt(p);
}

// Covers the dialogs that live for the whole run; a dialog that was not set, or has no scaling
// function, is passed over. The message dialog is not among them, as FormActivate scales it before
// the first message can appear.
void THauptbildschirm::ScaliereAlleFormulare() {
    if (m_about)
        m_about->Scalieren();
    for (const PermanenterDialog* d : {&m_verein, &m_vuvedaze, &m_versand})
        if (d->dialog && d->Scalieren)
            d->Scalieren();
}

// Lowers the chosen flag and raises the other two. The language must be stored before
// Sprachenwahl, which reads it from the global for every text it sets.
void THauptbildschirm::flagge(BildSchalter* gewaehlt, char sprache) {
    for (BildSchalter* b : {m_panelDeutsch, m_panelEnglisch, m_panelFranzoesisch})
        b->setGesenkt(b == gewaehlt);
    G().Sprache = sprache;
    setzeQtSprache(sprache);
    Sprachenwahl();
}

void THauptbildschirm::DeutschClick() { flagge(m_panelDeutsch, 'D'); }
void THauptbildschirm::EnglischClick() { flagge(m_panelEnglisch, 'E'); }
void THauptbildschirm::FranzoesischClick() { flagge(m_panelFranzoesisch, 'F'); }

// Brings the help file, the tool tips and the permanent dialogs into the current language, then
// applies the button rules. It runs again on every later flag click, so the language can be
// changed at any time.
void THauptbildschirm::Sprachenwahl() {
    const Global& g = G();
    QApplication::processEvents();
    for (QLabel* l : {m_labelDeutsch, m_labelEnglisch, m_labelFranzoesisch})
        l->hide();
    const char s = g.Sprache;
    // Any other letter leaves the help file and the tool tips as they were.
    if (s == 'D' || s == 'E' || s == 'F') {
        const QString name = s == 'D' ? QStringLiteral("Trans-D.HLP") : s == 'E' ? QStringLiteral("Trans-E.HLP")
                                                                              : QStringLiteral("Trans-F.HLP");
        setzeHilfedatei(verbinde(m_hilfeverzeichnis.isEmpty() ? g.Programmverzeichnis : m_hilfeverzeichnis, name));
        m_panelVerein->bild()->setToolTip(tr3(" meldender Verein ", " Entering Club ", " association inscriptant "));
        m_panelMeldungen->bild()->setToolTip(
            tr3(" Eingabe von Einzel-Meldungen ", " Entering for individual events ", " Annonces particulières "));
        m_panelStaffel->bild()->setToolTip(
            tr3(" Eingabe von Staffel-Meldungen ", " Entering for relay-events ", " Annonces des relais "));
        m_panelKari->bild()->setToolTip(tr3(" Kampfrichter ", " Officials ", " Arbitres "));
        m_panelVuvedaze->bild()->setToolTip(tr3(" Meldedatei erstellen ", " Creating Entering-File ",
                                                " construire le fichier des inscriptions "));
        m_panelImport->bild()->setToolTip(tr3(" Neue Veranstaltung laden ", " Load a new competition ",
                                              " Charger une nouvelle compétition "));
    }
    if (m_verein.SetzeSprache)
        m_verein.SetzeSprache();
    if (m_about)
        m_about->SetzeSprache();
    if (m_vuvedaze.SetzeSprache)
        m_vuvedaze.SetzeSprache();
    if (m_versand.SetzeSprache)
        m_versand.SetzeSprache();
    // If the button rules could not be applied, their state says nothing about whether a club
    // exists, so the club dialog must not be opened on the strength of it.
    if (!mitFehlermeldung([this] { SetzeSchalter(); }))
        return;
    // The very first start: no club yet, so its dialog comes up by itself.
    if (m_panelMeldungen->isHidden() && m_verein.dialog) {
        // The test uses isHidden, which reflects the button's own setting and not whether the main
        // window happens to be visible. The rules are applied again afterwards, because a club
        // entered in the dialog makes the entry buttons appear.
        zeigeModal(m_verein.dialog);
        mitFehlermeldung([this] { SetzeSchalter(); });
    }
}

void THauptbildschirm::SetzeSchalter() {
    Global& g = G();
    for (QWidget* w : std::initializer_list<QWidget*>{m_anzeige, m_panelInfo, m_panelVerein})
        w->show();
    const char sprache = g.Sprache;
    // Without one of the three languages the import button stays hidden.
    m_panelImport->setVisible(sprache == 'D' || sprache == 'E' || sprache == 'F');
    // The remarks memo's current lines give a new Bemerk.Dat its content; as designed it holds one empty line.
    LegeFehlendeClubdateienAn(g.Programmverzeichnis, m_bemerkungen ? m_bemerkungen() : QStringList{QString()});
    // Counted after the missing club files have been created. A count of 1 is treated as empty:
    // with vereine at 1 the entry, relay and officials buttons stay hidden, with 2 they appear.
    // The Vuvedaze button needs more than 1 in either the individual or the relay count.
    const Satzzahlen z = ZaehleSaetze();
    for (BildSchalter* b : {m_panelMeldungen, m_panelStaffel, m_panelKari})
        b->setVisible(z.vereine > 1);
    m_panelVuvedaze->setVisible(z.einzel > 1 || z.staffel > 1);
}

// Changing the modality of a visible window has no effect in Qt, so a dialog that is already open
// is hidden first and then shown again by exec as modal.
void THauptbildschirm::zeigeModal(QDialog* d) {
    if (d->isVisible())
        d->hide();
    d->exec();
}

void THauptbildschirm::meldungen(bool einzelmodus) {
    if (!m_meldeFabrik)
        return;
    // The dialog is made for this one use and destroyed when the lambda ends, before the buttons
    // are set from the new counts. If an error was reported, the buttons keep their state.
    if (!mitFehlermeldung([&] {
            std::unique_ptr<QDialog> d = m_meldeFabrik(einzelmodus);
            if (d) {
                d->hide();
                d->exec();
            }
        }))
        return;
    mitFehlermeldung([this] { SetzeSchalter(); });
}

void THauptbildschirm::ImageVereinMouseDown() { m_panelVerein->druecke(); }
// The button is raised first, so it does not stay pressed when no dialog is set or while the
// dialog is open. Clubs may have been added or removed, hence the new button state afterwards.
void THauptbildschirm::ImageVereinMouseUp() {
    m_panelVerein->loslassen();
    if (!m_verein.dialog)
        return;
    zeigeModal(m_verein.dialog);
    mitFehlermeldung([this] { SetzeSchalter(); });
}

void THauptbildschirm::ImageMeldungenMouseDown() { m_panelMeldungen->druecke(); }
void THauptbildschirm::ImageMeldungenMouseUp() {
    m_panelMeldungen->loslassen();
    meldungen(true);
}

void THauptbildschirm::ImageStaffelMouseDown() { m_panelStaffel->druecke(); }
void THauptbildschirm::ImageStaffelMouseUp() {
    m_panelStaffel->loslassen();
    meldungen(false);
}

void THauptbildschirm::ImageKariMouseDown() { m_panelKari->druecke(); }
// SetzeSchalter looks at the club, individual and relay counts, none of which is the number of
// officials, so it is not called here.
void THauptbildschirm::ImageKariMouseUp() {
    m_panelKari->loslassen();
    if (!m_kariFabrik)
        return;
    // The button states stay as they are.
    mitFehlermeldung([this] {
        std::unique_ptr<QDialog> d = m_kariFabrik();
        if (d) {
            d->hide();
            d->exec();
        }
    });
}

void THauptbildschirm::ImageVuvedazeMouseDown() { m_panelVuvedaze->druecke(); }
void THauptbildschirm::ImageVuvedazeMouseUp() {
    m_panelVuvedaze->loslassen();
    if (m_vuvedaze.dialog)
        zeigeModal(m_vuvedaze.dialog);
}

void THauptbildschirm::ImageInfoMouseDown() { m_panelInfo->druecke(); }
void THauptbildschirm::ImageInfoMouseUp() {
    m_panelInfo->loslassen();
    if (m_about)
        m_about->exec();
}

void THauptbildschirm::ImageImportMouseDown() { m_panelImport->druecke(); }
void THauptbildschirm::ImageImportMouseUp() {
    m_panelImport->loslassen();
    // A false result means no new competition was written, and the screen stays as it is.
    if (!m_importAblauf || !m_importAblauf())
        return;
    // The new competition: its header and date range shown, the button rules applied anew.
    mitFehlermeldung([this] {
        Global& g = G();
        // Setting the same directory again binds the data files anew. The check comes before the
        // read, so damaged data leaves the old header on the display and the buttons unchanged.
        g.setzeProgrammverzeichnis(g.Programmverzeichnis);
        VerlangeHeileDaten(g.Programmverzeichnis);
        {
            Geoeffnet f(g.VeranstDatei, TVeranstaltungRecord::Groesse);
            g.VeranstSatz = f->readAt<TVeranstaltungRecord>(0);
        }
        setzeZentrierteZeilen(m_anzeige, {ausCp1252(g.VeranstSatz.Titelzeile1()), ausCp1252(Veranstaltungszeitraum()),
                                          ausCp1252(g.VeranstSatz.Titelzeile2())});
        SetzeSchalter();
    });
}

void THauptbildschirm::ImageExitMouseDown() { m_panelExit->druecke(); }
// Goes through close() and thus closeEvent, so the exit button and the window's own close control
// end the program the same way.
void THauptbildschirm::ImageExitMouseUp() {
    m_panelExit->loslassen();
    close();
}

} // namespace zr
