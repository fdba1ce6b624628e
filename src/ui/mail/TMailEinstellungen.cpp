/*
 * Lets the user edit the mail server settings and stores them on OK. The constructor builds the
 * form and fills it from the QSettings; accept collects the fields through einstellungen(), writes
 * them back and hands the password separately to speichereKennwort. Cancel writes nothing. The
 * protection box is refilled on every change of language, so its choice is carried by the item
 * data and not by the visible text.
 */
#include "ui/mail/TMailEinstellungen.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Texte.h"
#include "ui/main/Schrift.h"
#include "ui/main/Skalierung.h"
#include "ui/main/Symbole.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zr {

// Only a reference to settings is kept, and it is used again on OK, so the object must outlive the
// dialog.
TMailEinstellungen::TMailEinstellungen(QSettings& settings, QWidget* parent) : QDialog(parent), m_settings(settings) {
    setObjectName(QStringLiteral("TMailEinstellungen"));
    setModal(true);
    setFont(arial(8, true));
    auto* form = new QFormLayout;
    m_host = new QLineEdit(this);
    m_host->setObjectName(QStringLiteral("eHost"));
    m_port = new QSpinBox(this);
    m_port->setObjectName(QStringLiteral("ePort"));
    // Zero is a permitted value: the label offers it as the choice for the usual port.
    m_port->setRange(0, 65535);
    m_schutz = new QComboBox(this);
    m_schutz->setObjectName(QStringLiteral("eSchutz"));
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("eUser"));
    m_pass = new QLineEdit(this);
    m_pass->setObjectName(QStringLiteral("ePass"));
    m_pass->setEchoMode(QLineEdit::Password);
    m_merken = new QCheckBox(this);
    m_merken->setObjectName(QStringLiteral("KennwortMerken"));
    m_merken->setChecked(true);
    m_lHost = new QLabel(this);
    m_lPort = new QLabel(this);
    m_lSchutz = new QLabel(this);
    m_lUser = new QLabel(this);
    m_lPass = new QLabel(this);
    form->addRow(m_lHost, m_host);
    form->addRow(m_lPort, m_port);
    form->addRow(m_lSchutz, m_schutz);
    form->addRow(m_lUser, m_user);
    form->addRow(m_lPass, m_pass);
    form->addRow(QString(), m_merken);
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("SchalterOK"));
    m_ok->setDefault(true);
    m_abbruch = new QPushButton(this);
    m_abbruch->setObjectName(QStringLiteral("SchalterAbbruch"));
    // Connected to this class's accept, which saves before it closes; the default button takes the
    // same path when Enter is pressed.
    connect(m_ok, &QPushButton::clicked, this, &TMailEinstellungen::accept);
    connect(m_abbruch, &QPushButton::clicked, this, &TMailEinstellungen::reject);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(m_ok);
    knoepfe->addWidget(m_abbruch);
    m_ok->setIcon(knopfSymbol(KnopfOK));
    m_abbruch->setIcon(knopfSymbol(KnopfCancel));
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addSpacing(skaliere(8));
    v->addLayout(knoepfe);
    // Room around and between the rows, growing with the screen like every form.
    v->setContentsMargins(skaliere(14), skaliere(14), skaliere(14), skaliere(12));
    form->setHorizontalSpacing(skaliere(10));
    form->setVerticalSpacing(skaliere(8));
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_host->setMinimumWidth(skaliere(230));
    m_ok->setMinimumWidth(skaliere(90));
    m_abbruch->setMinimumWidth(skaliere(90));
    m_ok->setIconSize(QSize(skaliere(16), skaliere(16)));
    m_abbruch->setIconSize(QSize(skaliere(16), skaliere(16)));

    // The password field is not filled from storage. It starts empty, and accept takes an empty
    // field to mean that no password is to be saved.
    const MailEinstellungen e = ladeMailEinstellungen(m_settings);
    m_host->setText(e.host);
    m_port->setValue(e.port);
    m_user->setText(e.benutzer);
    // Has to run before the next line, because it puts the items into the protection box. With an
    // empty box findData would return -1 and the stored choice would be lost. For stored SMTPS,
    // SetzeSprache leaves the first item selected and the next line then moves to index 1.
    SetzeSprache();
    m_schutz->setCurrentIndex(m_schutz->findData(schutzName(e.schutz)));
    // The layout places the controls; only the font grows, and the dialog takes the size it needs.
    setzeSchriftgroesse(this, kuerze(8));
    adjustSize();
}

void TMailEinstellungen::SetzeSprache() {
    setWindowTitle(tr3("E-Mail-Server", "Mail server", "Serveur de messagerie", "Mail server"));
    m_lHost->setText(tr3("SMTP-Server:", "SMTP server:", "Serveur SMTP :", "SMTP server:"));
    m_lPort->setText(tr3("Port (0 = üblich):", "Port (0 = usual):", "Port (0 = habituel) :", "Port (0 = usual):"));
    m_lSchutz->setText(tr3("Verbindung:", "Connection:", "Connexion :", "Connection:"));
    m_lUser->setText(tr3("Anmeldename:", "Login name:", "Identifiant :", "Login name:"));
    m_lPass->setText(tr3("Kennwort:", "Password:", "Mot de passe :", "Password:"));
    m_merken->setText(tr3("Kennwort im Schlüsselbund speichern", "Keep the password in the keychain",
                          "Garder le mot de passe dans le trousseau", "Keep the password in the keychain"));
    m_ok->setText(tr3("OK", "OK", "OK", "OK"));
    m_abbruch->setText(tr3("Abbrechen", "Cancel", "Annuler", "Cancel"));
    // Remembered before clear() drops the items. The data does not come from tr3, so it can be
    // found again after the texts have changed: with SMTPS selected, the rebuilt box returns to
    // index 1.
    const QString aktuell = m_schutz->currentData().toString();
    m_schutz->clear();
    m_schutz->addItem(tr3("STARTTLS (verschlüsselt)", "STARTTLS (encrypted)", "STARTTLS (chiffré)",
                          "STARTTLS (encrypted)"),
                      schutzName(Verbindungsschutz::StartTls));
    m_schutz->addItem(tr3("SMTPS (verschlüsselt)", "SMTPS (encrypted)", "SMTPS (chiffré)", "SMTPS (encrypted)"),
                      schutzName(Verbindungsschutz::Smtps));
    m_schutz->addItem(tr3("keine Verschlüsselung (Kennwort lesbar!)", "no encryption (password readable!)",
                          "sans chiffrement (mot de passe lisible !)", "no encryption (password readable!)"),
                      schutzName(Verbindungsschutz::Keiner));
    const int i = m_schutz->findData(aktuell);
    // On the first call the box was empty, nothing matches and findData gives -1; the first item,
    // STARTTLS, is then selected.
    m_schutz->setCurrentIndex(i < 0 ? 0 : i);
}

MailEinstellungen TMailEinstellungen::einstellungen() const {
    // Starts from the stored settings and not from an empty object, so values without a field in
    // this dialog are written back as they were.
    MailEinstellungen e = ladeMailEinstellungen(m_settings);
    e.host = m_host->text().trimmed();
    e.port = m_port->value();
    // A name that schutzAusName does not recognise falls back to STARTTLS, never to an unencrypted
    // connection.
    e.schutz = schutzAusName(m_schutz->currentData().toString()).value_or(Verbindungsschutz::StartTls);
    e.benutzer = m_user->text().trimmed();
    return e;
}

// Returned exactly as typed, unlike host and login name, since spaces may belong to a password. It
// can still be read after the dialog has closed, whether or not the password was stored.
QString TMailEinstellungen::kennwort() const { return m_pass->text(); }

void TMailEinstellungen::accept() {
    // One snapshot serves both calls, so the password is stored for the same host and user that
    // were just saved.
    const MailEinstellungen e = einstellungen();
    speichereMailEinstellungen(m_settings, e);
    // Without the tick or with an empty field, speichereKennwort is not called; clearing the tick
    // does not remove a password stored earlier.
    if (m_merken->isChecked() && !m_pass->text().isEmpty()) {
        QString fehler;
        // A failure only warns: the settings are already written and the dialog still closes as
        // accepted. The reason is cut to 120 characters to keep the message short.
        if (!speichereKennwort(e, m_pass->text(), &fehler))
            ZeigeHinweis(tr3("Das Kennwort konnte nicht im Schlüsselbund gespeichert werden:\n%1\n\nEs gilt nur "
                             "bis zum Programmende.",
                             "The password could not be kept in the keychain:\n%1\n\nIt is kept until the "
                             "program ends.",
                             "Le mot de passe n'a pas pu être gardé dans le trousseau :\n%1\n\nIl est gardé "
                             "jusqu'à la fin du programme.",
                             "The password could not be kept in the keychain:\n%1")
                             .arg(fehler.left(120)),
                         1, 1, KnopfOK, 0, 0, 'W');
    }
    // Closes the dialog with the result Accepted; without this call OK would save and leave the
    // window open.
    QDialog::accept();
}

} // namespace zr
