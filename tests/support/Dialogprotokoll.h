// The message recorder behind the real message dialog, for widget tests of screens that show
// THinweisTrans as the program does. The dialog is prepared in full; its text and buttons go
// to the recorder, whose answer presses the button that gives it.
#pragma once
#include "support/Hinweisprotokoll.h"
#include "ui/main/THinweisTrans.h"

#include <functional>

namespace zr::test {

class Dialogprotokoll : public Hinweisprotokoll {
public:
    explicit Dialogprotokoll(std::initializer_list<int> antworten = {},
                             std::source_location wo = std::source_location::current())
        : Hinweisprotokoll(OhneHandler{}, std::vector<int>(antworten), wo) {
        THinweisTrans::setzePruefhaken([this](THinweisTrans& d) { return pruefe(d); });
    }
    ~Dialogprotokoll() { THinweisTrans::setzePruefhaken(nullptr); }

    // Runs on the prepared dialog before it is answered: its title, captions, symbol.
    void ansehen(std::function<void(THinweisTrans&)> f) { m_ansehen = std::move(f); }

private:
    int pruefe(THinweisTrans& d) {
        if (m_ansehen)
            m_ansehen(d);
        const QList<ArtSchalter*> sichtbar = d.sichtbareSchalter();
        Hinweis h;
        h.text = d.text();
        h.anzahl = quint8(sichtbar.size());
        for (qsizetype i = 0; i < sichtbar.size() && i < 3; ++i) {
            h.knoepfe[size_t(i)] = sichtbar[i]->art();
            if (sichtbar[i] == d.vorgabeSchalter())
                h.vorgabe = quint8(i + 1);
        }
        const int antwort = zeige(h);
        for (int i = 1; i <= 3; ++i)
            if (sichtbar.contains(d.schalter(i)) && d.schalter(i)->modalErgebnis() == antwort)
                return i;
        return THinweisTrans::DrueckeEscape;
    }

    std::function<void(THinweisTrans&)> m_ansehen;
};

} // namespace zr::test
