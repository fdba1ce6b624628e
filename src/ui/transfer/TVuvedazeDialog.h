// The transfer dialog: what is sent, remarks, printer and copies, the three declarations, OK.
#pragma once
#include "core/transfer/LaufDaten.h"

#include <QDateTime>
#include <QDialog>
#include <QPrinter>
#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QUrl;

namespace zr {

class Aenderungsanzeige;
class Meldefristanzeige;
class BlinkLabel;
class TVersandadresse;
class Zeichengeraet;

class TVuvedazeDialog : public QDialog {
    Q_OBJECT
public:
    explicit TVuvedazeDialog(QWidget* parent = nullptr);
    ~TVuvedazeDialog() override;

    void SetzeSprache();
    void Scalieren();
    void FormActivate();
    void CheckVersicherung1Click();
    void MemoBemerkungenChange();
    void ZeigeDrucker();
    void SchalterSetupClick();
    void SchalterHilfeClick();
    void SchalterOKClick();
    // The format boxes: the choice is stored in Details.ini; one box always stays ticked.
    void FormatClick();
    // Opens the competition details dialog.
    void SchalterDetailsClick();

    // The e-mail dialog the transfer hands over to (a permanent form of the program).
    void setzeVersanddialog(TVersandadresse* d) { m_versand = d; }
    TVersandadresse* versanddialog() const { return m_versand; }
    // The remarks memo's lines, one per line of the memo.
    QStringList Bemerkungszeilen() const;
    QPrinter& drucker() { return m_drucker; }
    // Where the print jobs go; the printer the user chose unless a test gives its own surface.
    using Geraetefabrik = std::function<std::unique_ptr<Zeichengeraet>(QPrinter&)>;
    void setzeGeraetefabrik(Geraetefabrik f) { m_fabrik = std::move(f); }
    // The printer setup dialog; replaceable so tests need no window manager.
    using Druckerdialog = std::function<void(QPrinter&)>;
    void setzeDruckerdialog(Druckerdialog f) { m_druckerdialog = std::move(f); }

    // What opens a finished PDF printout (the desktop's viewer); replaceable for tests.
    using Anzeiger = std::function<bool(const QUrl&)>;
    void setzeAnzeiger(Anzeiger f) { m_anzeiger = std::move(f); }
    // The PDF files the last transfer printed to (none on a real printer).
    const QStringList& pdfDateien() const { return m_pdfDateien; }

    // The wall clock the entry deadline is compared with; replaceable for tests.
    void setzeJetzt(std::function<QDateTime()> f) { m_jetzt = std::move(f); }

    // Asked before the transfer writes anything when the chosen formats lose a detail or leave
    // an entry out; true goes on. Replaceable for tests (the default shows the whole list).
    using Hinweisfrage = std::function<bool(const QStringList& hinweise)>;
    void setzeHinweisfrage(Hinweisfrage f) { m_hinweisfrage = std::move(f); }
    // Shows the notes of a finished transfer (the default: the same list with an OK button, as a
    // message would cut them at 255 characters). Replaceable for tests.
    using Hinweisanzeige = std::function<void(const QStringList& hinweise)>;
    void setzeHinweisanzeige(Hinweisanzeige f) { m_hinweisanzeige = std::move(f); }
    // Replaces the competition details dialog's exec (tests).
    using Detailsoeffner = std::function<void(QWidget* eltern)>;
    void setzeDetailsoeffner(Detailsoeffner f) { m_detailsoeffner = std::move(f); }

    const TLaufDaten& lauf() const { return m_lauf; }
    QString letztesArchiv() const { return m_archiv; }
    bool keinDrucker() const { return m_keinDrucker; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void druckeKopien();
    // The names of the files the chosen formats give, below the counts of the summary.
    void zeigeMeldedateien();
    bool frageHinweise(const QStringList& hinweise);
    void zeigeHinweise(const QStringList& hinweise);
    // The notes as a list below `kopf`; with `frage` the user goes on or stops (true goes on).
    bool hinweisliste(const QString& kopf, const QStringList& hinweise, bool frage);
    // Says where the PDF printouts went and offers to open them.
    void zeigePdfDateien();

    QGroupBox* m_gruppeAngaben;
    QPlainTextEdit* m_memoAngaben;
    QGroupBox* m_gruppeDrucker;
    QLabel* m_label7;
    QLabel* m_druckername;
    QLabel* m_label6;
    QSpinBox* m_kopien;
    QFrame* m_schalterSetup;
    QLabel* m_imageSetup;
    QGroupBox* m_gruppeBemerkungen;
    QPlainTextEdit* m_memoBemerkungen;
    BlinkLabel* m_versicherung[5];
    QCheckBox* m_check[3];
    QGroupBox* m_gruppeOK;
    QPushButton* m_ok;
    QPushButton* m_abbruch;
    QPushButton* m_hilfe;
    QGroupBox* m_gruppeFormate;
    QCheckBox* m_format[4]; // DSV 5, DSV 7, DSV 8, Lenex
    QPushButton* m_details;
    Hinweisfrage m_hinweisfrage;
    Hinweisanzeige m_hinweisanzeige;
    Detailsoeffner m_detailsoeffner;
    Aenderungsanzeige* m_aenderungen; // since the last submission, below the buttons
    Meldefristanzeige* m_frist;       // entry deadline and missed qualifying times, below that

    QPrinter m_drucker;
    bool m_keinDrucker = false;
    TLaufDaten m_lauf;
    QString m_archiv;
    TVersandadresse* m_versand = nullptr;
    Geraetefabrik m_fabrik;
    Druckerdialog m_druckerdialog;
    Anzeiger m_anzeiger;
    QStringList m_pdfDateien;
    bool m_aendert = false;
    QString m_bemerkungen; // the remarks as last accepted
    bool m_bereit = false; // the last activation read everything it needs
    std::function<QDateTime()> m_jetzt;
    bool m_nachFristBestaetigt = false; // a transfer after the deadline was agreed to in this opening
};

} // namespace zr
