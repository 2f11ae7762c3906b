/*
 * Prints a text control's contents through a scripted printer dialog into a PDF and reads the PDF
 * back to see what came out. Window holds the control, the dialog and the print command; its
 * constructor sets the text and selection. A host must be in place and told what to expect before
 * Print() is called. Both tests also check that printing or cancelling leaves the selection as it
 * was.
 */
#include "editing/commands/source_printing.h"
#include "editing/dialogs/common_dialog.h"
#include "editing/text/rich_text_box.h"
#include "support/pdf_text.h"
#include "support/scripted_dialog_host.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using editing::PrinterRequest;
using editing::RichTextBox;

namespace {

// A main window's text control and common dialog, with the print command.
struct Window {
    Window(const QString &text, int start, int length) {
        box.setText(text);
        box.setSelStart(start);
        box.setSelLength(length);
    }
    // Members are built in this order, since printing needs box and dialog, and destroyed in
    // reverse. The box is a member and also a child of owner: it goes first and leaves its parent,
    // so owner does not delete it again.
    QWidget owner;
    RichTextBox box{&owner};
    editing::CommonDialog dialog{&owner};
    editing::SourcePrinting printing{box, dialog};
};

// The user may switch the dialog's range to All before OK.
class RangeHost : public ScriptedDialogHost {
public:
    bool chooseAll = false;
    bool printer(const PrinterRequest &request, QPrinter &printer) override {
        const bool ok = ScriptedDialogHost::printer(request, printer);
        // Set after the base call, so that whatever range the base left on the printer, the caller
        // finds All.
        if (chooseAll)
            printer.setPrintRange(QPrinter::AllPages);
        return ok;
    }
};

} // namespace

class TestSourcePrinting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void printsSelectionOrWholeText_data();
    void printsSelectionOrWholeText();
    void cancelPrintsNothing();

private:
    QTemporaryDir m_dir;
};

// Runs before the other slots; if it fails, Qt Test runs none of them.
void TestSourcePrinting::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext (poppler-utils) reads the printed PDF back");
}

void TestSourcePrinting::printsSelectionOrWholeText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("chooseAll"); // in the dialog
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("notPrinted");
    const QString words = QStringLiteral("Alpha\r\nBravo\r\nCharlie\r\nDelta");
    QTest::newRow("nothing selected: the whole text")
        << words << 7 << 0 << false << QStringList{"Alpha", "Bravo", "Charlie", "Delta"}
        << QStringList{};
    // Positions count a CR LF pair as one character: Alpha takes 0 to 4 and its break 5, so start
    // 6 and length 13 cover Bravo (5), a break (1) and Charlie (7).
    QTest::newRow("a selection: only it")
        << words << 6 << 13 << false << QStringList{"Bravo", "Charlie"}
        << QStringList{"Alpha", "Delta"};
    QTest::newRow("a selection, All chosen in the dialog: still only it")
        << QStringLiteral("日本語の行\r\n選択した行\r\n最後の行") << 6 << 5 << true
        << QStringList{"選択した行"} << QStringList{"日本語", "最後"};
}

void TestSourcePrinting::printsSelectionOrWholeText() {
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, chooseAll);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, notPrinted);
    Window w(text, start, length);
    // Named after the data row, so that no row reads a PDF another one printed.
    const QString pdf = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
    const bool selected = length != 0;

    RangeHost host;
    host.chooseAll = chooseAll;
    host.expectPrinter(true, pdf, [&](const PrinterRequest &r) {
        QCOMPARE(r.title, QStringLiteral("印刷"));
        QCOMPARE(r.selectionPreset, selected);
        QVERIFY(!r.pageRange);
        QCOMPARE(r.owner, &w.owner);
    });
    w.printing.Print();
    QVERIFY(host.verifyDone());
    QVERIFY(w.dialog.CancelError);
    // The two values differ by one, the lowest bit, which is set when there is a selection.
    QCOMPARE(w.dialog.Flags, selected ? 265 : 264);
    const QString pdfText = textOfPdf(pdf);
    for (const QString &word : printed)
        QVERIFY2(pdfText.contains(word), qPrintable(pdfText));
    for (const QString &word : notPrinted)
        QVERIFY2(!pdfText.contains(word), qPrintable(pdfText));
    QCOMPARE(w.box.SelStart(), start);
    QCOMPARE(w.box.SelLength(), length);
}

void TestSourcePrinting::cancelPrintsNothing() {
    Window w(QStringLiteral("text"), 0, 0);
    const QString pdf = m_dir.filePath(QStringLiteral("cancel.pdf"));
    ScriptedDialogHost host;
    host.expectPrinter(true, pdf);
    w.printing.Print();
    // remove() succeeds only if the file is there, so this shows that the accepted print wrote
    // one, and it clears the path for the check after Cancel.
    QVERIFY(QFile::remove(pdf));

    // The same printer again, but Cancel: it must not print.
    w.box.setSelStart(1);
    w.box.setSelLength(2);
    host.expectPrinter(false);
    w.printing.Print();
    QVERIFY(host.verifyDone());
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(w.box.SelStart(), 1);
    QCOMPARE(w.box.SelLength(), 2);
    QCOMPARE(w.box.Text(), QStringLiteral("text"));
}

QTEST_MAIN(TestSourcePrinting)
#include "tst_source_printing.moc"
