/*
 * Writes lines as centred paragraphs; the first uses the block left by clear, so no empty
 * paragraph comes before it or after the last.
 */
#include "ui/main/Textfelder.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace zr {

void setzeZentrierteZeilen(QTextEdit* memo, const QStringList& zeilen) {
    memo->clear();
    QTextCursor cur(memo->document());
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        if (i > 0)
            cur.insertBlock();
        QTextBlockFormat bf;
        bf.setAlignment(Qt::AlignHCenter);
        cur.setBlockFormat(bf);
        cur.insertText(zeilen[i]);
    }
}

} // namespace zr
