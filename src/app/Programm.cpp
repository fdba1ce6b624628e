#include "app/Programm.h"

#include "ui/club/TmeldenderVerein.h"
#include "ui/entries/MeldeDialog.h"
#include "ui/import/TImportDialog.h"
#include "ui/mail/TVersandadresse.h"
#include "ui/main/Feldauswahl.h"
#include "ui/main/Hilfe.h"
#include "ui/main/TAboutBoxTrans.h"
#include "ui/main/THauptbildschirm.h"
#include "ui/main/THinweisTrans.h"
#include "ui/main/TTitelbildschirm.h"
#include "ui/officials/TKampfrichterDlg.h"

#include <QApplication>
#include <QScreen>

namespace zr {

Programm::Programm() {
    // In the order of the program entry; all but the main screen stay hidden.
    m_haupt = std::make_unique<THauptbildschirm>();
    Hauptbildschirm = m_haupt.get();
    HinweisTrans = new THinweisTrans(Hauptbildschirm);
    HinweisTrans->installieren();
    installiereHilfe();
    installiereFeldauswahl();
    AboutBoxTrans = new TAboutBoxTrans(Hauptbildschirm);
    verdrahteTransfer(*this);
    meldenderVerein = new TmeldenderVerein(Hauptbildschirm);
    m_titel = std::make_unique<TTitelbildschirm>();
    Titelbildschirm = m_titel.get();
    Versandadresse = new TVersandadresse(Hauptbildschirm);
    verbindeVersand(*this);

    THauptbildschirm& h = *Hauptbildschirm;
    h.setzeHinweisTrans(HinweisTrans);
    h.setzeAboutBox(AboutBoxTrans);
    h.setzeTitelbildschirm(Titelbildschirm);
    TmeldenderVerein* verein = meldenderVerein;
    h.setzeVereinDialog({verein, [verein] { verein->Scalieren(); }, [verein] { verein->SetzeSprache(); }});
    TVersandadresse* versand = Versandadresse;
    h.setzeVersandadresse({versand, [versand] { versand->Scalieren(); }, [versand] { versand->SetzeSprache(); }});
    THauptbildschirm* haupt = Hauptbildschirm;
    h.setzeMeldeDialogFabrik([haupt](bool einzelmodus) -> std::unique_ptr<QDialog> {
        auto d = std::make_unique<TMeldeDialog>(haupt);
        d->Scalieren();
        d->Einzelmodus = einzelmodus;
        return d;
    });
    h.setzeImportAblauf([haupt] { return ladeNeueVeranstaltung(importDialoge(haupt)); });
    h.setzeKampfrichterFabrik([haupt]() -> std::unique_ptr<QDialog> {
        auto d = std::make_unique<TKampfrichterDlg>(haupt);
        d->Scalieren();
        return d;
    });
}

Programm::~Programm() {
    // The dialogs belong to the main screen and go with it; the message dialog first, so that
    // nothing is asked through a dialog half destroyed.
    delete HinweisTrans;
}

int Programm::laufe() {
    // The whole screen even where no window manager maximises it.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        Hauptbildschirm->setGeometry(s->availableGeometry());
    Hauptbildschirm->showMaximized();
    return QApplication::exec();
}

} // namespace zr
