// The data one transfer run shares between its writers, the printouts and the mail step.
#pragma once
#include "core/details/Wettkampfdetails.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace zr {

struct TLaufDaten {
    QByteArray Dateiname;   // Windows-1252, at most 150 characters
    QByteArray Namensteil;  // Dateiname after its first "-Me-"
    qint32 AnzahlKampfrichter = 0;
    qint32 AnzahlSchwimmerStaffeln = 0;
    qint32 AnzahlEinzelstarts = 0;
    qint32 AnzahlStaffelstarts = 0;
    double MeldegeldGesamt = 0;
    double MeldegeldEinzel = 0;
    double MeldegeldStaffel = 0;
    qint32 ListenSeiten = 0;
    QList<QByteArray> Bemerkungen{QByteArray()}; // up to 10 lines of up to 90 characters
    QString BemerkungenGekuerzt;                 // what reading Bemerk.Dat left out of them
    QList<QByteArray> Versicherungen;            // the five declaration captions, current language
    int Kopien = 1;
    // The entry files this run writes; empty: the competition's stored choice (Format 5 alone
    // when it has none).
    QList<Exportformat> Formate;
    // The names of the entry files in the archive, in order, for the entry form; empty: the
    // Format 5 file Dateiname + ".DSV".
    QList<QByteArray> Meldedateien;

    // A missing remark line reads as empty.
    QByteArray bemerkung(int i) const { return i >= 0 && i < Bemerkungen.size() ? Bemerkungen.at(i) : QByteArray(); }
};

} // namespace zr
