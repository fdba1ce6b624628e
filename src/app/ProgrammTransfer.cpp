#include "app/Programm.h"

#include "ui/mail/TVersandadresse.h"
#include "ui/main/THauptbildschirm.h"
#include "ui/transfer/TVuvedazeDialog.h"

namespace zr {

void verdrahteTransfer(Programm& p) {
    auto* d = new TVuvedazeDialog(p.Hauptbildschirm);
    p.VuvedazeDialog = d;
    // The remarks memo's lines give a new Bemerk.Dat its first content.
    p.Hauptbildschirm->setzeVuvedazeDialog({d, [d] { d->Scalieren(); }, [d] { d->SetzeSprache(); }},
                                           [d] { return d->Bemerkungszeilen(); });
}

void verbindeVersand(Programm& p) {
    static_cast<TVuvedazeDialog*>(p.VuvedazeDialog)->setzeVersanddialog(p.Versandadresse);
}

} // namespace zr
