// The one way the program asks or tells the user something, and opens help.
#pragma once
#include <QString>
#include <functional>

namespace zr {

// Button kinds of the message dialog and the modal results they return.
enum Knopf : quint8 { KnopfCustom = 0, KnopfOK = 1, KnopfCancel = 2, KnopfHelp = 3, KnopfYes = 4,
                      KnopfNo = 5, KnopfClose = 6, KnopfAbort = 7, KnopfRetry = 8, KnopfIgnore = 9,
                      KnopfAll = 10 };
enum Ergebnis : int { ErgebnisOK = 1, ErgebnisCancel = 2, ErgebnisAbort = 3, ErgebnisRetry = 4,
                      ErgebnisIgnore = 5, ErgebnisYes = 6, ErgebnisNo = 7, ErgebnisAll = 8 };

using HinweisHandler = std::function<int(const QString& text, quint8 anzahl, quint8 vorgabe, quint8 art1,
                                         quint8 art2, quint8 art3, char typ)>;
using HilfeHandler = std::function<void(const QString& topic)>;

// The user interface installs the message dialog here; tests install their answers.
void setzeHinweisHandler(HinweisHandler h);
void setzeHilfeHandler(HilfeHandler h);

// Shows the message (cut to 255 characters) and returns the modal result of the
// button pressed. Without a handler the default button's result is returned.
int ZeigeHinweis(const QString& text, quint8 anzahl, quint8 vorgabe, quint8 art1, quint8 art2, quint8 art3,
                 char typ);
// Opens a topic of the current language's help file.
void ZeigeHilfe(const QString& topic);

// The modal result of a button kind, 0 for kinds that do not close the dialog.
int ergebnisVon(quint8 art);

} // namespace zr
