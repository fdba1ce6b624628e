// Where an installed program finds its own files, and the competition folder it works on.
// A program laid out in its program directory (the build tree's bundle, a Windows copy) has
// its help files beside it and works on the current directory, as it always did.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace zr {

struct Installation {
    QString programmdatei;    // full path of the running program
    QString hilfeverzeichnis; // where Trans-D.hlp, Trans-E.hlp, Trans-F.hlp lie
    QString demoverzeichnis;  // the demo competition's organiser files, for a new folder
};

// An installed program lies in <prefix>/bin with its files in <prefix>/share/zoriroda and
// no help file beside it; nothing for a program laid out in its program directory.
std::optional<Installation> erkenneInstallation(const QString& programmdatei);

// The competition folder: the first argument, else the one used last, else ~/Zoriroda.
QString waehleWettkampfordner(const QStringList& argumente, const QString& zuletzt, const QString& home);

// Creates the folder when it is new. A folder holding none of the organiser's four files gets
// those of the demo competition, so that a first start shows a competition the user can try
// (and replace by loading the organiser's). Returns whether they were put there; raises
// IoFehler naming the file or folder on failure.
bool richteWettkampfordnerEin(const QString& ordner, const QString& demoverzeichnis);

} // namespace zr
