/*
 * Leads the user from a finished transfer to a mail: a timed pause, the choice of now or later,
 * the sending with its running log, and a red or green result. The caller sets recipient, archive
 * and notice text, and sets NachVuvedaze before showing the dialog; showEvent then queues
 * FormActivate. eMailJetztClick gathers settings and password, hands them to m_versand and stays
 * in a local event loop until the sending ends. Changes of m_log reach the status box through
 * zeigeStatus, and while m_versand runs, reject and closeEvent only ask it to stop.
 */
#include "ui/mail/TVersandadresse.h"
#include "core/club/Verein.h"
#include "core/mail/Versand.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"
#include "core/main/Uhr.h"
#include "core/main/Win1252.h"
#include "ui/mail/BlinkLabel.h"
#include "ui/mail/TMailEinstellungen.h"
#include "ui/main/Fehlermeldung.h"
#include "ui/main/Schrift.h"
#include "ui/main/Skalierung.h"
#include "ui/main/Symbole.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

namespace zr {

void TVersandadresse::setzeSitzungsKennwort(const MailEinstellungen& e, const QString& k) { merkeSitzungsKennwort(e, k); }
// The zr:: is needed: without it the name would find this member first, and the function would
// call itself without end.
void TVersandadresse::vergissSitzungsKennwort() { zr::vergissSitzungsKennwort(); }

TVersandadresse::TVersandadresse(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TVersandadresse"));
    setModal(true);
    setFont(arial(8));
    setFixedSize(427, 345);

    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setGeometry(8, 8, 411, 56);
    m_label2->setAlignment(Qt::AlignCenter);
    m_label2->setWordWrap(true);
    m_label2->setFont(arial(12));
    m_label2->setAutoFillBackground(true);
    m_label2->setStyleSheet(QStringLiteral("QLabel { background: red; color: yellow; }"));

    // Occupies part of the area that m_panel1 covers, and the panel, created later, lies on top.
    // FormActivate therefore hides the panel while this label blinks.
    m_warten1 = new BlinkLabel(this, 1000);
    m_warten1->setObjectName(QStringLiteral("Warten1"));
    m_warten1->setGeometry(8, 96, 411, 40);
    m_warten1->setAlignment(Qt::AlignCenter);
    m_warten1->setFont(arial(18));
    m_warten1->hide();

    m_panel1 = new QFrame(this);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setGeometry(8, 72, 411, 100);
    m_panel1->setFrameShape(QFrame::Panel);
    m_panel1->setFrameShadow(QFrame::Raised);
    m_panel1->setAutoFillBackground(true);
    QPalette gelb = m_panel1->palette();
    gelb.setColor(QPalette::Window, Qt::yellow);
    m_panel1->setPalette(gelb);
    m_label1 = new QLabel(m_panel1);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(8, 8, 218, 84);
    m_label1->setWordWrap(true);
    m_label1->setFont(arial(12));
    m_jetzt = new QPushButton(m_panel1);
    m_jetzt->setObjectName(QStringLiteral("eMailJetzt"));
    m_jetzt->setGeometry(230, 10, 86, 36);
    m_jetzt->setIcon(knopfSymbol(KnopfYes));
    m_jetzt->setDefault(true);
    m_spaeter = new QPushButton(m_panel1);
    m_spaeter->setObjectName(QStringLiteral("eMailSpaeter"));
    m_spaeter->setGeometry(320, 10, 86, 36);
    m_spaeter->setIcon(knopfSymbol(KnopfCancel));
    m_einstellungen = new QPushButton(m_panel1);
    m_einstellungen->setObjectName(QStringLiteral("SchalterEinstellungen"));
    m_einstellungen->setGeometry(230, 56, 176, 32);
    connect(m_jetzt, &QPushButton::clicked, this, &TVersandadresse::eMailJetztClick);
    connect(m_spaeter, &QPushButton::clicked, this, &TVersandadresse::reject);
    connect(m_einstellungen, &QPushButton::clicked, this, &TVersandadresse::SchalterEinstellungenClick);

    m_status = new QPlainTextEdit(this);
    m_status->setObjectName(QStringLiteral("eStatus"));
    m_status->setGeometry(8, 180, 411, 118);
    m_status->setReadOnly(true);
    m_status->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_status->setFont(arial(8, false));
    m_status->hide();

    m_ende = new QPushButton(this);
    m_ende->setObjectName(QStringLiteral("SchalterEnde"));
    m_ende->setGeometry(174, 306, 78, 32);
    m_ende->setIcon(knopfSymbol(KnopfClose));
    m_ende->hide();
    connect(m_ende, &QPushButton::clicked, this, &TVersandadresse::accept);

    // Same rectangle as m_ende, so at most one of the two may be visible: this one while sending,
    // m_ende afterwards.
    m_abbrechen = new QPushButton(this);
    m_abbrechen->setObjectName(QStringLiteral("SchalterAbbrechen"));
    m_abbrechen->setGeometry(174, 306, 78, 32);
    m_abbrechen->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    m_abbrechen->hide();
    connect(m_abbrechen, &QPushButton::clicked, this, &TVersandadresse::SchalterAbbrechenClick);

    // The hidden fields that hold what one sending uses.
    m_eMail = new QPlainTextEdit(this);
    m_eMail->setObjectName(QStringLiteral("eMail"));
    m_eFromName = new QLineEdit(this);
    m_eFromName->setObjectName(QStringLiteral("eFromName"));
    m_eFromMail = new QLineEdit(this);
    m_eFromMail->setObjectName(QStringLiteral("eFromMail"));
    m_eSubj = new QLineEdit(QStringLiteral("Meldungen / Entries / Inscriptions"), this);
    m_eSubj->setObjectName(QStringLiteral("eSubj"));
    m_eMessage = new QPlainTextEdit(this);
    m_eMessage->setObjectName(QStringLiteral("eMessage"));
    QStringList zeilen;
    for (const QByteArray& z : nachrichtenText())
        zeilen << ausCp1252(z);
    m_eMessage->setPlainText(zeilen.join(QLatin1Char('\n')));
    m_eAttach = new QLineEdit(this);
    m_eAttach->setObjectName(QStringLiteral("eAttach"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_eMail, m_eFromName, m_eFromMail, m_eSubj, m_eMessage, m_eAttach})
        w->hide();

    // The callback writes to widgets, so it has to run in the GUI thread.
    m_log.geaendert = [this] { zeigeStatus(); };
    SetzeSprache();
}

// m_versand is declared after m_log and refers to it, so it is destroyed first and the log still
// exists while it shuts down.
TVersandadresse::~TVersandadresse() = default;

// Can be called again after a change of language. With a language other than D, E or F the texts
// stay as they are; from the constructor that means buttons with icons only.
void TVersandadresse::SetzeSprache() {
    const char s = G().Sprache;
    if (s != 'D' && s != 'E' && s != 'F')
        return;
    setWindowTitle(tr3("Versenden", "Shipping", "expédition"));
    m_warten1->setText(tr3(" Bitte warten ! ", " Please wait ! ", " Attendez, s.v.p. ! "));
    m_label1->setText(tr3("Meldungen\nvia eMail versenden", "Send entries\nvia eMail",
                          "Envoyer les inscriptions\nvia e-mail"));
    m_jetzt->setText(tr3("jetzt", "now", "maintenant"));
    m_spaeter->setText(tr3("später", "later", "plus tard"));
    m_ende->setText(tr3("Ende", "End", "Fin"));
    m_abbrechen->setText(tr3("Abbrechen", "Cancel", "Annuler"));
    m_einstellungen->setText(tr3("Server-Einstellungen", "Server settings", "Paramètres du serveur"));
}

void TVersandadresse::Scalieren() { skaliereFormular(this); }

void TVersandadresse::setzeEmpfaenger(const QByteArray& adresse) { m_eMail->setPlainText(ausCp1252(adresse)); }
// Read only when the sending starts, so a path set at any time before that counts.
void TVersandadresse::setzeArchiv(const QString& pfad) { m_archiv = pfad; }
void TVersandadresse::setzePruefText(const QString& text) { m_label2->setText(text); }

// The dialog does not own the object, which must outlive its use here. With nullptr the dialog
// opens its own QSettings.
void TVersandadresse::setzeEinstellungen(QSettings* s) { m_settings = s; }

// Queued, because FormActivate loops for up to 20 seconds; called directly it would hold up the
// show event before the window is completely on screen.
void TVersandadresse::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (NachVuvedaze)
        QMetaObject::invokeMethod(this, &TVersandadresse::FormActivate, Qt::QueuedConnection);
}

// The flag works once: it is cleared at the end, so a later showing skips the wait unless the
// caller sets it again. The reset of panel, status box and colour removes the traces of an earlier
// sending.
void TVersandadresse::FormActivate() {
    if (NachVuvedaze) {
        m_panel1->hide();
        m_ende->hide();
        m_status->hide();
        m_status->setStyleSheet(QString());
        repaint();
        m_warten1->show();
        m_warten1->setBlinkt(true);
        // The user checks the printout meanwhile; the dialog keeps painting.
        const qint64 start = uhr().ticks();
        // Closing the dialog (Escape) ends the wait: nobody is left waiting for a hidden window.
        while (uhr().ticks() - start < 20000 && isVisible()) {
            // Handles events for at most 20 ms, then sleeps 20 ms, so the label blinks and Escape
            // works without keeping the processor busy. With a start at tick 1000 the loop ends
            // once the clock reads 21000.
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            uhr().schlafe(20);
        }
        // Also reached when the dialog was closed during the wait; the panel is then ready for the
        // next showing.
        m_warten1->setBlinkt(false);
        m_warten1->hide();
        m_panel1->show();
    }
    NachVuvedaze = false;
}

// Rebuilds the whole text from the log on each change. That resets the scroll position, so the bar
// is moved to the end again to keep the newest line in view; repaint draws it at once instead of
// at the next pass of the event loop.
void TVersandadresse::zeigeStatus() {
    QStringList z;
    for (const QByteArray& l : m_log.zeilen())
        z << ausCp1252(l);
    m_status->setPlainText(z.join(QLatin1Char('\n')));
    m_status->verticalScrollBar()->setValue(m_status->verticalScrollBar()->maximum());
    m_status->repaint();
}

void TVersandadresse::SchalterEinstellungenClick() {
    QSettings* s = m_settings;
    if (!s) {
        // Held in a member because TMailEinstellungen keeps only a reference to it.
        m_eigeneSettings = std::make_unique<QSettings>(QStringLiteral("Zoriroda"), QStringLiteral("Zoriroda"));
        s = m_eigeneSettings.get();
    }
    TMailEinstellungen dlg(*s, this);
    // An empty password field leaves the password remembered for this run untouched. A typed one
    // is filed under the settings as they stand in the dialog now, not under those it was opened
    // with.
    if (dlg.exec() == QDialog::Accepted && !dlg.kennwort().isEmpty())
        setzeSitzungsKennwort(dlg.einstellungen(), dlg.kennwort());
}

// Leaves the decision whether to ask to ermittleKennwort and supplies only the question. The
// prompt names user and host from the settings passed to the callback.
QString TVersandadresse::kennwortFuer(const MailEinstellungen& e) {
    return ermittleKennwort(e, [this](const MailEinstellungen& m) -> std::optional<QString> {
        bool ok = false;
        const QString k = QInputDialog::getText(this, tr3("Kennwort", "Password", "Mot de passe"),
                                                tr3("Kennwort für %1 auf %2:", "Password of %1 on %2:",
                                                    "Mot de passe de %1 sur %2 :")
                                                    .arg(m.benutzer, m.host),
                                                QLineEdit::Password, QString(), &ok);
        // Cancelling gives nullopt, while OK on an empty field gives an empty string, so the
        // caller can tell the two apart.
        if (!ok)
            return std::nullopt;
        return k;
    });
}

// Only requests the end: the dialog stays in its sending state until m_versand reports fertig.
// Disabling the button stops further clicks, but Escape and the close box still lead here, so
// brichAb can be called more than once during one sending.
void TVersandadresse::SchalterAbbrechenClick() {
    if (!m_versand.laeuft())
        return;
    m_abbrechen->setEnabled(false);
    m_versand.brichAb();
}

// Hiding the dialog during a sending would leave eMailJetztClick waiting in its event loop behind
// an invisible window. The first Escape therefore cancels, and one pressed after the end closes.
void TVersandadresse::reject() {
    if (m_versand.laeuft()) {
        SchalterAbbrechenClick();
        return;
    }
    QDialog::reject();
}

void TVersandadresse::closeEvent(QCloseEvent* e) {
    if (m_versand.laeuft()) {
        SchalterAbbrechenClick();
        // Without ignore the accepted close event would hide the window although the sending is
        // still running.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Runs one sending from the question to the coloured result. The returns before the panel is
// hidden (record not read, language unknown, answer other than Yes) change nothing in the dialog,
// so the user can press the button again.
void TVersandadresse::eMailJetztClick() {
    if (!mitFehlermeldung([] { LeseVereinssatz(1); }))
        return;
    const TVereinRecord& verein = G().VereinSatz;
    const char s = G().Sprache;
    if (s != 'D' && s != 'E' && s != 'F')
        return;
    const QString frage = tr3("Die eMail wird jetzt verschickt.\n\nEine Kopie dieser eMail geht an:\n",
                              "The eMail will be send now.\n\nA copy of this eMail will be send to:\n",
                              "L'e-mail sera envoyé maintenant.\n\nUne copie de cet e-mail sera envoyé à:\n") +
                          ausCp1252(verein.eMail());
    if (ZeigeHinweis(frage, 2, 1, KnopfYes, KnopfNo, 0, 'C') != ErgebnisYes)
        return;

    // From here on the method runs through to the end. The panel comes back only through the wait
    // in FormActivate, so another attempt from the buttons needs a new showing with NachVuvedaze
    // set. The counters are cleared so that the getters do not report the previous sending.
    m_panel1->hide();
    m_fehler = m_gesendet = 0;
    m_status->show();
    const MailFelder felder = mailFelder(verein, m_archiv);
    m_eFromName->setText(ausCp1252(felder.eFromName));
    m_eFromMail->setText(ausCp1252(felder.eFromMail));
    m_eAttach->setText(felder.eAttach);
    QStringList text;
    for (const QByteArray& z : felder.eMessage)
        text << ausCp1252(z);
    m_eMessage->setPlainText(text.join(QLatin1Char('\n')));

    QSettings* st = m_settings;
    if (!st) {
        // The same store that the settings dialog falls back to, so what was saved there is what
        // gets loaded here.
        m_eigeneSettings = std::make_unique<QSettings>(QStringLiteral("Zoriroda"), QStringLiteral("Zoriroda"));
        st = m_eigeneSettings.get();
    }
    const MailEinstellungen e = ladeMailEinstellungen(*st);
    // Settled before the start, because the question may open a window and that has to happen in
    // the GUI thread.
    const QString kennwort = kennwortFuer(e);
    // Only the first line counts as recipient: of two lines in m_eMail the second is ignored. The
    // text goes back to the Windows-1252 bytes it was set from.
    const QByteArray empfaenger = nachCp1252(m_eMail->toPlainText().section(QLatin1Char('\n'), 0, 0));

    // The sending runs in a thread of its own; this window keeps answering, shows every step and
    // offers to cancel until it has ended.
    m_abbrechen->setEnabled(true);
    // Enabled again first, since a cancelled earlier sending left the button disabled. It must be
    // visible before it can take the focus.
    m_abbrechen->show();
    m_abbrechen->setFocus();
    QEventLoop warten;
    // Connected before starte, so that even a very early fertig finds its receiver. The connection
    // ends with the local loop, so repeated sendings do not pile up connections.
    connect(&m_versand, &Hintergrundversand::fertig, &warten, &QEventLoop::quit);
    m_versand.starte({e, kennwort, verbinde(G().Programmverzeichnis, QStringLiteral("MAILER.LOG")), verein, empfaenger,
                      m_archiv, m_zeitlimits});
    // A quit that comes before exec has no effect. If the sending is already over, entering the
    // loop would wait for a signal that has passed.
    if (m_versand.laeuft())
        warten.exec();
    m_abbrechen->hide();
    m_fehler = m_versand.Fehleranzahl();
    m_gesendet = m_versand.Gesendet();

    // The colour follows the error count alone: 0 gives lime, 1 or more gives red; m_gesendet
    // plays no part.
    m_status->setStyleSheet(m_fehler > 0 ? QStringLiteral("QPlainTextEdit { background: red; }")
                                         : QStringLiteral("QPlainTextEdit { background: lime; }"));
    m_ende->show();
}

} // namespace zr
