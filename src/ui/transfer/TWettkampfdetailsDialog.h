// The competition details the new entry formats need beyond the organiser's files: town, nation,
// course length, timing, direct debit and the sections' start times, each default shown as such.
#pragma once
#include "core/details/Wettkampfdetails.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zr {

class TWettkampfdetailsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TWettkampfdetailsDialog(QWidget* parent = nullptr);

    void SetzeSprache();
    // The screen factor, once, as every form of the program.
    void Scalieren();
    // Reads Details.ini (the defaults when there is none), the organiser's town and the sections.
    // False when a file cannot be read; the error has been shown.
    bool Lade();
    // Checks the fields and writes Details.ini; false (and said) when a field is refused or the
    // file cannot be written.
    bool Speichere();

private:
    void zeigeVorgaben();

    QLabel* m_labelOrt;
    QLineEdit* m_ort;
    QLabel* m_labelNation;
    QLineEdit* m_nation;
    QLabel* m_labelBahn;
    QComboBox* m_bahn;
    QLabel* m_labelZeit;
    QComboBox* m_zeit;
    QCheckBox* m_lastschrift;
    QLabel* m_labelAbschnitte;
    QTableWidget* m_abschnitte;
    QPushButton* m_ok;
    QPushButton* m_abbruch;

    Wettkampfdetails m_details;
    QString m_adressOrt; // the town of the entry address, the default
};

} // namespace zr
