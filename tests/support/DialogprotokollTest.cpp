// The recorder behind the real message dialog: a wrong button pressed for an answer would
// hide the fault of every screen test that uses it.
#include "support/Dialogprotokoll.h"
#include "core/main/Global.h"

#include <QTest>

using namespace zr;

class DialogprotokollTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { G().zuruecksetzen(); }

    void theAnswerPressesTheButtonThatGivesIt_data() {
        QTest::addColumn<int>("antwort");
        QTest::newRow("Yes") << int(ErgebnisYes);
        QTest::newRow("No") << int(ErgebnisNo);
        QTest::newRow("Cancel") << int(ErgebnisCancel);
        QTest::newRow("Enter: the default No") << int(test::Hinweisprotokoll::Eingabetaste);
    }
    void theAnswerPressesTheButtonThatGivesIt() {
        QFETCH(int, antwort);
        THinweisTrans dialog;
        dialog.installieren();
        // One scripted answer serves two messages: only the first has several closing buttons and
        // so takes it, while the single OK answers itself. An answer left over would be reported
        // by the recorder's destructor.
        test::Dialogprotokoll hinweise({antwort});
        // The default is button 2, which is No, so Enter has to come back as ErgebnisNo.
        const int erwartet = antwort == test::Hinweisprotokoll::Eingabetaste ? int(ErgebnisNo) : antwort;
        QCOMPARE(ZeigeHinweis(QStringLiteral("Speichern ?"), 3, 2, KnopfYes, KnopfNo, KnopfCancel, 'C'), erwartet);
        QCOMPARE(ZeigeHinweis(QStringLiteral("Gespeichert."), 1, 1, KnopfOK, 0, 0, 'I'), int(ErgebnisOK));
        QCOMPARE(hinweise.texte(), (QStringList{QStringLiteral("Speichern ?"), QStringLiteral("Gespeichert.")}));
        const test::Hinweis& frage = hinweise.gezeigt.front();
        QCOMPARE(frage.anzahl, quint8(3));
        QCOMPARE(frage.vorgabe, quint8(2));
        QCOMPARE(frage.knoepfe, (std::array<quint8, 3>{KnopfYes, KnopfNo, KnopfCancel}));
        QCOMPARE(frage.antwort, erwartet);
        // Dialogprotokoll installs no message handler and so removes none when it ends; the one in
        // use is cleared here while the dialog still exists.
        setzeHinweisHandler({});
    }
};

QTEST_MAIN(DialogprotokollTest)
#include "DialogprotokollTest.moc"
