// The journal of a change of files (the import's replacement of the organiser files): written
// and synced before the first rename, removed after the last, so that a change cut off by a
// crash or a power loss can be finished or undone the next time the directory is bound.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zr {

// The journal's name in the directory it belongs to.
inline constexpr char kWechselprotokoll[] = "Zoriroda.zr-wechsel";

struct Wechselprotokoll {
    // Every path relative to the journal's directory, with '/' as separator.
    struct Weg {
        QString von, nach;
    };
    struct Neu {
        QString pfad;          // takes the place of pfad.zr-neu
        bool sicherung = false; // an old file at pfad goes to pfad.zr-alt first
        QByteArray pruefsumme;  // SHA-256 of the new bytes, hex
    };
    QStringList verzeichnisse; // created by the change
    std::vector<Weg> wege;
    std::vector<Neu> neu;

    QByteArray kodiere() const;
    // Nothing for bytes that are not a whole journal (cut off, altered, or naming a path
    // outside its directory).
    static std::optional<Wechselprotokoll> lies(const QByteArray& bytes);
    static QByteArray pruefsumme(const QByteArray& bytes);
};

// Held by a change while it runs, so that another program binding the directory leaves the
// journal alone; false from gehalten() when someone else holds it.
class Wechselsperre {
public:
    explicit Wechselsperre(const QString& pfad);
    ~Wechselsperre();
    Wechselsperre(const Wechselsperre&) = delete;
    Wechselsperre& operator=(const Wechselsperre&) = delete;
    bool gehalten() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Finishes a change cut off in `dir` when all its new files are there in full, else puts the
// old files back; then the journal is gone. Returns what happened, for the user, naming the
// directory and the files; empty when no change was cut off there. When the files cannot be
// put right the journal stays (the next binding tries again) and the text says what is left.
// `ausgang`, when given, receives which way it went.
enum class Wechselausgang {
    Keiner,          // no journal
    Vollendet,       // the new files are in place
    Zurueckgenommen, // the old files are back
    Beschaedigt,     // a journal that cannot be trusted: nothing touched
    Laeuft,          // another program's change holds it: nothing touched, nothing said
    Fehlgeschlagen,  // putting it right failed half-way; the journal stays
};
QString vollendeWechsel(const QString& dir, Wechselausgang* ausgang = nullptr);

} // namespace zr
