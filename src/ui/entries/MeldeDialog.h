// The entry dialog: swimmers and their individual entries, or relay teams and their
// relay entries (Einzelmodus false), with twenty event rows.
#pragma once
#include "core/entries/Eignung.h"
#include "core/entries/Meldungen.h"

#include <QDialog>
#include <QSet>
#include <array>
#include <functional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace zr {

class TMaskEdit;

class TMeldeDialog : public QDialog {
    Q_OBJECT
public:
    explicit TMeldeDialog(QWidget* parent = nullptr);
    ~TMeldeDialog() override;

    // Set by the caller before the dialog is shown.
    bool Einzelmodus = true;
    // Nummer of the entry shown; 0 for a new one; -1 when no name is selected.
    int AktuellerSatz = -1;

    QString TextJahrgang, TextFehlerhafteMeldung, TextLoeschen, TextGeaendert, TextGleicherName;

    // Scales the dialog to the screen once and sets its language.
    void Scalieren();
    void SetzeSprache();

    // A file error of the last action, reported once (the dialog stays open); tests read it.
    const QString& letzterFehler() const { return m_letzterFehler; }

    // The handlers, public so the main screen and tests can drive the dialog as the user does.
    void FormActivate();
    void ComboAktiverChange(int index);
    void ZeigeScrollBox();
    void JahrgangExit();
    void NamenzusatzExit();
    void SchalterOKClick();
    void SchalterLoeschenClick();
    void SchalterHilfeClick();
    // True when the dialog may close (the entry was saved, declined or had nothing to save).
    bool FormClose();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // One event row (k = 1..20) of the scroll box.
    struct Zeile {
        QLabel* label = nullptr;
        QComboBox* wahl = nullptr;
        TMaskEdit* zeit = nullptr;
        QPlainTextEdit* memo = nullptr;
        QFrame* bevel = nullptr;
        bool erlaubt = true; // within the entry limit
    };

    void baueFormular();
    void baueZeilen();
    void verbinde();
    QLabel* neuesLabel(QWidget* parent, const char* name, const QRect& r, Qt::Alignment a = Qt::AlignLeft);

    // Form helpers.
    void LeereBildschirm();
    void FuelleComboAktiver();
    void SetzeScrollBox();
    void zeigePersonenfelder();
    void zurNamensliste();
    bool datenVollstaendig() const;
    bool jahrgangGueltig() const;
    int aktuellesJahr() const;
    void setzeSichtbar(std::initializer_list<QWidget*> ws, bool sichtbar);
    EinzelFelder einzelFelder() const;
    // Warns (never refuses) when the time of row k is slower than the event's qualifying time.
    void warnePflichtzeit(int k, const QByteArray& anzeige);
    StaffelFelder staffelFelder() const;
    EignungsFelder eignungsFelder() const;
    WkIndizes slots() const;
    int speichern(); // SetzeDatenRecord... and DatensatzSpeichern... of the mode
    bool eingabeAbgelehnt() const;
    // Runs an action that reads or writes files; an IoFehler is shown once and stops it.
    bool sicher(const std::function<void()>& f);

    // Event rows.
    void ErlaubeMeldezahl(int limit);
    void ZeigeZeile(int k);
    void ComboWkChange(int k);
    void MaskEditEnter(int k);
    void MaskEditExit(int k);
    void MaskEditKeyDown(int k);
    void SetzeMeldeangaben(int k);
    void setzeWahl(int k, const QByteArray& text);
    QByteArray wahlText(int k) const;
    QByteArray zeitText(int k) const;
    QByteArray slotZeit(int k) const;
    void aktualisiereDoppelt();
    void passeScrollhoeheAn();
    QString memoText(int k);

public:
    // The controls, named as designed.
    QGroupBox* GruppeAktiver = nullptr;
    QLabel* LabelNamenwahl = nullptr;
    QComboBox* ComboAktiver = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel *Familientext = nullptr, *VornameText = nullptr, *NamenzusatzText = nullptr, *JahrgangText = nullptr,
           *GeschlechtText = nullptr, *WkPassText = nullptr, *StaffelNummerText = nullptr,
           *AltersklasseText = nullptr, *LabelWk = nullptr, *LabelMeldezeit = nullptr;
    QLineEdit *Familienname = nullptr, *Vorname = nullptr, *Namenzusatz = nullptr, *WkPass = nullptr;
    TMaskEdit* Jahrgang = nullptr;
    QComboBox* Geschlecht = nullptr;
    QSpinBox* StaffelNummer = nullptr;
    QComboBox* Altersklasse = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QWidget* ScrollInhalt = nullptr;
    QFrame* Bevel00 = nullptr;
    QFrame* Hinweis = nullptr;
    QPlainTextEdit* Hinweis1 = nullptr;
    QPushButton *SchalterOK = nullptr, *SchalterLoeschen = nullptr, *SchalterHilfe = nullptr,
                *SchalterEnde = nullptr;

private:
    std::array<Zeile, AnzahlMeldungen> m_zeilen;
    QString m_letzterFehler;
    QSet<QString> m_gewarnt; // rows and times already warned of
    bool m_aktiviert = false;
    bool m_skaliert = false;
    QObject* m_feldMitFokus = nullptr; // the name field or event choice that took the focus last
    bool m_imAufbau = false; // programmatic changes of the controls run no handlers
};

} // namespace zr
