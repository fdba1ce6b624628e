// The drawing surface on the printer the user chose: each job is one document for the spooler.
#pragma once
#include "ui/documents/PainterGeraet.h"

#include <QString>
#include <QStringList>

class QPrinter;

namespace zr {

// Prints on `drucker` at whatever resolution it has. When the printer writes PDF and
// `pdfMuster` is given ("/dir/job-%1.pdf"), job n goes to the pattern with n in two digits.
class DruckerGeraet final : public PainterGeraet {
public:
    explicit DruckerGeraet(QPrinter& drucker, QString pdfMuster = QString());
    ~DruckerGeraet() override;

    void verarbeiteNachrichten() override;
    int auftraege() const { return m_auftraege; }
    // The PDF files the finished jobs were written to, in order.
    const QStringList& pdfDateien() const { return m_pdfDateien; }

protected:
    QPagedPaintDevice* oeffneAuftrag(const QString& titel, QString& fehler) override;
    void schliesseAuftrag(bool abgebrochen) override;
    bool brichGeraetAb() override;

private:
    QPrinter& m_drucker;
    QString m_muster;
    int m_auftraege = 0;
    QStringList m_pdfDateien;
};

} // namespace zr
