// The record files and Bemerk.Dat of a program directory: the data check, `show`, and the whole
// transfer of whatever the check lets through. The files are the foreign small club's; the first
// byte chooses one of them (its low three bits) and how the rest of the input changes it: it
// becomes the file, or (top bit set) it is a list of patches, three bytes each (offset low, high,
// new byte), applied to the club's file, so that valid records with odd values reach the transfer.
#include "FuzzSupport.h"
#include "cli/Cli.h"
#include "core/main/Datenpruefung.h"
#include "core/main/Global.h"
#include "core/transfer/Transfer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <map>

using namespace zr;

namespace {

const char* const kDateien[] = {"Veranst.Tit", "WkTitel.dat",  "MeldGeld.dat", "m_Verein.dat",
                                "Kari.Dat",    "EMeldung.Dat", "SMeldung.Dat", "Bemerk.Dat"};

const std::map<QString, QByteArray>& verein() {
    static const std::map<QString, QByteArray> m = [] {
        std::map<QString, QByteArray> v;
        for (const char* n : kDateien) {
            QFile f(QStringLiteral(ZR_FUZZ_FOREIGN "/small-club/") + QLatin1String(n));
            if (!f.open(QIODevice::ReadOnly))
                fuzz::fehler("the foreign small club is missing", f.fileName());
            v[QLatin1String(n)] = f.readAll();
        }
        return v;
    }();
    return m;
}

void schreibe(const QString& pfad, const QByteArray& b) {
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size())
        fuzz::fehler("cannot lay out the directory", pfad);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    fuzz::bereite();
    QTemporaryDir tmp;
    if (!tmp.isValid())
        fuzz::fehler("no temporary directory");
    const QString dir = tmp.path();
    const QString gewaehlt = QLatin1String(kDateien[data[0] % std::size(kDateien)]);
    for (const auto& [name, inhalt] : verein()) {
        QByteArray b = inhalt;
        if (name == gewaehlt) {
            if (data[0] & 0x80) {
                for (size_t i = 1; i + 3 <= size && !b.isEmpty(); i += 3)
                    b[qsizetype((data[i] | data[i + 1] << 8) % b.size())] = char(data[i + 2]);
            } else {
                b = fuzz::bytes(data + 1, size - 1);
            }
        }
        schreibe(dir + QLatin1Char('/') + name, b);
    }

    const Datenbefund befund = PruefeDatendateien(dir);
    {
        QString out, err;
        QTextStream o(&out), e(&err);
        cli::Ausgabe io{o, e};
        const int rc = cli::run({QStringLiteral("show"), dir, QStringLiteral("--json")}, io);
        if (rc != (befund.schaeden.isEmpty() ? 0 : 1))
            fuzz::fehler("show's exit code disagrees with the data check", err);
    }
    if (!befund.schaeden.isEmpty())
        return 0;

    fuzz::bereite();
    G().setzeProgrammverzeichnis(QDir::toNativeSeparators(dir));
    G().Sprache = 'E';
    try {
        TLaufDaten lauf;
        BereiteLaufVor(lauf);
        FuehreTransferDurch(lauf);
    } catch (const IoFehler& e) {
        fuzz::pruefe(e);
    }
    G().zuruecksetzen();
    return 0;
}
