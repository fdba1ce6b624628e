// A list whose lines may hold a tab: the text after it starts at a fixed tab position.
#pragma once
#include <QListWidget>

namespace zr {

class TTabListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TTabListBox(QWidget* parent = nullptr);

    // The tab position in dialog units, a quarter of the font's average character width.
    void setzeTabStop(int einheiten);
    int tabStop() const { return m_tabStop; }
    // The tab position in pixels for the list's font.
    int tabPixel() const;
    // Where the text after the tab begins when `vorn` stands before it: at the tab
    // position, or at its next multiple when `vorn` reaches beyond it.
    int textSpalte(const QString& vorn) const;

private:
    int m_tabStop = 0;
};

} // namespace zr
