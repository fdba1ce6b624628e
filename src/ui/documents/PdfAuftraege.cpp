#include "ui/documents/PdfAuftraege.h"
#include "core/main/Fehler.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>

namespace zr {

PdfAuftraege::PdfAuftraege(const QString& verzeichnis, int dpi) : m_verzeichnis(verzeichnis), m_dpi(dpi) {}

PdfAuftraege::~PdfAuftraege() {
    // An unfinished job must not be left as if it were a complete file.
    if (m_writer)
        brecheDokumentAb();
}

QString PdfAuftraege::datei(int nr) const {
    return verbinde(m_verzeichnis, QStringLiteral("job-%1.pdf").arg(nr, 2, 10, QLatin1Char('0')));
}

QStringList PdfAuftraege::dateien() const {
    QStringList r;
    for (int i = 1; i <= m_titel.size(); ++i)
        r.append(datei(i));
    return r;
}

QPagedPaintDevice* PdfAuftraege::oeffneAuftrag(const QString& titel, QString& fehler) {
    if (!QDir().mkpath(m_verzeichnis)) {
        fehler = tr3("Das Verzeichnis \"%1\" kann nicht angelegt werden.", "The directory \"%1\" cannot be created.",
                     "Le répertoire \"%1\" ne peut pas être créé.", "The directory \"%1\" cannot be created.")
                     .arg(QDir::toNativeSeparators(m_verzeichnis));
        return nullptr;
    }
    m_laufend = titel;
    const QString pfad = datei(int(m_titel.size()) + 1);
    try {
        m_datei = std::make_unique<io::NeueDatei>(pfad);
    } catch (const IoFehler& e) {
        fehler = e.text();
        return nullptr;
    }
    m_puffer.setData(QByteArray());
    m_puffer.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_puffer);
    m_writer->setResolution(m_dpi);
    m_writer->setTitle(titel);
    m_writer->setCreator(QStringLiteral("Zoriroda"));
    m_writer->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    return m_writer.get();
}

void PdfAuftraege::schliesseAuftrag(bool abgebrochen) {
    const QString pfad = datei(int(m_titel.size()) + 1);
    m_writer.reset(); // the painter has ended: the document is complete in the buffer
    m_puffer.close();
    std::unique_ptr<io::NeueDatei> datei = std::move(m_datei);
    const QByteArray pdf = m_puffer.data();
    m_puffer.setData(QByteArray());
    if (abgebrochen || !datei)
        return; // the temporary goes with it; an earlier file of that name stays
    datei->schreibe(pdf);
    datei->commit();
    m_titel.append(m_laufend);
    // The list of titles is rewritten whole after each job, so it always matches the files.
    schreibeAtomar(verbinde(m_verzeichnis, QStringLiteral("jobs.txt")), m_titel.join(QLatin1Char('\n')).toUtf8() + '\n');
}

} // namespace zr
