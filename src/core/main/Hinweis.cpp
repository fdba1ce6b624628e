#include "core/main/Hinweis.h"

namespace zr {
namespace {
HinweisHandler& hinweisHandler() {
    static HinweisHandler h;
    return h;
}
HilfeHandler& hilfeHandler() {
    static HilfeHandler h;
    return h;
}
} // namespace

void setzeHinweisHandler(HinweisHandler h) { hinweisHandler() = std::move(h); }
void setzeHilfeHandler(HilfeHandler h) { hilfeHandler() = std::move(h); }

int ergebnisVon(quint8 art) {
    switch (art) {
    case KnopfOK: return ErgebnisOK;
    case KnopfCancel: return ErgebnisCancel;
    case KnopfYes: return ErgebnisYes;
    case KnopfNo: return ErgebnisNo;
    case KnopfClose: return ErgebnisCancel;
    case KnopfAbort: return ErgebnisAbort;
    case KnopfRetry: return ErgebnisRetry;
    case KnopfIgnore: return ErgebnisIgnore;
    case KnopfAll: return ErgebnisAll;
    default: return 0;
    }
}

int ZeigeHinweis(const QString& text, quint8 anzahl, quint8 vorgabe, quint8 art1, quint8 art2, quint8 art3,
                 char typ) {
    const QString cut = text.left(255);
    if (hinweisHandler())
        return hinweisHandler()(cut, anzahl, vorgabe, art1, art2, art3, typ);
    const quint8 arten[3] = {art1, art2, art3};
    const int idx = anzahl <= 1 ? 0 : (vorgabe >= 1 && vorgabe <= anzahl ? vorgabe - 1 : 0);
    return ergebnisVon(arten[idx]);
}

void ZeigeHilfe(const QString& topic) {
    if (hilfeHandler())
        hilfeHandler()(topic);
}

} // namespace zr
