// Scaling of the forms, designed for a 640 x 480 screen, to the actual screen.
#pragma once
#include <QRect>
#include <QSize>

class QGroupBox;
class QWidget;

namespace zr {

// The screen size the start-up derives the factor from; tests choose one of their own.
QSize Bildschirmgroesse();
void setzeBildschirmgroesse(QSize s); // an empty size restores the primary screen's

// The part of the screen a window may take (without task bars); the test's screen when one is set.
QRect verfuegbareFlaeche();
// Shrinks a top-level window, its frame and title bar reckoned in, to the available area and
// moves it wholly onto it.
void begrenzeAufBildschirm(QWidget* fenster);

// Moves the controls of a group box below its title and inside its frame, shortening them where
// the frame leaves less room than designed (the style's title takes more than the design allowed).
void passeInRahmen(QGroupBox* gruppe);

// Sets ScalierZaehler / ScalierNenner from the screen: the smaller of height / 480 and
// width / 640 decides; the width when both are equal.
void bestimmeSkalierung(QSize bildschirm);

// Trunc(factor x value) for the positive extents of forms and the main screen.
int kuerze(int wert);

// The font point (or pixel) size of `w` replaced by `groesse`.
void setzeSchriftgroesse(QWidget* w, int groesse);
int schriftgroesse(const QWidget* w);
// True when `w` sets its font size itself instead of inheriting it from its parent.
bool hatEigeneSchriftgroesse(const QWidget* w);

// Every control inside `container`, nested ones first: left, top, right and bottom edges each by
// MulDiv (halves away from zero); a control with a font size of its own gets MulDiv(size).
void skaliereSteuerelemente(QWidget* container);

// Removes the system menu and with it the close box from a top-level window's frame.
void entferneSystemmenue(QWidget* form);

// The whole `Scalieren` of a dialog: system menu removed (unless told otherwise), the controls
// scaled, the form's own position (where it was placed explicitly) and size and its font each
// Trunc(factor x value). Controls that inherit the form's font follow it.
void skaliereFormular(QWidget* form, bool systemmenueEntfernen = true);

} // namespace zr
