#include "ui/documents/DruckerGeraet.h"

#include <QCoreApplication>
#include <QFile>
#include <QPrinter>

namespace zr {

DruckerGeraet::DruckerGeraet(QPrinter& drucker, QString pdfMuster) : m_drucker(drucker), m_muster(std::move(pdfMuster)) {}

DruckerGeraet::~DruckerGeraet() { brecheDokumentAb(); }

void DruckerGeraet::verarbeiteNachrichten() { QCoreApplication::processEvents(); }

QPagedPaintDevice* DruckerGeraet::oeffneAuftrag(const QString& titel, QString& fehler) {
    if (!m_drucker.isValid()) {
        fehler = m_drucker.printerName();
        return nullptr;
    }
    m_drucker.setDocName(titel);
    // Every job is one copy: the number of copies is the transfer's own, a job per copy,
    // and a count left in the printer dialog would multiply it.
    m_drucker.setCopyCount(1);
    if (!m_muster.isEmpty() && m_drucker.outputFormat() == QPrinter::PdfFormat)
        m_drucker.setOutputFileName(m_muster.arg(m_auftraege + 1, 2, 10, QLatin1Char('0')));
    return &m_drucker;
}

void DruckerGeraet::schliesseAuftrag(bool abgebrochen) {
    if (abgebrochen) {
        if (m_drucker.outputFormat() == QPrinter::PdfFormat && !m_drucker.outputFileName().isEmpty())
            QFile::remove(m_drucker.outputFileName());
        return;
    }
    ++m_auftraege;
    if (m_drucker.outputFormat() == QPrinter::PdfFormat && !m_drucker.outputFileName().isEmpty())
        m_pdfDateien << m_drucker.outputFileName();
}

bool DruckerGeraet::brichGeraetAb() { return m_drucker.abort(); }

} // namespace zr
