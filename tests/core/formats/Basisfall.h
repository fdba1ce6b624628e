// A small competition as a case description: two sections, individual and relay events, a
// German club with an official, two swimmers and a relay team. Each test changes what it needs.
#pragma once
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zr::test {

// Parses the text anew on each call, so a test may change its copy without affecting others. In
// "starts" each pair holds an event and a time in stored form; with "mitStunden" false that is the
// display form as well. Swimmer 0 has events 2 and 4, swimmer 1 event 1, and the relay event 3.
// "von#Hans" carries a name prefix before the #.
inline QJsonObject basisfall() {
    static const char* const json = R"({
  "veranstaltung": {"titel1": "Herbstmeeting", "titel2": "Hallenbad Süd, Düsseldorf-Benrath", "mitStunden": false},
  "grundbetrag": 12.5,
  "wettkaempfe": [
    {"nr": "1", "abschnitt": 1, "datum": "04.10.2025", "titel": "100 m Freistil", "geschlecht": "M", "gebuehr": 4.5},
    {"nr": "2", "abschnitt": 1, "datum": "04.10.2025", "titel": "50 m Rücken", "geschlecht": "W", "gebuehr": 4.5},
    {"nr": "3", "abschnitt": 2, "datum": "05.10.2025", "titel": "4x100 m Lagen", "geschlecht": "x",
     "altersklassen": ["offen", "2008-2010", "Masters 160+"], "gebuehr": 8},
    {"nr": "4", "abschnitt": 2, "datum": "05.10.2025", "titel": "25 m Freistil Beine", "geschlecht": "X", "gebuehr": 3}
  ],
  "meldeadresse": {"name": "Ausrichter", "verband": "#16", "id": "0815", "partner": "Meldestelle", "strasse": "Weg 1",
                   "plz": "40597", "ort": "Düsseldorf", "land": "Germany", "telefon": "0211 1", "fax": "???",
                   "email": "meldung@example.org"},
  "verein": {"name": "SV Blau-Weiß Köln e.V.", "verband": "#16", "id": "1234", "partner": "Erika Mustermann",
             "strasse": "Badstraße 12", "plz": "50667", "ort": "Köln", "land": "Germany", "telefon": "0221 2",
             "fax": "???", "email": "verein@example.org"},
  "kampfrichter": [{"name": "Schmidt, Peter", "gruppe": 1, "abschnitte": [1, 2]}],
  "schwimmer": [
    {"name": "Muster", "vorname": "Anna", "pass": "123456", "jahrgang": "2009", "geschlecht": "W",
     "starts": [[2, " 1:05,30"], [4, " 0:00,00"]]},
    {"name": "Berg", "vorname": "von#Hans", "pass": "", "jahrgang": "2008", "geschlecht": "M",
     "starts": [[1, " 0:59,99"]]}
  ],
  "staffeln": [{"nr": 12, "klasse": "offen", "geschlecht": "X", "starts": [[3, " 4:20,00"]]}],
  "bemerkungen": ""
})";
    // Malformed JSON would raise no error here but yield an empty object.
    return QJsonDocument::fromJson(json).object();
}

// Sets `feld` of element `i` of the list `liste` of `fall`.
inline void setze(QJsonObject& fall, const char* liste, int i, const char* feld, const QJsonValue& wert) {
    // Qt's JSON getters return copies, so the changed element goes back into the list and the list
    // into the case; without both steps `fall` would stay as it was. i must be a valid position. A
    // field that is absent is added.
    QJsonArray a = fall.value(QLatin1String(liste)).toArray();
    QJsonObject o = a.at(i).toObject();
    o.insert(QLatin1String(feld), wert);
    a.replace(i, o);
    fall.insert(QLatin1String(liste), a);
}

inline void setze(QJsonObject& fall, const char* objekt, const char* feld, const QJsonValue& wert) {
    // An object that is missing starts out empty and is created by the last insert.
    QJsonObject o = fall.value(QLatin1String(objekt)).toObject();
    o.insert(QLatin1String(feld), wert);
    fall.insert(QLatin1String(objekt), o);
}

} // namespace zr::test
