/*
 * Builds the list of forms that the picture program and the form tests walk through. The
 * constructor first prepares the global state, namely the keychain address, program directory,
 * language, screen size and scaling, and then stores one factory per form. A caller runs baue,
 * hands the widget to zeige(), which activates it and lets the entry fill its fields, and may then
 * step through zustand. The factories read the global state when they are called, so forms must be
 * built and used while the Formulare object lives.
 */
#include "Formulare.h"

#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"
#include "ui/club/TSchwimmverband.h"
#include "ui/club/TmeldenderVerein.h"
#include "ui/entries/MeldeDialog.h"
#include "ui/mail/TMailEinstellungen.h"
#include "ui/mail/TVersandadresse.h"
#include "ui/main/Feldauswahl.h"
#include "ui/main/Hilfe.h"
#include "ui/main/Skalierung.h"
#include "ui/main/TAboutBoxTrans.h"
#include "ui/main/THinweisTrans.h"
#include "ui/officials/TKampfrichterDlg.h"
#include "ui/transfer/TVuvedazeDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace zr::test {
namespace {
// The user picks the first real entry of a list (a swimmer, a team, an official).
void waehleErsten(QComboBox* c) {
    // Index 0 is not a real entry, so a list needs at least two items before there is something to
    // pick.
    if (c->count() < 2)
        return;
    c->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // the signal is sent by hand for the form to load the entry.
    Q_EMIT c->activated(1);
}
} // namespace

void zeige(const Formular& f, QWidget* w) {
    w->show();
    // A window that does not become active only causes a warning; the caller goes on with it.
    if (!QTest::qWaitForWindowActive(w))
        qWarning("%s not active", qPrintable(f.name));
    QCoreApplication::processEvents();
    // Runs after the activation, so that what a form does on becoming active cannot undo the
    // selection made here.
    if (f.gezeigt) {
        f.gezeigt(w);
        QCoreApplication::processEvents();
    }
}

Formulare::Formulare(char sprache, QSize bildschirm, const QString& fixture) {
    // Set before any form exists, so that keychain jobs fail at once instead of holding up a form.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zoriroda-test-bus");
    installiereFeldauswahl();
    m_dir = tempDir(fixture);
    // Help files come from the source tree and are placed in the temporary copy, where the help
    // window entry below looks for them.
    for (const char* h : {"Trans-D.hlp", "Trans-E.hlp", "Trans-F.hlp"})
        QFile::copy(sourceDir() + QStringLiteral("/help/") + QLatin1String(h), QDir(m_dir->path()).filePath(QLatin1String(h)));
    bindeProgramm(m_dir->path(), sprache);
    setzeBildschirmgroesse(bildschirm);
    bestimmeSkalierung(bildschirm);
    // Kept inside the temporary directory, so the mail settings form does not touch the user's own
    // settings.
    m_settings = std::make_unique<QSettings>(QDir(m_dir->path()).filePath(QStringLiteral("test.conf")),
                                             QSettings::IniFormat);
    // The factory captures this plain pointer, which stays valid only as long as m_settings does.
    QSettings* settings = m_settings.get();
    m_formulare = {
        {QStringLiteral("THinweisTrans"),
         [] {
             auto d = std::make_unique<THinweisTrans>();
             d->Scalieren();
             // Size 8 scaled by the screen's ratio and cut to a whole number: a ratio of 4/3 gives
             // 10. The product is formed in 64 bits so that it cannot overflow.
             setzeSchriftgroesse(d.get(), int(qint64(8) * G().ScalierZaehler / G().ScalierNenner));
             d->Vorbereiten(tr3("Die Daten wurden geändert.\n\nDaten speichern ?", "Data has been changed.\n\nSave data ?",
                                "Les données ont été modifiées.\n\nEnregistrer les données ?"),
                            3, 1, 4, 5, 2, 'C');
             return std::unique_ptr<QWidget>(std::move(d));
         },
         {},
         // Every button kind (OK, Cancel, Help, Yes, No, Close, Abort, Retry, Ignore, All) in every
         // place, with every kind of message.
         [](QWidget* w, int i) {
             if (i >= KnopfAll)
                 return false;
             // Kinds count from 1, so state 0 shows kind 1 and the last state shows KnopfAll. The
             // message letter repeats after four states: 0 and 4 both use C.
             const quint8 art = quint8(i + 1);
             static_cast<THinweisTrans*>(w)->Vorbereiten(QStringLiteral("KWB-Zoriroda"), 3, 1, art, art, art,
                                                         "CEIW"[i % 4]);
             return true;
         }},
        {QStringLiteral("TAboutBoxTrans"),
         [] {
             auto d = std::make_unique<TAboutBoxTrans>();
             d->Scalieren();
             d->SetzeSprache();
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {QStringLiteral("TmeldenderVerein"),
         [] {
             auto d = std::make_unique<TmeldenderVerein>();
             d->Scalieren();
             d->SetzeSprache();
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {QStringLiteral("TSchwimmverband"),
         [] {
             auto d = std::make_unique<TSchwimmverband>();
             d->Scalieren();
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {QStringLiteral("TMeldeDialog-Einzel"),
         [] {
             auto d = std::make_unique<TMeldeDialog>();
             d->Scalieren();
             // The same class serves both entry modes, so the mode is set before the dialog is
             // shown.
             d->Einzelmodus = true;
             return std::unique_ptr<QWidget>(std::move(d));
         },
         [](QWidget* w) { waehleErsten(static_cast<TMeldeDialog*>(w)->ComboAktiver); }},
        {QStringLiteral("TMeldeDialog-Staffel"),
         [] {
             auto d = std::make_unique<TMeldeDialog>();
             d->Scalieren();
             d->Einzelmodus = false;
             return std::unique_ptr<QWidget>(std::move(d));
         },
         [](QWidget* w) { waehleErsten(static_cast<TMeldeDialog*>(w)->ComboAktiver); }},
        {QStringLiteral("TKampfrichterDlg"),
         [] {
             auto d = std::make_unique<TKampfrichterDlg>();
             d->Scalieren();
             return std::unique_ptr<QWidget>(std::move(d));
         },
         [](QWidget* w) { waehleErsten(static_cast<TKampfrichterDlg*>(w)->ComboKampfrichter); }},
        {QStringLiteral("TVuvedazeDialog"),
         [] {
             auto d = std::make_unique<TVuvedazeDialog>();
             d->Scalieren();
             d->SetzeSprache();
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {QStringLiteral("TVersandadresse"),
         [] {
             auto d = std::make_unique<TVersandadresse>();
             d->Scalieren();
             d->SetzeSprache();
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {QStringLiteral("TMailEinstellungen"),
         [settings] {
             auto d = std::make_unique<TMailEinstellungen>(*settings);
             d->SetzeSprache();
             return std::unique_ptr<QWidget>(std::move(d));
         }},
        {QStringLiteral("Hilfefenster"),
         [sprache] {
             auto d = std::make_unique<Hilfefenster>();
             d->oeffne(verbinde(G().Programmverzeichnis, hilfedateiName(sprache)), QStringLiteral("Uebersicht"));
             return std::unique_ptr<QWidget>(std::move(d));
         }},
    };
}

Formulare::~Formulare() {
    // Runs before the members are destroyed, so the temporary directory still exists while the
    // global state is reset.
    setzeBildschirmgroesse(QSize());
    G().zuruecksetzen();
}

} // namespace zr::test
