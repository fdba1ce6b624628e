// Bemerk.Dat: read as lines, written back and read again, the same lines.
#include "FuzzSupport.h"
#include "core/transfer/Bemerkungen.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zr;

// Writes the input to a file in a fresh temporary directory and checks that reading it gives the
// same lines as splitting the raw bytes. It then saves those lines over the file and reads them
// once more.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::bereite();
    QTemporaryDir tmp;
    const QString pfad = tmp.filePath(QStringLiteral("Bemerk.Dat"));
    {
        // The inner block closes the file, so its buffered bytes are on disk before it is read.
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly) || f.write(fuzz::bytes(data, size)) != qint64(size))
            fuzz::fehler("cannot write Bemerk.Dat");
    }
    try {
        const QList<QByteArray> zeilen = LeseBemerkungen(pfad);
        if (zeilen != TeileBemerkungen(fuzz::bytes(data, size)))
            fuzz::fehler("reading the file and splitting its bytes disagree");
        SpeichereBemerkungen(zeilen, pfad);
        if (LeseBemerkungen(pfad) != zeilen)
            fuzz::fehler("the remarks saved do not read back as they were");
    } catch (const IoFehler& e) {
        // An IoFehler is not a finding in itself; it is passed on to be judged there.
        fuzz::pruefe(e);
    }
    return 0;
}
