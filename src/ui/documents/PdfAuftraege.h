// Print jobs as PDF files: OUTDIR/job-01.pdf, job-02.pdf, ... and OUTDIR/jobs.txt, one title a line.
#pragma once
#include "core/main/FileIo.h"
#include "ui/documents/PainterGeraet.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QStringList>
#include <memory>

namespace zr {

// Needs a QGuiApplication (any platform, offscreen will do). A4 portrait without
// margins, so page units count from the sheet's top left corner.
class PdfAuftraege final : public PainterGeraet {
public:
    explicit PdfAuftraege(const QString& verzeichnis, int dpi = 600);
    ~PdfAuftraege() override;

    const QStringList& titel() const { return m_titel; }
    QStringList dateien() const;

protected:
    QPagedPaintDevice* oeffneAuftrag(const QString& titel, QString& fehler) override;
    void schliesseAuftrag(bool abgebrochen) override;

private:
    QString datei(int nr) const;

    QString m_verzeichnis;
    int m_dpi;
    // The job is drawn into memory and written whole at its end, so that a failed write is
    // said and leaves no half file.
    std::unique_ptr<io::NeueDatei> m_datei;
    QBuffer m_puffer;
    std::unique_ptr<QPdfWriter> m_writer;
    QStringList m_titel;
    QString m_laufend;
};

} // namespace zr
