#include "ui/main/Eingabehinweis.h"

#include <QStringList>
#include <QToolTip>
#include <QWidget>

namespace zr {

void zeigeEingabehinweis(QWidget* feld, const QString& text) {
    if (!feld)
        return;
    // The latest notes stay together, so that one about a paste is not lost to the next key.
    QStringList zeilen = feld->toolTip().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& z : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        zeilen.removeAll(z);
        zeilen.append(z);
    }
    while (zeilen.size() > 4)
        zeilen.removeFirst();
    feld->setToolTip(zeilen.join(QLatin1Char('\n')));
    if (feld->isVisible())
        QToolTip::showText(feld->mapToGlobal(QPoint(0, feld->height())), text, feld);
}

} // namespace zr
