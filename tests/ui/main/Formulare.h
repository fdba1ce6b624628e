// Every form of the program, built over a copy of a foreign program directory in one language
// at one screen size, as the program builds and scales them.
#pragma once
#include "support/TestSupport.h"

#include <QSettings>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace zr::test {

struct Formular {
    QString name;
    std::function<std::unique_ptr<QWidget>()> baue; // scaled, texts set, not yet shown
    std::function<void(QWidget*)> gezeigt = {};     // once shown: brings up all its fields
    // Further states worth looking at (the message dialog's button kinds): sets state i, false
    // when there is none.
    std::function<bool(QWidget*, int)> zustand = {};
};

// Shows the form, waits until it is active and brings up its fields.
void zeige(const Formular& f, QWidget* w);

class Formulare {
public:
    // Binds the program to a fresh copy of `fixture` with the language and screen size given.
    Formulare(char sprache, QSize bildschirm, const QString& fixture = QStringLiteral("small-club"));
    ~Formulare();
    const std::vector<Formular>& alle() const { return m_formulare; }
    QString verzeichnis() const { return m_dir->path(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_settings;
    std::vector<Formular> m_formulare;
};

} // namespace zr::test
