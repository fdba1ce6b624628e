// The information box: program, version, maker and acknowledgements.
#pragma once
#include <QDialog>
#include <QLabel>

class QTabWidget;
class QPlainTextEdit;

namespace zr {

class ArtSchalter;

// A label that reacts to a click (the web and mail addresses).
class KlickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
Q_SIGNALS:
    void geklickt();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class TAboutBoxTrans : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBoxTrans(QWidget* parent = nullptr);

    void Scalieren();
    void SetzeSprache();
    void FormActivate();
    void SchalterHilfeClick();
    void Label17Click(); // the web address
    void Label35Click(); // the e-mail address

    // The addresses the two links open.
    static QUrl webAdresse();
    static QUrl mailAdresse();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QTabWidget* m_pageControl1;
    QWidget* m_tabSheet1;
    QWidget* m_tabSheet2;
    QLabel* m_productname;
    QLabel* m_version;
    QLabel* m_label9;
    QLabel* m_label4;
    QLabel* m_label10;
    QPlainTextEdit* m_memo2;
    ArtSchalter* m_schalterOK;
    ArtSchalter* m_schalterHilfe;
};

} // namespace zr
