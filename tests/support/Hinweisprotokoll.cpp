/*
 * Answers the program's messages in place of a user and keeps a record of them. Two constructors
 * route the global message and help handlers to the object; the OhneHandler one leaves them alone
 * for a caller that passes messages to zeige itself. zeige chooses the answer, stores it with the
 * message in gezeigt and returns it. Scripted answers are consumed in order, and the destructor
 * reports those left over. The handlers hold a pointer to the object, so it removes them when it
 * ends.
 */
#include "support/Hinweisprotokoll.h"

#include <algorithm>

namespace zr::test {
namespace {

// The kinds among the buttons shown that close the message.
std::vector<quint8> schliessende(const Hinweis& h) {
    // anzahl is held to 1..3, so 0 still counts as one button; a kind whose result is 0 is
    // skipped.
    std::vector<quint8> k;
    for (int i = 0; i < std::clamp<int>(h.anzahl, 1, 3); ++i)
        if (ergebnisVon(h.knoepfe[size_t(i)]) != 0)
            k.push_back(h.knoepfe[size_t(i)]);
    return k;
}

QString beschreibe(const Hinweis& h) {
    QStringList k;
    for (int i = 0; i < std::clamp<int>(h.anzahl, 1, 3); ++i)
        k << QString::number(h.knoepfe[size_t(i)]);
    return QStringLiteral("\"%1\" (type %2, buttons %3, default %4)")
        .arg(h.text, QString(QLatin1Char(h.typ ? h.typ : '-')), k.join(QLatin1Char(',')))
        .arg(h.vorgabe);
}

// What the default button returns, as ZeigeHinweis without a handler gives it.
int vorgabeErgebnis(const Hinweis& h) {
    // vorgabe counts from 1; 0 or a value above anzahl falls back to the first button. The min
    // below keeps the index inside the three slots: anzahl 5 with vorgabe 5 gives 4, then 2.
    const int idx = h.anzahl <= 1 ? 0 : (h.vorgabe >= 1 && h.vorgabe <= h.anzahl ? h.vorgabe - 1 : 0);
    return ergebnisVon(h.knoepfe[size_t(std::min(idx, 2))]);
}

} // namespace

bool Hinweis::frage() const { return schliessende(*this).size() > 1; }

Hinweisprotokoll::Hinweisprotokoll(std::initializer_list<int> antworten, std::source_location wo)
    : Hinweisprotokoll(std::vector<int>(antworten), Fragen::Skript, wo) {}

Hinweisprotokoll::Hinweisprotokoll(std::vector<int> antworten, Fragen fragen, std::source_location wo)
    : m_antworten(antworten.begin(), antworten.end()), m_fragen(fragen), m_wo(wo) {
    setzeHinweisHandler([this](const QString& text, quint8 anzahl, quint8 vorgabe, quint8 a1, quint8 a2, quint8 a3,
                               char typ) { return zeige({text, anzahl, vorgabe, {a1, a2, a3}, typ, 0}); });
    setzeHilfeHandler([this](const QString& thema) { hilfe << thema; });
}

Hinweisprotokoll::Hinweisprotokoll(OhneHandler, std::vector<int> antworten, std::source_location wo)
    : m_antworten(antworten.begin(), antworten.end()), m_fragen(Fragen::Skript), m_wo(wo), m_handler(false) {}

Hinweisprotokoll::~Hinweisprotokoll() {
    if (m_handler) {
        setzeHinweisHandler({});
        setzeHilfeHandler({});
    }
    if (!m_antworten.empty())
        meldeTestfehler(QStringLiteral("%1 scripted answer(s) left: no question took them").arg(m_antworten.size()), m_wo);
}

void Hinweisprotokoll::antworte(std::initializer_list<int> antworten) {
    m_antworten.insert(m_antworten.end(), antworten.begin(), antworten.end());
}

// Answers not yet used stay in the queue.
void Hinweisprotokoll::vergiss() {
    gezeigt.clear();
    hilfe.clear();
}

QStringList Hinweisprotokoll::texte() const {
    QStringList l;
    for (const Hinweis& h : gezeigt)
        l << h.text;
    return l;
}

int Hinweisprotokoll::zeige(Hinweis h) {
    if (m_beimZeigen)
        m_beimZeigen(h);
    const std::vector<quint8> k = schliessende(h);
    const auto gezeigteKnoepfe = h.knoepfe.begin() + std::clamp<int>(h.anzahl, 1, 3);
    // KnopfCustom in m_immer means that no fixed answer is set. A fixed answer among the buttons
    // shown goes before the script, which then keeps its next answer.
    if (m_immer != KnopfCustom && std::find(h.knoepfe.begin(), gezeigteKnoepfe, m_immer) != gezeigteKnoepfe) {
        h.antwort = ergebnisVon(m_immer);
    } else if (!h.frage()) {
        h.antwort = k.empty() ? 0 : ergebnisVon(k.front());
    } else if (m_fragen == Fragen::Vorgabe) {
        h.antwort = vorgabeErgebnis(h);
    } else if (!m_antworten.empty()) {
        h.antwort = m_antworten.front();
        m_antworten.pop_front();
        if (h.antwort == Eingabetaste)
            h.antwort = vorgabeErgebnis(h);
        // An answer that fits no button is reported, yet still recorded and returned.
        if (std::none_of(k.begin(), k.end(), [&h](quint8 art) { return ergebnisVon(art) == h.antwort; }))
            meldeTestfehler(QStringLiteral("scripted answer %1 is none of the buttons of ").arg(h.antwort) +
                                beschreibe(h),
                            m_wo);
    } else {
        meldeTestfehler(QStringLiteral("unexpected question ") + beschreibe(h), m_wo);
        h.antwort = -1; // no caller accepts it
    }
    gezeigt.push_back(h);
    return h.antwort;
}

} // namespace zr::test
