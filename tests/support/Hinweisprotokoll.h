// The one way the tests catch the program's messages (ZeigeHinweis) and help topics (ZeigeHilfe).
#pragma once
#include "core/main/Hinweis.h"

#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <functional>
#include <initializer_list>
#include <source_location>
#include <vector>

namespace zr::test {

// One message as the program asked to show it, and the modal result it was given.
struct Hinweis {
    QString text;
    quint8 anzahl = 0;
    quint8 vorgabe = 0;
    std::array<quint8, 3> knoepfe{}; // the button kinds art1..art3
    char typ = 0;
    int antwort = 0;
    // More than one button that closes the message: the user has to choose.
    bool frage() const;
};

// Installed for its lifetime: records every message and every help topic. A message with one
// closing button gets that button's result; a question gets the next scripted answer. A
// question nobody scripted, an answer that is none of its buttons, and scripted answers no
// question took, fail the running test.
//
//   test::Hinweisprotokoll hinweise({ErgebnisYes});   // the one question is answered yes
//   ...
//   ASSERT_EQ(hinweise.gezeigt.size(), 2u);
class Hinweisprotokoll {
public:
    enum class Fragen {
        Skript, // questions take the scripted answers
        Vorgabe // questions take their default button: for walking every form, where no question is meant
    };
    explicit Hinweisprotokoll(std::initializer_list<int> antworten = {},
                              std::source_location wo = std::source_location::current());
    explicit Hinweisprotokoll(std::vector<int> antworten, Fragen fragen = Fragen::Skript,
                              std::source_location wo = std::source_location::current());
    ~Hinweisprotokoll();
    Hinweisprotokoll(const Hinweisprotokoll&) = delete;
    Hinweisprotokoll& operator=(const Hinweisprotokoll&) = delete;

    // A scripted answer that presses the default button, as Enter does.
    static constexpr int Eingabetaste = -2;
    // Presses the button of kind `art` (Help, say) on every message that shows it, in place of
    // the usual answer; KnopfCustom goes back to the usual answers.
    void drueckeImmer(quint8 art) { m_immer = art; }
    // Adds answers for the questions still to come.
    void antworte(std::initializer_list<int> antworten);
    // Runs while a message is shown, before it is answered: a look at the screen, a nested
    // event loop as a real modal window runs.
    void beimZeigen(std::function<void(const Hinweis&)> f) { m_beimZeigen = std::move(f); }
    // The scripted answers no question has taken yet.
    int offen() const { return int(m_antworten.size()); }
    // Forgets what was shown so far (the script stays).
    void vergiss();

    QStringList texte() const;

    std::vector<Hinweis> gezeigt;
    QStringList hilfe;

protected:
    // For a recorder fed another way (the real message dialog's test seam): installs no handler.
    struct OhneHandler {};
    Hinweisprotokoll(OhneHandler, std::vector<int> antworten, std::source_location wo);
    // Records the message and gives the answer the program gets.
    int zeige(Hinweis h);

private:
    std::deque<int> m_antworten;
    Fragen m_fragen;
    quint8 m_immer = KnopfCustom;
    std::source_location m_wo;
    bool m_handler = true;
    std::function<void(const Hinweis&)> m_beimZeigen;
};

// Fails the running test with `was`, said at `wo`; each test framework's programs link their own.
void meldeTestfehler(const QString& was, const std::source_location& wo);

} // namespace zr::test
