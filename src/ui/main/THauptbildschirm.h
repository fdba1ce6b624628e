// The main screen: start-up, competition display, language flags and the picture buttons.
#pragma once
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QDialog;
class QFrame;
class QLabel;
class QTextEdit;

namespace zr {

class BildSchalter;
class TAboutBoxTrans;
class THinweisTrans;
class TTitelbildschirm;

// A dialog that lives for the whole run, with its scaling and language switch.
struct PermanenterDialog {
    QDialog* dialog = nullptr;
    std::function<void()> Scalieren;
    std::function<void()> SetzeSprache;
};

class THauptbildschirm : public QWidget {
    Q_OBJECT
public:
    explicit THauptbildschirm(QWidget* parent = nullptr);
    ~THauptbildschirm() override;

    // The forms the program entry created, held for the whole run.
    void setzeHinweisTrans(THinweisTrans* d) { m_hinweis = d; }
    void setzeAboutBox(TAboutBoxTrans* d) { m_about = d; }
    void setzeTitelbildschirm(TTitelbildschirm* t) { m_titel = t; }
    void setzeVereinDialog(PermanenterDialog d) { m_verein = std::move(d); }
    // The transfer dialog and the current lines of its remarks memo (Bemerk.Dat's first content).
    void setzeVuvedazeDialog(PermanenterDialog d, std::function<QStringList()> bemerkungen) {
        m_vuvedaze = std::move(d);
        m_bemerkungen = std::move(bemerkungen);
    }
    void setzeVersandadresse(PermanenterDialog d) { m_versand = std::move(d); }
    // The dialogs created for each use: a new one, already scaled (and with its language set);
    // the entry dialog in the mode asked for (true: individual, false: relay).
    void setzeMeldeDialogFabrik(std::function<std::unique_ptr<QDialog>(bool einzelmodus)> f) {
        m_meldeFabrik = std::move(f);
    }
    void setzeKampfrichterFabrik(std::function<std::unique_ptr<QDialog>()> f) { m_kariFabrik = std::move(f); }
    // Loading a new competition from a meet definition; true when one was written.
    void setzeImportAblauf(std::function<bool()> f) { m_importAblauf = std::move(f); }

    // What the start-up looks at, replaceable for tests: the current directory (empty: the
    // process's), the installed font families and what ends the program (default: quit the loop).
    void setzeAktuellesVerzeichnis(const QString& dir) { m_verzeichnis = dir; }
    // An installed program: its own file and the help files are checked and found where they
    // are installed, the data files in the competition folder (the current directory).
    void setzeInstallation(const QString& programmdatei, const QString& hilfeverzeichnis) {
        m_programmpfad = programmdatei;
        m_hilfeverzeichnis = hilfeverzeichnis;
    }
    void setzeSchriftfamilien(std::function<QStringList()> f) { m_schriften = std::move(f); }
    void setzeBeenden(std::function<void(int)> f) { m_beenden = std::move(f); }

    // The program's own file in the current directory.
    static QString programmdatei();
    // True when the families hold Arial or its metric-compatible substitute.
    static bool hatArial(const QStringList& familien);

    enum class Start { NichtGelaufen, Beendet, Lesefehler, Fertig };
    Start startzustand() const { return m_start; }

    // The start-up, once, on the first activation.
    void FormActivate();
    void BildScalieren();
    void ScaliereAlleFormulare();

    void DeutschClick();
    void EnglischClick();
    void FranzoesischClick();
    void Sprachenwahl();
    void SetzeSchalter();

    void ImageVereinMouseDown();
    void ImageVereinMouseUp();
    void ImageMeldungenMouseDown();
    void ImageMeldungenMouseUp();
    void ImageStaffelMouseDown();
    void ImageStaffelMouseUp();
    void ImageKariMouseDown();
    void ImageKariMouseUp();
    void ImageVuvedazeMouseDown();
    void ImageVuvedazeMouseUp();
    void ImageInfoMouseDown();
    void ImageInfoMouseUp();
    void ImageImportMouseDown();
    void ImageImportMouseUp();
    void ImageExitMouseDown();
    void ImageExitMouseUp();

    QTextEdit* anzeige() const { return m_anzeige; }
    QStringList anzeigeZeilen() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void flagge(BildSchalter* gewaehlt, char sprache);
    bool existiertImVerzeichnis(const QString& dir, const QString& name) const;
    void beenden(int code);
    void zeigeModal(QDialog* d);
    void meldungen(bool einzelmodus);

    QTextEdit* m_anzeige;
    BildSchalter* m_panelVerein;
    BildSchalter* m_panelMeldungen;
    BildSchalter* m_panelStaffel;
    BildSchalter* m_panelKari;
    BildSchalter* m_panelVuvedaze;
    BildSchalter* m_panelDeutsch;
    BildSchalter* m_panelEnglisch;
    BildSchalter* m_panelFranzoesisch;
    BildSchalter* m_panelInfo;
    BildSchalter* m_panelExit;
    BildSchalter* m_panelImport;
    QLabel* m_labelDeutsch;
    QLabel* m_labelEnglisch;
    QLabel* m_labelFranzoesisch;
    QList<QFrame*> m_logo;

    THinweisTrans* m_hinweis = nullptr;
    TAboutBoxTrans* m_about = nullptr;
    TTitelbildschirm* m_titel = nullptr;
    PermanenterDialog m_verein, m_vuvedaze, m_versand;
    std::function<QStringList()> m_bemerkungen;
    std::function<std::unique_ptr<QDialog>(bool)> m_meldeFabrik;
    std::function<std::unique_ptr<QDialog>()> m_kariFabrik;
    std::function<bool()> m_importAblauf;

    QString m_verzeichnis;
    QString m_programmpfad;     // empty: the program file in the program directory
    QString m_hilfeverzeichnis; // empty: the help files in the program directory
    std::function<QStringList()> m_schriften;
    std::function<void(int)> m_beenden;
    Start m_start = Start::NichtGelaufen;
    bool m_aktiviert = false;
};

} // namespace zr
