// The title screen shown while the program starts.
#pragma once
#include <QWidget>

class QLabel;
class QTextEdit;

namespace zr {

class Bild;

class TTitelbildschirm : public QWidget {
    Q_OBJECT
public:
    explicit TTitelbildschirm(QWidget* parent = nullptr);

    // Sets the version and the maker's line (done once, at creation).
    void FormCreate();
    // The first line of the title text.
    void setzeTitelzeile(const QString& zeile);
    QStringList titelzeilen() const;
    QString versionszeile() const;

    // Tick count just before the title screen was shown.
    qint64 Startzeit = 0;

private:
    QTextEdit* m_memo1;
    QLabel* m_label1;
    QLabel* m_label2;
};

} // namespace zr
