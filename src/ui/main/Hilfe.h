// Our help viewer: shows one topic of the current language's help file.
#pragma once
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace zr {

// The help file every help button opens; set by the choice of a language.
void setzeHilfedatei(const QString& pfad);
// The help file set, or when none is set yet the one of the current language in the
// program directory ("Trans-D.hlp", "Trans-E.hlp", "Trans-F.hlp"; English before a choice).
QString hilfedatei();
// The help file name for a language.
QString hilfedateiName(char sprache);
// True when the HTML document holds the anchor (name= or id=).
bool hatAnker(const QString& html, const QString& anker);

// A window with the help document, opened at one topic.
class Hilfefenster : public QWidget {
    Q_OBJECT
public:
    explicit Hilfefenster(QWidget* parent = nullptr);
    // Opens the file at the topic; an unknown topic opens "Uebersicht". A missing or
    // unreadable file is reported through ZeigeHinweis and the window stays closed.
    bool oeffne(const QString& datei, const QString& thema);
    QString datei() const { return m_datei; }
    QString thema() const { return m_thema; }
    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
    QString m_datei;
    QString m_thema;
};

// Makes our viewer the one behind ZeigeHilfe.
void installiereHilfe();
// The viewer window, once ZeigeHilfe has opened it (tests).
Hilfefenster* hilfefenster();

} // namespace zr
