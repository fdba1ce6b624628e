#include "ui/main/Feldauswahl.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace zr {
namespace {

class Feldauswahl : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)
            return false;
        QWidget* feld = editFeld(o);
        if (!feld)
            return false;
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
        const bool nurFenster = grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason;
        if (e->type() == QEvent::FocusOut) {
            // Another window took the focus for a while: coming back is no new entering.
            m_zurueck = nurFenster ? feld : nullptr;
            return false;
        }
        const bool zurueck = nurFenster && m_zurueck == feld;
        m_zurueck = nullptr;
        if (grund == Qt::MouseFocusReason || zurueck)
            return false;
        // After the field's own focus handling, which may place the caret (an input mask does).
        QPointer<QWidget> p(feld);
        QMetaObject::invokeMethod(
            feld,
            [p] {
                if (!p || !p->hasFocus())
                    return;
                if (auto* l = qobject_cast<QLineEdit*>(p.data()))
                    l->selectAll();
                else if (auto* c = qobject_cast<QComboBox*>(p.data()); c && c->lineEdit())
                    c->lineEdit()->selectAll();
                else if (auto* s = qobject_cast<QAbstractSpinBox*>(p.data()))
                    s->selectAll();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    // The field that owns the focus event: a line edit of its own (not the edit part of a list
    // or spin box, which get their own event), an editable list, a spin box.
    static QWidget* editFeld(QObject* o) {
        if (!o->isWidgetType())
            return nullptr;
        auto* w = static_cast<QWidget*>(o);
        if (auto* l = qobject_cast<QLineEdit*>(w)) {
            QWidget* eltern = l->parentWidget();
            if (qobject_cast<QComboBox*>(eltern) || qobject_cast<QAbstractSpinBox*>(eltern))
                return nullptr;
            return l->isReadOnly() ? nullptr : l;
        }
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable())
            return c;
        if (qobject_cast<QAbstractSpinBox*>(w))
            return w;
        return nullptr;
    }

    QPointer<QWidget> m_zurueck;
};

} // namespace

void installiereFeldauswahl() {
    static Feldauswahl* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new Feldauswahl(qApp);
    qApp->installEventFilter(filter);
}

} // namespace zr
