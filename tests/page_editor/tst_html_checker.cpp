// The HTML checker: libtidy's problems of a page, in Japanese where the
// catalogue has them, listed below the panes and marked in the gutter,
// checked beside the GUI thread.
#include "page_editor/layout/split_handle.h"
#include "page_editor/markup_help/check_panel.h"
#include "page_editor/markup_help/html_checker.h"
#include "page_editor/markup_help/markup_help.h"
#include "page_editor/markup_help/problem_lines.h"
#include "page_fixture.h"
#include <QFile>
#include <QSignalSpy>
#include <QTableView>
#include <QTextDocument>

using page_editor::CheckProblem;

namespace {

QString fixture(const char *name) {
    QFile file(QFINDTESTDATA(QStringLiteral("data/markup_help/") + QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

struct Row {
    int line;
    int column;
    const char *kind;
    const char *message;
};

} // namespace

class TestHtmlChecker : public QObject {
    Q_OBJECT

    PageFixture *f = nullptr;
    page_editor::MarkupHelp &help() { return f->form->markupHelp(); }

    // Checks the source through the menu and waits for the rows.
    void checkThroughTheMenu() {
        QSignalSpy done(&help().checker(), &page_editor::HtmlChecker::checked);
        f->trigger("mnuCheckHtml");
        QVERIFY(done.wait(60000));
    }

private slots:
    void init() {
        f = new PageFixture;
        f->start();
    }
    void cleanup() {
        delete f;
        f = nullptr;
    }

    // One of each translated problem: its line, column, kind and message.
    void problemsOfAPage() {
        const QString page = fixture("problems.html");
        QVERIFY(!page.isEmpty());
        const Row expected[] = {
            {1, 1, "警告", "<!DOCTYPE> 宣言がありません"},
            {2, 1, "警告", "<title> 要素がありません"},
            {3, 1, "警告",
             "文字コードの指定 (shift_jis) がファイルの文字コード (UTF-8) と違います"},
            {4, 1, "警告", "<meta> はここに置けないか、対応するタグがないため無視されます"},
            {4, 1, "警告", "文字コードが 2 回指定されています（先の指定は 3 行目）"},
            {7, 1, "エラー", "<foo> は HTML の要素ではありません"},
            {7, 1, "警告", "<foo> はここに置けないか、対応するタグがないため無視されます"},
            {7, 13, "警告", "</foo> はここに置けないか、対応するタグがないため無視されます"},
            {8, 1, "警告", "<blink> は HTML の標準の要素ではありません"},
            {9, 1, "警告", "<p> に \"foo\" という属性はありません"},
            {10, 6, "警告", "</div> の前に </span> がありません"},
            {11, 1, "警告", "</em> はここに置けないか、対応するタグがないため無視されます"},
            {12, 4, "警告", "タグの入れ子が正しくありません（b の終了タグの位置が違います）"},
            {12, 12, "警告", "inserting implicit <i>"},
            {12, 12, "警告", "trimming empty <i>"},
            {13, 1, "警告", "<b> が入れ子になっています"},
            {14, 16, "警告", "<p> の id \"a\" はすでに使われています"},
            {15, 1, "警告", "<img> に alt 属性がありません"},
            {16, 8, "警告", "<p> は <table> の中に置けません"},
            {17, 5, "警告", "<dd> がありません（この中身は <dd> の中に書きます）"},
            {18, 4, "警告", "&bogus は文字参照として正しくありません（& は &amp; と書きます）"},
            {18, 12, "警告", "文字参照 &amp の後に ; がありません"},
            {18, 17, "警告", "数値文字参照 128 は使えない文字を指しています"},
            {18, 24, "警告", "文字参照 &#65 の後に ; がありません"},
            {18, 24, "警告", "数値文字参照がサロゲートの片方だけを指しています"},
            {19, 1, "警告", "</div> がありません"},
        };
        const QList<CheckProblem> problems = page_editor::checkHtml(page, "UTF-8");
        QStringList actual, wanted;
        for (const CheckProblem &p : problems)
            actual << QStringLiteral("%1:%2 %3 %4")
                          .arg(p.line)
                          .arg(p.column)
                          .arg(QString::fromUtf8(p.error ? "エラー" : "警告"), p.message);
        for (const Row &r : expected)
            wanted << QStringLiteral("%1:%2 %3 %4")
                          .arg(r.line)
                          .arg(r.column)
                          .arg(QString::fromUtf8(r.kind), QString::fromUtf8(r.message));
        // Rows on one line and column come in tidy's order, which is not ours to fix.
        actual.sort();
        wanted.sort();
        QCOMPARE(actual, wanted);
    }

    void cleanPageHasNoProblems() {
        const QString page = fixture("clean.html");
        QVERIFY(!page.isEmpty());
        QCOMPARE(page_editor::checkHtml(page, "UTF-8"), QList<CheckProblem>());
        // Declared Shift_JIS and written in it: one encoding under its names.
        QString sjis = page;
        sjis.replace(QStringLiteral("charset=\"utf-8\""), QStringLiteral("charset=\"Shift_JIS\""));
        QCOMPARE(page_editor::checkHtml(sjis, "CP932"), QList<CheckProblem>());
    }

    // A binary file holds NUL characters: they do not end what is checked.
    void nulDoesNotEndThePage() {
        const QString page =
            QStringLiteral("<!DOCTYPE html><html><head><title>t</title></head><body>\n<p>a") +
            QChar(0) + QStringLiteral("b</p>\n<foo>x</foo>\n</body></html>");
        const QList<CheckProblem> problems = page_editor::checkHtml(page, "UTF-8");
        QVERIFY(std::any_of(problems.begin(), problems.end(), [](const CheckProblem &p) {
            return p.code == QLatin1String("UNKNOWN_ELEMENT") && p.line == 3;
        }));
    }

    // A column counts characters: a tab is one, a character beyond the BMP one.
    void columnsCountCharacters() {
        const QString page =
            QStringLiteral("<!DOCTYPE html><html><head><title>t</title></head><body>\n"
                           "<p>\t日本😀<foo>x</p>\n</body></html>");
        const QList<CheckProblem> problems = page_editor::checkHtml(page, "UTF-8");
        QVERIFY(!problems.isEmpty());
        QCOMPARE(problems.first().line, 2);
        QCOMPARE(problems.first().column, 8);
        // The row puts the caret on the '<' of <foo>.
        f->box().setText(page);
        help().goTo(2, 8);
        QCOMPARE(f->box().Text().mid(f->box().SelStart(), 5), QStringLiteral("<foo>"));
    }

    // The panel below the panes: rows, a row to the caret, gutter marks, Esc.
    void panelBelowThePanes() {
        f->showSized(1200, 800);
        const int paneHeight = f->box().height();
        f->box().setText(fixture("problems.html"));
        checkThroughTheMenu();
        page_editor::CheckPanel &panel = help().panel();
        QVERIFY(panel.isVisible());
        QVERIFY(f->box().height() < paneHeight); // the panes made room
        QCOMPARE(panel.geometry().bottom(), panel.parentWidget()->height() - 1);
        // The handle between the panes stops where they do, above the panel.
        auto *handle = f->form->findChild<page_editor::SplitHandle *>();
        QVERIFY(handle->geometry().bottom() < panel.geometry().top());
        QCOMPARE(panel.problems().size(), 26);
        QTableView *table = panel.table();
        // Enter on the row of the unknown attribute: the caret on its tag.
        const int row = 9;
        QCOMPARE(panel.problems()[row].line, 9);
        table->setFocus();
        table->setCurrentIndex(table->model()->index(row, 0));
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(f->box().Text().mid(f->box().SelStart(), 6), QStringLiteral("<p foo"));
        QVERIFY(f->box().hasFocus());
        // A double-click does the same.
        table->scrollTo(table->model()->index(17, 3));
        const QRect cell = table->visualRect(table->model()->index(17, 3));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(f->box().Text().mid(f->box().SelStart(), 4), QStringLiteral("<img"));
        QCOMPARE(panel.problems()[17].line, 15);
        // The gutter marks the lines with problems until one is edited.
        page_editor::ProblemLines &marks = help().problemLines();
        const QList<int> marked{1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
        QCOMPARE(marks.lines(), marked);
        // Colours going off and on again change no line.
        f->trigger("mnuSyntaxHighlight");
        f->box().viewport()->repaint();
        f->trigger("mnuSyntaxHighlight");
        f->box().viewport()->repaint();
        QCOMPARE(marks.lines(), marked);
        QTest::keyClicks(f->form->RichTextBox1, QStringLiteral(" "));
        QVERIFY(!marks.lines().contains(15));
        f->box().setSelStart(0);
        QTest::keyClick(f->form->RichTextBox1, Qt::Key_Return); // a line above the rest
        QCOMPARE(marks.lines().mid(0, 3), (QList<int>{3, 4, 5}));
        // Esc closes it and the panes take the room back.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Escape);
        QVERIFY(!panel.isVisible());
        QCOMPARE(f->box().height(), paneHeight);
    }

    void panelCloseButtonAndHeightKept() {
        f->showSized(1200, 800);
        f->box().setText(fixture("clean.html"));
        checkThroughTheMenu();
        page_editor::CheckPanel &panel = help().panel();
        QCOMPARE(panel.problems().size(), 0);
        panel.setPanelHeight(200);
        QCOMPARE(panel.height(), 200);
        const QByteArray kept = f->settingsFile("CheckPanelHeight.ini");
        QCOMPARE(kept, QByteArray(" 3000 \r\n")); // twips, as the split is kept
        auto *close = panel.findChild<QWidget *>(QStringLiteral("CheckPanelClose"));
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!panel.isVisible());
        f->start();
        f->showSized(1200, 800);
        f->trigger("mnuCheckHtml");
        QCOMPARE(f->form->markupHelp().panel().height(), 200);
    }

    // The checker only reads the source: the text and the file stay as they are.
    void checkerNeverChangesTheSource() {
        const QString page = fixture("problems.html");
        f->openDocument(QStringLiteral("p.html"), page.toUtf8());
        const QByteArray before = f->docs.readBytes(QStringLiteral("p.html"));
        checkThroughTheMenu();
        QCOMPARE(f->box().Text(), page);
        QCOMPARE(f->docs.readBytes(QStringLiteral("p.html")), before);
    }

    // Checked again after a pause in typing, when the item is on (off at first).
    void checkWhileTyping() {
        QAction *item = f->action("mnuCheckWhileTyping");
        QVERIFY(item->isCheckable() && !item->isChecked());
        f->box().setText(QStringLiteral("<p>a</p>"));
        QSignalSpy done(&help().checker(), &page_editor::HtmlChecker::checked);
        QTest::keyClicks(f->form->RichTextBox1, QStringLiteral("x"));
        QVERIFY(!done.wait(1500));
        f->trigger("mnuCheckWhileTyping");
        QCOMPARE(f->settingsFile("CheckWhileTyping.ini"), QByteArray("True\r\n"));
        QTest::keyClicks(f->form->RichTextBox1, QStringLiteral("<foo>"));
        QVERIFY(done.wait(10000));
        const auto problems = done.last().first().value<QList<CheckProblem>>();
        QVERIFY(std::any_of(problems.begin(), problems.end(), [](const CheckProblem &p) {
            return p.code == QLatin1String("UNKNOWN_ELEMENT");
        }));
    }

    // A 10 MB page is checked beside the GUI thread: typing goes on and the
    // source repaints while the check runs.
    void largePageChecksWithoutBlocking() {
        f->showSized(1200, 800);
        QString page = QStringLiteral("<!DOCTYPE html><html><head><title>t</title></head><body>\n");
        const QString line = QStringLiteral(
            "<div class=\"c\"><p>Paragraph with <b>bold</b> and <a href=\"x.html\">a link</a> "
            "&amp; text.</p></div>\n");
        while (page.size() < 10 * 1000 * 1000)
            page += line;
        page += QStringLiteral("</body></html>");
        f->box().setText(page);
        f->box().setSelStart(0);
        QSignalSpy done(&help().checker(), &page_editor::HtmlChecker::checked);
        f->trigger("mnuCheckHtml");
        QVERIFY(help().checker().isRunning());
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *e) override {
                if (e->type() == QEvent::Paint)
                    ++paints;
                return false;
            }
        } counter;
        f->box().viewport()->installEventFilter(&counter);
        int typed = 0;
        while (done.isEmpty() && typed < 200) {
            QTest::keyClicks(f->form->RichTextBox1, QStringLiteral("x"));
            ++typed;
            QTest::qWait(20);
            if (counter.paints > 0 && help().checker().isRunning())
                break;
        }
        QVERIFY(counter.paints > 0);
        QVERIFY2(help().checker().isRunning(), "the check ended before the source repainted");
        QVERIFY(f->box().Text().startsWith(QString(typed, u'x')));
        QVERIFY(done.wait(120000));
    }
};

QTEST_MAIN(TestHtmlChecker)
#include "tst_html_checker.moc"
