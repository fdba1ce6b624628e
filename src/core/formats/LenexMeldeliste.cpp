#include "core/formats/LenexMeldeliste.h"

#include <QXmlStreamWriter>

namespace zr {
namespace {

QString zahl(qint64 n) { return QString::number(n); }

void attribut(QXmlStreamWriter& x, const char* name, const QString& wert) {
    if (!wert.isEmpty())
        x.writeAttribute(QLatin1String(name), wert);
}

QString lenexGeschlecht(QChar g, bool staffel) {
    if (g == QLatin1Char('W'))
        return QStringLiteral("F");
    if (g == QLatin1Char('X'))
        return staffel ? QStringLiteral("X") : QStringLiteral("A");
    return QStringLiteral("M");
}

QString stroke(QChar technik) {
    switch (technik.unicode()) {
    case 'F': return QStringLiteral("FREE");
    case 'R': return QStringLiteral("BACK");
    case 'B': return QStringLiteral("BREAST");
    case 'S': return QStringLiteral("FLY");
    case 'L': return QStringLiteral("MEDLEY");
    default: return QStringLiteral("UNKNOWN");
    }
}

QString technique(const QString& ausuebung) {
    if (ausuebung == u"BE") return QStringLiteral("KICK");
    if (ausuebung == u"AR") return QStringLiteral("PULL");
    if (ausuebung == u"ST") return QStringLiteral("START");
    if (ausuebung == u"WE") return QStringLiteral("TURN");
    if (ausuebung == u"GB") return QStringLiteral("GLIDE");
    return {};
}

QString timing(const QString& zeitmessung) {
    if (zeitmessung == u"AUTOMATISCH") return QStringLiteral("AUTOMATIC");
    if (zeitmessung == u"HALBAUTOMATISCH") return QStringLiteral("SEMIAUTOMATIC");
    return {}; // hand timing: Lenex counts the watches, which nobody told us
}

// "Surname, Given" or, without a comma, the last word as the surname.
std::pair<QString, QString> teileName(const QString& name) {
    const qsizetype komma = name.indexOf(QLatin1Char(','));
    if (komma >= 0)
        return {name.left(komma).trimmed(), name.mid(komma + 1).trimmed()};
    const qsizetype blank = name.lastIndexOf(QLatin1Char(' '));
    if (blank < 0)
        return {name, QString()};
    return {name.mid(blank + 1).trimmed(), name.left(blank).trimmed()};
}

void entries(QXmlStreamWriter& x, const Exportmodell& m, const QList<ExStart>& starts) {
    if (starts.isEmpty())
        return;
    x.writeStartElement(QStringLiteral("ENTRIES"));
    for (const ExStart& s : starts) {
        x.writeEmptyElement(QStringLiteral("ENTRY"));
        const ExWettkampf* w = m.wettkampf(s.wkIndex);
        x.writeAttribute(QStringLiteral("eventid"), zahl(w ? w->lenexId : s.wkIndex));
        x.writeAttribute(QStringLiteral("entrytime"), LenexZeit(s.zeit));
    }
    x.writeEndElement();
}

} // namespace

QString LenexZeit(qint64 h) {
    if (h <= 0)
        return QStringLiteral("NT");
    const auto zwei = [](qint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    return QStringLiteral("%1:%2:%3.%4").arg(zwei(h / 360000), zwei(h / 6000 % 60), zwei(h / 100 % 60), zwei(h % 100));
}

QString LenexBahn(const QString& b) {
    if (b == u"25") return QStringLiteral("SCM");
    if (b == u"50") return QStringLiteral("LCM");
    if (b == u"16" || b == u"20" || b == u"33") return QStringLiteral("SCM") + b;
    if (b == u"FW") return QStringLiteral("OPEN");
    return {};
}

QByteArray SchreibeLenexMeldeliste(const Exportmodell& m) {
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.setAutoFormatting(true);
    x.setAutoFormattingIndent(2);
    x.writeStartDocument(QStringLiteral("1.0"));
    x.writeStartElement(QStringLiteral("LENEX"));
    x.writeAttribute(QStringLiteral("version"), QStringLiteral("3.0"));

    x.writeStartElement(QStringLiteral("CONSTRUCTOR"));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("Zoriroda"));
    x.writeAttribute(QStringLiteral("registration"), m.verein.name);
    x.writeAttribute(QStringLiteral("version"), QStringLiteral(ZR_VERSION_TEXT));
    x.writeEmptyElement(QStringLiteral("CONTACT"));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral(ZR_MAKER_NAME));
    x.writeAttribute(QStringLiteral("email"), QStringLiteral(ZR_MAKER_MAIL));
    x.writeEndElement();

    x.writeStartElement(QStringLiteral("MEETS"));
    x.writeStartElement(QStringLiteral("MEET"));
    x.writeAttribute(QStringLiteral("name"), m.titel);
    x.writeAttribute(QStringLiteral("city"), m.ort);
    x.writeAttribute(QStringLiteral("nation"), m.nation);
    attribut(x, "course", LenexBahn(m.bahnlaenge));
    attribut(x, "timing", timing(m.zeitmessung));
    if (m.grundbetragCent > 0) {
        x.writeStartElement(QStringLiteral("FEES"));
        x.writeEmptyElement(QStringLiteral("FEE"));
        x.writeAttribute(QStringLiteral("type"), QStringLiteral("CLUB"));
        x.writeAttribute(QStringLiteral("currency"), QStringLiteral("EUR"));
        x.writeAttribute(QStringLiteral("value"), zahl(m.grundbetragCent));
        x.writeEndElement();
    }

    // Every session holds at least one event: the sections come from the events written.
    x.writeStartElement(QStringLiteral("SESSIONS"));
    for (const ExAbschnitt& a : m.abschnitte) {
        x.writeStartElement(QStringLiteral("SESSION"));
        x.writeAttribute(QStringLiteral("number"), zahl(a.nr));
        x.writeAttribute(QStringLiteral("date"), a.datum.toString(QStringLiteral("yyyy-MM-dd")));
        if (a.anfangszeit.isValid() && a.anfangszeit != QTime(0, 0))
            x.writeAttribute(QStringLiteral("daytime"), a.anfangszeit.toString(QStringLiteral("HH:mm")));
        x.writeStartElement(QStringLiteral("EVENTS"));
        for (const ExWettkampf& w : m.wettkaempfe) {
            if (w.abschnitt != a.nr)
                continue;
            x.writeStartElement(QStringLiteral("EVENT"));
            x.writeAttribute(QStringLiteral("eventid"), zahl(w.lenexId));
            x.writeAttribute(QStringLiteral("number"), zahl(w.nr));
            x.writeAttribute(QStringLiteral("gender"), lenexGeschlecht(w.geschlecht, w.staffel));
            x.writeAttribute(QStringLiteral("round"), w.runde.isEmpty() ? QStringLiteral("TIM") : w.runde);
            x.writeEmptyElement(QStringLiteral("SWIMSTYLE"));
            x.writeAttribute(QStringLiteral("distance"), zahl(w.strecke));
            x.writeAttribute(QStringLiteral("relaycount"), zahl(w.starter));
            x.writeAttribute(QStringLiteral("stroke"), stroke(w.technik));
            attribut(x, "technique", technique(w.ausuebung));
            if (stroke(w.technik) == u"UNKNOWN")
                x.writeAttribute(QStringLiteral("name"), w.titel);
            if (w.gebuehrCent > 0) {
                x.writeEmptyElement(QStringLiteral("FEE"));
                x.writeAttribute(QStringLiteral("currency"), QStringLiteral("EUR"));
                x.writeAttribute(QStringLiteral("value"), zahl(w.gebuehrCent));
            }
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeEndElement();
    }
    x.writeEndElement();

    const ExVerein& v = m.verein;
    x.writeStartElement(QStringLiteral("CLUBS"));
    x.writeStartElement(QStringLiteral("CLUB"));
    x.writeAttribute(QStringLiteral("name"), v.name);
    attribut(x, "code", v.code);
    attribut(x, "nation", v.nation);
    if (v.lsv > 0)
        x.writeAttribute(QStringLiteral("region"), zahl(v.lsv));
    if (v.auswahl)
        x.writeAttribute(QStringLiteral("type"), QStringLiteral("REGIONALTEAM"));
    x.writeEmptyElement(QStringLiteral("CONTACT"));
    attribut(x, "name", v.partner);
    attribut(x, "street", v.strasse);
    attribut(x, "zip", v.plz);
    attribut(x, "city", v.ort);
    attribut(x, "country", v.land2);
    attribut(x, "phone", v.telefon);
    attribut(x, "fax", v.fax);
    attribut(x, "email", v.email);

    if (!m.personen.isEmpty()) {
        x.writeStartElement(QStringLiteral("ATHLETES"));
        for (const ExPerson& p : m.personen) {
            x.writeStartElement(QStringLiteral("ATHLETE"));
            x.writeAttribute(QStringLiteral("athleteid"), zahl(p.id));
            x.writeAttribute(QStringLiteral("lastname"), p.familienname);
            x.writeAttribute(QStringLiteral("firstname"), p.vorname);
            attribut(x, "nameprefix", p.zusatz);
            x.writeAttribute(QStringLiteral("gender"), p.geschlecht == QLatin1Char('W') ? QStringLiteral("F")
                                                                                       : QStringLiteral("M"));
            x.writeAttribute(QStringLiteral("birthdate"), QStringLiteral("%1-01-01").arg(p.jahrgang, 4, 10, QLatin1Char('0')));
            attribut(x, "license", p.pass);
            if (v.deutsch && p.dsvId > 0)
                x.writeAttribute(QStringLiteral("license_dsv"), zahl(p.dsvId));
            entries(x, m, p.starts);
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    if (!m.staffeln.isEmpty()) {
        x.writeStartElement(QStringLiteral("RELAYS"));
        for (const ExStaffel& s : m.staffeln) {
            x.writeStartElement(QStringLiteral("RELAY"));
            x.writeAttribute(QStringLiteral("number"), zahl(s.nummer));
            x.writeAttribute(QStringLiteral("gender"), lenexGeschlecht(s.geschlecht, true));
            attribut(x, "name", s.klasse);
            x.writeAttribute(QStringLiteral("agemin"), zahl(s.agemin));
            x.writeAttribute(QStringLiteral("agemax"), zahl(s.agemax));
            x.writeAttribute(QStringLiteral("agetotalmin"), zahl(s.agetotalmin));
            x.writeAttribute(QStringLiteral("agetotalmax"), zahl(s.agetotalmax));
            entries(x, m, s.starts);
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    if (!m.kampfrichter.isEmpty()) {
        x.writeStartElement(QStringLiteral("OFFICIALS"));
        for (const ExKampfrichter& k : m.kampfrichter) {
            const auto [nachname, vorname] = teileName(k.name);
            x.writeEmptyElement(QStringLiteral("OFFICIAL"));
            x.writeAttribute(QStringLiteral("officialid"), zahl(k.nr));
            x.writeAttribute(QStringLiteral("lastname"), nachname);
            x.writeAttribute(QStringLiteral("firstname"), vorname);
            attribut(x, "grade", k.gruppe);
        }
        x.writeEndElement();
    }
    x.writeEndElement(); // CLUB
    x.writeEndElement(); // CLUBS
    x.writeEndElement(); // MEET
    x.writeEndElement(); // MEETS
    x.writeEndElement(); // LENEX
    x.writeEndDocument();
    return out;
}

} // namespace zr
