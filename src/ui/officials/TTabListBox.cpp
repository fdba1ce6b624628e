/*
 * Lets a list show two columns from one item string split at its first tab. The delegate paints
 * and measures the items, and both paths ask the list's textSpalte for the column, so the painted
 * position and the reported width agree. The list holds only the tab stop and works out pixels
 * from its current font on demand, so a changed font needs no extra call.
 */
#include "ui/officials/TTabListBox.h"

#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>

namespace zr {
namespace {

// Draws the item as usual but places the text after a tab at the list's tab position.
class TabDelegate : public QStyledItemDelegate {
public:
    explicit TabDelegate(TTabListBox* liste) : QStyledItemDelegate(liste), m_liste(liste) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // With the text emptied the style paints only background, selection and focus; the two
        // parts are drawn by hand afterwards.
        opt.text.clear();
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);

        const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        const QString vorn = tab < 0 ? text : text.left(tab);
        p->save();
        p->setFont(opt.font);
        const QPalette::ColorGroup g = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        p->setPen(opt.palette.color(g, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                             : QPalette::Text));
        p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, vorn);
        if (tab >= 0) {
            const int x = m_liste->textSpalte(vorn);
            p->drawText(r.adjusted(x, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text.mid(tab + 1));
        }
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        if (tab >= 0) {
            const int breite = m_liste->textSpalte(text.left(tab)) +
                               opt.fontMetrics.horizontalAdvance(text.mid(tab + 1)) + 8;
            s.setWidth(std::max(s.width(), breite));
        }
        return s;
    }

private:
    TTabListBox* m_liste;
};

} // namespace

TTabListBox::TTabListBox(QWidget* parent) : QListWidget(parent) { setItemDelegate(new TabDelegate(this)); }

void TTabListBox::setzeTabStop(int einheiten) {
    m_tabStop = einheiten;
    viewport()->update();
}

int TTabListBox::textSpalte(const QString& vorn) const {
    // The tab stop starts at 0, which would divide by zero below.
    const int tab = std::max(1, tabPixel());
    const int belegt = fontMetrics().horizontalAdvance(vorn);
    // The division rounds down and one is added, so the column lies beyond the text. With a tab of
    // 40 pixels, text of 30 gives 40, text of 40 gives 80 and text of 95 gives 120.
    return (belegt / tab + 1) * tab;
}

int TTabListBox::tabPixel() const {
    return m_tabStop * fontMetrics().averageCharWidth() / 4;
}

} // namespace zr
