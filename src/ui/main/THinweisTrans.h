// The one modal message dialog of the program, installed behind ZeigeHinweis.
#pragma once
#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <functional>

class QFrame;
class QTextEdit;

namespace zr {

class SymbolBild;

// A push button of one of the standard kinds (custom, OK, Cancel, Help, Yes, No, Close, Abort,
// Retry, Ignore, All): the kind brings the picture, the modal result and the Escape answer.
class ArtSchalter : public QPushButton {
    Q_OBJECT
public:
    explicit ArtSchalter(QWidget* parent);
    void setArt(quint8 art);
    quint8 art() const { return m_art; }
    int modalErgebnis() const;       // 0: pressing it does not close the dialog
    bool antwortetEscape() const;    // Cancel and No

private:
    quint8 m_art = 0;
};

// The caption of a button kind in the current language; French differs for the left button.
QString knopfBeschriftung(quint8 art, bool linkerSchalter);

class THinweisTrans : public QDialog {
    Q_OBJECT
public:
    explicit THinweisTrans(QWidget* parent = nullptr);
    ~THinweisTrans() override;

    // Makes this dialog the one behind ZeigeHinweis.
    void installieren();

    // The scaling every dialog has (position, size, font), then the memo height from the screen height.
    void Scalieren();
    // Fills text, symbol, colour and buttons for one message.
    void Vorbereiten(const QString& text, quint8 anzahl, quint8 vorgabe, quint8 art1, quint8 art2, quint8 art3,
                     char typ);
    // ZeigeHinweis: prepares the dialog, shows it modally and returns the modal result.
    int Zeige(const QString& text, quint8 anzahl, quint8 vorgabe, quint8 art1, quint8 art2, quint8 art3, char typ);
    // The default button gets the focus.
    void FormShow();

    // What the dialog shows now.
    QString text() const { return m_text; } // the message as shown (cut to 255)
    QStringList zeilen() const { return m_zeilen; }
    bool hatScrollbalken() const;
    SymbolBild* sichtbaresSymbol() const; // nullptr when none is shown
    QColor gruppenfarbe() const;
    ArtSchalter* schalter(int i) const; // 1 = left, 2 = middle, 3 = right
    QList<ArtSchalter*> sichtbareSchalter() const;
    ArtSchalter* vorgabeSchalter() const; // nullptr when there is no default button

    // The one test seam: when set, Zeige hands the prepared dialog to the hook instead of
    // running it; the hook returns 1..3 to press that button, DrueckeEscape for the Escape key
    // or SchliesseFenster for the window manager's close. It is asked again while the dialog
    // stays open (a Help button), at most ten times.
    enum : int { DrueckeEscape = -1, SchliesseFenster = -2 };
    using Pruefhaken = std::function<int(THinweisTrans&)>;
    static void setzePruefhaken(Pruefhaken h);

    void done(int r) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void schalterGedrueckt(ArtSchalter* s);

    QFrame* m_panel1;
    SymbolBild* m_hand;
    SymbolBild* m_auskunft;
    SymbolBild* m_fragezeichen;
    SymbolBild* m_ausrufezeichen;
    QTextEdit* m_textfeld;
    QFrame* m_gruppe3;
    ArtSchalter* m_schalter[3];
    QString m_text;
    QStringList m_zeilen;
    bool m_laeuft = false;
    bool m_fertig = false;
    bool m_installiert = false;
};

} // namespace zr
