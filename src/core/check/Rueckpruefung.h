// The read-back: a written entry file is read by the core's reader for its format and
// compared with the club's records before anything is packed.
#pragma once
#include "core/check/Meldestand.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zr {

// What differs between the records (`erwartet`) and what a reader found (`gelesen`), one
// line per difference in the user's language; empty when they agree. Swimmers, teams and
// officials are matched by name, not by place.
QStringList VergleicheMeldestand(const Meldestand& erwartet, const Meldestand& gelesen);

// The same comparison with neither side held whole: the records' entities are made when asked
// for (`soll(i)` of `anzahl`), the file's are given as a reader finds them. The records' are
// indexed at the start by what names them, `kopf(i)`: the entity without its starts and
// sections, enough for the key. Without `kopf` each is made whole for that, so what fails to be
// made fails before the file is read; a source with `kopf` raises such faults when it is made.
class Meldestandvergleich : public StandEmpfaenger {
public:
    template <class T>
    struct Quelle {
        qsizetype anzahl = 0;
        std::function<T(qsizetype)> soll;
        std::function<T(qsizetype)> kopf = {};
    };
    Meldestandvergleich(Quelle<StandKampfrichter> kampfrichter, Quelle<StandSchwimmer> schwimmer,
                        Quelle<StandStaffel> staffeln);
    ~Meldestandvergleich() override;
    void kampfrichter(StandKampfrichter&& k) override;
    void schwimmer(StandSchwimmer&& s) override;
    void staffel(StandStaffel&& s) override;
    // What differs, one line each, with the club's name and ID on both sides.
    QStringList unterschiede(const QString& sollVerein, const QString& sollId, const QString& istVerein,
                             const QString& istId) const;

private:
    struct Abgleiche;
    std::unique_ptr<Abgleiche> m_abgleiche;
};

// The records as format 5 can carry them: the one-digit team number, no team gender, the
// passport rule of the club IDs "9999" and "0000" (`rohId` is the ID as stored).
Meldestand FuerFormat5(Meldestand m, const QByteArray& rohId);
void FuerFormat5(StandSchwimmer& s, const QByteArray& rohId);
void FuerFormat5(StandStaffel& s);

// Reads the format 5 entry file at `pfad` and compares it with the club's records. A file the
// reader refuses or one that differs raises IoFehler: a program fault, said as one, naming
// the file and what differs.
void PruefeMeldedatei5(const QString& pfad);
// The same for the bytes `inhalt` that are to be sent as the file `pfad`.
void PruefeMeldedatei5(const QByteArray& inhalt, const QString& pfad);
// The same with the records read before (LeseMeldedaten) and the header buffer set from them,
// as a transfer shares them between the export and every read-back.
struct Meldedaten;
void PruefeMeldedatei5(const QByteArray& inhalt, const QString& pfad, const Meldedaten& daten);

// The message of a failed read-back: the file and its differences (at most `zeigen` lines).
QString RueckpruefungsFehler(const QString& pfad, const QStringList& unterschiede, int zeigen = 12);

} // namespace zr
