// Quillbeck's help while a script is typed: the completion list of keywords
// and the document's names, and the bracket matching the one at the caret.
#include "editing/view/bracket_matcher.h"
#include "editing/view/completion_popup.h"
#include "editing/view/syntax_tokenizer.h"
#include "quill_test_support.h"
#include "script_editor/script_help/script_completion.h"
#include "script_editor/script_help/script_help.h"
#include "support/completion_list.h"

using editing::TextRange;

// The completion rows call the script functions directly, without a window. The other tests go
// through a real form, so they also cover how the text box, the popup and the bracket marks are
// connected.
class TestScriptHelp : public QObject {
    Q_OBJECT

private slots:
    void completionContexts_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("first");
        QTest::newRow("keywords") << "fu" << QStringList{"function"};
        // The labels are expected in one alphabetical list, with the document's own name after the
        // two keywords.
        QTest::newRow("keywords and names")
            << "let counter = 0;\nco" << QStringList{"const", "continue", "counter"};
        // The typed letters match without regard to case, but the label keeps the spelling of the
        // declaration.
        QTest::newRow("names in any case") << "var Total;\nto" << QStringList{"Total"};
        QTest::newRow("inside the script element")
            << "<script>\nvar visible;\nvis" << QStringList{"visible"};
        QTest::newRow("after a dot")
            << "document.getElementById(x);\ndocument.getE" << QStringList{"getElementById"};
    }
    void completionContexts() {
        QFETCH(QString, before);
        QFETCH(QStringList, first);
        const int caret = int(before.size());
        // When there is no line break lastIndexOf gives -1, so the line starts at 0.
        const int lineStart = int(before.lastIndexOf(u'\n') + 1);
        editing::SyntaxState state = editing::initialSyntaxState(editing::SyntaxLanguage::Script);
        // Carries the tokenizer's state from line to line up to the caret's line. The part before
        // that line ends in '\n', so split adds an empty last piece; with no earlier line the
        // empty piece is the only one.
        for (const QString &line : before.left(lineStart).split(u'\n'))
            state = editing::atLineEnd(
                editing::tokenizeLine(line, state, editing::SyntaxLanguage::Script));
        // Walks back to the start of the word. In the row after a dot the line starts at 28 and
        // the dot stops the walk at 37, leaving "getE" up to the caret at 41.
        int start = caret;
        while (start > lineStart && (before[start - 1].isLetterOrNumber()))
            --start;
        const QStringList names = script_editor::namesInScript(before, start, caret);
        const auto request =
            script_editor::scriptCompletion(before, caret, lineStart, state, names);
        // Must come before request is dereferenced, as it is empty where no completion applies.
        QVERIFY(request);
        const QString word = before.mid(request->start);
        QStringList labels;
        // Entries need not all fit the typed word, so the test filters them by prefix itself.
        for (const editing::CompletionEntry &e : request->entries) {
            if (e.label.startsWith(word, Qt::CaseInsensitive))
                labels << e.label;
        }
        // Only the head of the list is compared, so further labels may follow; a list that is too
        // short fails.
        QCOMPARE(labels.mid(0, first.size()), first);
    }

    void noCompletionThere_data() {
        QTest::addColumn<QString>("before");
        QTest::newRow("string") << "var s = \"fu";
        QTest::newRow("comment") << "// fu";
        QTest::newRow("block comment") << "/* fu";
        QTest::newRow("number") << "x = 12";
        QTest::newRow("nothing typed") << "x = ";
    }
    void noCompletionThere() {
        QFETCH(QString, before);
        // Each row is a single line, so the line starts at 0 in the initial state, and no names
        // are offered.
        QVERIFY(!script_editor::scriptCompletion(
            before, int(before.size()), 0,
            editing::initialSyntaxState(editing::SyntaxLanguage::Script), {}));
    }

    void completionListInTheWindow() {
        QuillFixture f;
        auto form = f.start();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        editing::RichTextBox &box = *form->RichTextBox1;
        box.setText(QStringLiteral("var greeting = 1;\n"));
        // Offset 18, just after the line break, so the typed letters begin a line of their own.
        box.setSelStart(int(box.Text().size()));
        editing::CompletionPopup &list = form->scriptHelp().completion();
        QTest::keyClicks(&box, QStringLiteral("gr"));
        QVERIFY(list.isOpen());
        QCOMPARE(shownLabels(box), QStringList{"greeting"});
        // With the list open, Return takes the entry: the text below gains "greeting" and no line
        // break.
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.Text(), QStringLiteral("var greeting = 1;\ngreeting"));
        QVERIFY(!list.isOpen());
        // Its own check item in the Customise menu, kept in js.completion.
        QAction *item = form->findChild<QAction *>(QStringLiteral("SetCompletion"));
        QVERIFY(item && item->isChecked());
        item->trigger();
        // The file is checked while the window is still open, so the choice must be written at
        // once and not at the close.
        QCOMPARE(bytesOf(f.settings.filePath(QStringLiteral("js.completion"))),
                 QByteArray("False\r\n"));
        // The space ends the word "greeting"; the new "gr" would match it again if completion were
        // still on.
        QTest::keyClicks(&box, QStringLiteral(" gr"));
        QVERIFY(!list.isOpen());
    }

    // Ranges are half open, so {3, 4} is the one character at 3. The bracket at the caret comes
    // first and its partner second.
    void matchingBracket_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QList<TextRange>>("matched");
        QTest::addColumn<QList<TextRange>>("unmatched");
        using R = QList<TextRange>;
        // Offsets used below: ( at 3, [ at 5, ] at 7, ) at 8, { at 10, ( at 15, ) at 24 and } at
        // 27. The ) at 17 and the ( at 22 are inside strings.
        const QString code = QStringLiteral("if (a[1]) {\n  f(\")\", '(');\n}");
        QTest::newRow("caret before an opening one") << code << 3 << R{{3, 4}, {8, 9}} << R{};
        // The character after the caret is a space, so the bracket before it, at 8, is taken.
        QTest::newRow("caret after a closing one") << code << 9 << R{{8, 9}, {3, 4}} << R{};
        QTest::newRow("square") << code << 5 << R{{5, 6}, {7, 8}} << R{};
        QTest::newRow("braces across lines, strings left out")
            << code << 10 << R{{10, 11}, {27, 28}} << R{};
        QTest::newRow("back over the strings") << code << 28 << R{{27, 28}, {10, 11}} << R{};
        QTest::newRow("past brackets in strings") << code << 15 << R{{15, 16}, {24, 25}} << R{};
        QTest::newRow("back past brackets in strings")
            << code << 25 << R{{24, 25}, {15, 16}} << R{};
        // The ) at 6 is inside the comment, so the ( at 1 pairs with the one at 12.
        QTest::newRow("comments left out")
            << QStringLiteral("f( /* ) */ x)") << 1 << R{{1, 2}, {12, 13}} << R{};
        // The only ) closes the inner ( at 5, which leaves the one at 1 without a partner.
        QTest::newRow("unmatched") << QStringLiteral("f(a, (b)") << 1 << R{} << R{{1, 2}};
        QTest::newRow("a bracket in a string is none")
            << QStringLiteral("s = \"(\"") << 5 << R{} << R{};
        // The loop adds 13 characters at a time, from 5 up to 5010. The closing bracket then
        // stands at 5010, which is the final size of 5012 less 2.
        QString line = QStringLiteral("x = (");
        while (line.size() < 5000)
            line += QStringLiteral("[a, {b: 1}], ");
        line += QStringLiteral(");");
        QTest::newRow("across the pieces of a long line")
            << line << 4 << R{{4, 5}, {int(line.size()) - 2, int(line.size()) - 1}} << R{};
    }
    void matchingBracket() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QList<TextRange>, matched);
        QFETCH(QList<TextRange>, unmatched);
        QuillFixture f;
        auto form = f.start();
        editing::RichTextBox &box = *form->RichTextBox1;
        box.setText(text);
        box.setSelStart(caret);
        editing::BracketMatcher &brackets = form->scriptHelp().brackets();
        // Called directly so that the marks belong to the caret just set, without waiting for the
        // event loop.
        brackets.refresh();
        QCOMPARE(brackets.marks().matched(), matched);
        QCOMPARE(brackets.marks().unmatched(), unmatched);
    }
};

QTEST_MAIN(TestScriptHelp)
#include "tst_script_help.moc"
