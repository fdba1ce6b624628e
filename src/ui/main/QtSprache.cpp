/*
 * Swaps the installed translation catalogues when the language changes. setzeQtSprache turns the
 * language letter into a file suffix and calls lade once for Qt and once for the keychain library.
 * Each catalogue lives in its own static slot, so the previous one can be found and removed.
 */
#include "ui/main/QtSprache.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>

#include <memory>

namespace zr {
namespace {
std::unique_ptr<QTranslator>& qtKatalog() {
    static std::unique_ptr<QTranslator> t;
    return t;
}
std::unique_ptr<QTranslator>& schluesselbundKatalog() {
    static std::unique_ptr<QTranslator> t;
    return t;
}

// Removes the catalogue in `platz` and installs the one found, if any.
bool lade(std::unique_ptr<QTranslator>& platz, const QString& name, const QString& verzeichnis) {
    // The old catalogue goes first, so after a failed load the slot is empty and the source texts
    // show.
    if (platz) {
        QCoreApplication::removeTranslator(platz.get());
        platz.reset();
    }
    // An empty name means English: removing the old catalogue was all there was to do.
    if (name.isEmpty())
        return true;
    auto t = std::make_unique<QTranslator>();
    if (verzeichnis.isEmpty() || !t->load(name, verzeichnis))
        return false;
    QCoreApplication::installTranslator(t.get());
    // installTranslator takes no ownership, so the slot must keep the object alive while it is
    // installed.
    platz = std::move(t);
    return true;
}
} // namespace

bool setzeQtSprache(char sprache) {
    QString kuerzel;
    switch (sprache) {
    case 'D': kuerzel = QStringLiteral("de"); break;
    case 'F': kuerzel = QStringLiteral("fr"); break;
    case 'E': break;
    default: return true;
    }
    // 'D' looks for "qtbase_de"; only this result is returned.
    const bool qt = lade(qtKatalog(), kuerzel.isEmpty() ? QString() : QStringLiteral("qtbase_") + kuerzel,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // The keychain library brings its own catalogue beside its data.
    const QString ort = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                               QStringLiteral("qt6keychain/translations"),
                                               QStandardPaths::LocateDirectory);
    lade(schluesselbundKatalog(), kuerzel.isEmpty() ? QString() : QStringLiteral("qtkeychain_") + kuerzel, ort);
    return qt;
}

} // namespace zr
