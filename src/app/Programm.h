// The program's permanent forms, created in their order and wired to the main screen.
#pragma once
#include <QDialog>
#include <memory>

namespace zr {

class TAboutBoxTrans;
class THauptbildschirm;
class THinweisTrans;
class TKampfrichterDlg;
class TMeldeDialog;
class TTitelbildschirm;
class TVersandadresse;
class TmeldenderVerein;

class Programm {
public:
    Programm();
    ~Programm();
    Programm(const Programm&) = delete;
    Programm& operator=(const Programm&) = delete;

    // Shows the main screen maximised (its first activation runs the start-up) and runs the
    // event loop until the main screen closes.
    int laufe();

    // One reference per form.
    THauptbildschirm* Hauptbildschirm;
    THinweisTrans* HinweisTrans;
    TAboutBoxTrans* AboutBoxTrans;
    QDialog* VuvedazeDialog = nullptr; // when the transfer dialog is part of the build
    TmeldenderVerein* meldenderVerein;
    TTitelbildschirm* Titelbildschirm;
    TVersandadresse* Versandadresse;

private:
    std::unique_ptr<THauptbildschirm> m_haupt;
    std::unique_ptr<TTitelbildschirm> m_titel;
};

// Creates the transfer dialog and hands it to the main screen (nothing without the transfer).
void verdrahteTransfer(Programm& p);
// Gives the transfer dialog the e-mail dialog it hands the archive to.
void verbindeVersand(Programm& p);

} // namespace zr
