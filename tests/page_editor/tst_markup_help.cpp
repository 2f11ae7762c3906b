// Help for writing markup in Pagelark's source pane: end tags completed as
// "</" is typed, the completion list, and the tag matching the one at the caret.
#include "editing/view/completion_popup.h"
#include "editing/view/match_marks.h"
#include "editing/view/syntax_tokenizer.h"
#include "page_editor/markup_help/markup_completion.h"
#include "page_editor/markup_help/markup_help.h"
#include "page_editor/markup_help/tag_matcher.h"
#include "page_fixture.h"
#include "support/completion_list.h"
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTextDocument>
#include <QToolBar>

using editing::CompletionRequest;
using editing::TextRange;
using page_editor::markupCompletion;

namespace {

// A line long enough to be shown in pieces, of text and tags.
QString longLine() {
    // Each round adds 26 characters, so the loop ends after 231 rounds with 6006 of them. It stops
    // on a whole span that is closed again, so a row that puts "<div>" in front has only the div
    // left open.
    QString line;
    while (line.size() < 6000)
        line += QStringLiteral("<span>語句 and words</span> ");
    return line;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot of the same name
// ending in _data. init() and cleanup() run around every single row, so no row sees the text, undo
// steps or menu states of another. Tests of the live page go through f, while those of completion
// contexts call markupCompletion() directly.
class TestMarkupHelp : public QObject {
    Q_OBJECT

    PageFixture *f = nullptr;

    // The text goes in before the caret is set, because the caret position counts in the new text.
    // Callers give it in the box's own counting, in which a line end is one character.
    void startWith(const QString &text, int caret) {
        f->box().setText(text);
        f->box().setSelStart(caret);
    }
    // Types as the keyboard does, one key event per character.
    void type(const QString &text) { QTest::keyClicks(f->form->RichTextBox1, text); }
    page_editor::MarkupHelp &help() { return f->form->markupHelp(); }

private slots:
    // A new form for every data row. Tests that switch a menu item off, such as
    // endTagsFollowTheCheckItem, therefore need not switch it on again.
    void init() {
        f = new PageFixture;
        f->start();
    }
    // Qt Test calls this after a failed check too, so a test may return early at any QVERIFY
    // without leaking the fixture.
    void cleanup() {
        delete f;
        f = nullptr;
    }

    // "before" is the text in front of the caret and "completed" the whole end tag that must stand
    // there once "</" is typed, including those two characters.
    void endTagCompleted_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("completed");
        // The p is closed already, so the innermost open element is the section and not the div.
        QTest::newRow("nested") << "<div><section><p>a</p>"
                                << "</section>";
        // The name is taken as the start tag spells it, not put in lower case. This row also holds
        // a CR, which the caret position in the test has to leave out.
        QTest::newRow("case of the start tag") << "<DIV>\r\n<B>text"
                                               << "</B>";
        QTest::newRow("void elements never open") << "<p>a<br><img src=x.png><wbr><input>"
                                                  << "</p>";
        // The hr closes the p although no end tag is written, so the div is what remains open. If
        // only written end tags counted, "</p>" would be offered.
        QTest::newRow("hr ends an open p") << "<div><p>a<hr>"
                                           << "</div>";
        // The second li closes the first, so one li is open here. The next row writes its end tag,
        // and then the ul must come next rather than the first li.
        QTest::newRow("li ends the li before it") << "<ul><li>a<li>b"
                                                  << "</li>";
        QTest::newRow("after the last li") << "<ul><li>a<li>b</li>"
                                           << "</ul>";
        QTest::newRow("div ends an open p") << "<section><p>text<div>x</div>"
                                            << "</section>";
        QTest::newRow("dd after dt") << "<dl><dt>term<dd>desc"
                                     << "</dd>";
        QTest::newRow("cell after cell") << "<table><tr><td>1<td>2</td></tr><tr><td>3"
                                         << "</td>";
        // A new tr ends both the open td and the open tr around it, so the answer is the new row
        // and not the cell.
        QTest::newRow("row after row") << "<table><tr><td>1<tr>"
                                       << "</tr>";
        // Inside script the "<div>" in the string is plain text. The rows for style, textarea and
        // title hold the same rule for the other elements whose content has no tags.
        QTest::newRow("script holds no tags") << "<body><script>var s = '<div>';"
                                              << "</script>";
        QTest::newRow("style holds no tags") << "<style>p { content: '<b>'; }"
                                             << "</style>";
        QTest::newRow("textarea holds no tags") << "<form><textarea><b>bold"
                                                << "</textarea>";
        QTest::newRow("title holds no tags") << "<head><title><i>x"
                                             << "</title>";
        // Once the script has its end tag, tags count again, and the "<" of "a < b" must not have
        // left anything open.
        QTest::newRow("after a raw-text element") << "<body><script>if (a < b) {}</script>"
                                                  << "</body>";
        QTest::newRow("comment holds no tags") << "<div><!-- <span> -->"
                                               << "</div>";
        // The ">" within the quotes does not end the tag and the "<i>" there opens nothing, so the
        // a is the only open element.
        QTest::newRow("attribute holding >") << "<a title=\"a > b <i>\" href=\"x\">link"
                                             << "</a>";
        QTest::newRow("single quotes") << "<p class='x>y'>z"
                                       << "</p>";
        // In HTML the slash of "<div/>" has no effect and the div stays open. Inside svg, as the
        // path row shows, the same slash does close the element.
        QTest::newRow("self-closing slash of HTML") << "<div/>text"
                                                    << "</div>";
        QTest::newRow("inside svg the slash closes") << "<svg><path d=\"M0\"/>"
                                                     << "</svg>";
        QTest::newRow("Japanese text") << "<p>日本語の<b>太字"
                                       << "</b>";
        QTest::newRow("head ends at body") << "<html><head><title>t</title><body>"
                                           << "</body>";
        // "</b>" closes the i inside it as well. Were only the b taken off, "</i>" would be
        // offered instead of "</div>".
        QTest::newRow("end tag pops through") << "<div><b><i>x</b>"
                                              << "</div>";
        // The open div lies more than 6000 characters before the caret, so the search has to carry
        // on over all the pieces of the line.
        QTest::newRow("a long line in pieces") << "<div>" + longLine() << "</div>";
    }
    void endTagCompleted() {
        QFETCH(QString, before);
        QFETCH(QString, completed);
        const QString text = before + QStringLiteral("\nafter");
        // The box holds each line end as one "\n", so the CRs of the row are left out of the caret
        // position. "<DIV>\r\n<B>text" has 14 characters with one CR, which puts the caret at 13.
        startWith(text, int(before.size()) - int(before.count(u'\r')));
        type(QStringLiteral("</"));
        // This is the text up to the caret after typing. Since it has to end with the completed
        // tag, the caret is checked too: it must stand behind the added ">".
        const QString expected = f->box().Text().left(f->box().SelStart());
        QVERIFY2(expected.endsWith(completed), qPrintable(expected.right(40)));
        // The completion goes in at the caret and must leave the line after it as it was.
        QVERIFY(f->box().Text().endsWith(QStringLiteral("\nafter")));
    }

    // In these rows "</" has to stay as typed. Two of them do have an open div, but the caret is
    // in a comment or in an attribute value, where "</" is no end tag.
    void nothingOpenLeavesTheSlash_data() {
        QTest::addColumn<QString>("before");
        QTest::newRow("empty") << "";
        QTest::newRow("all closed") << "<p>a</p><div>b</div>";
        QTest::newRow("inside a comment") << "<div><!-- ";
        QTest::newRow("inside a start tag's value") << "<div title=\"";
        QTest::newRow("only void elements") << "<br><img src=a>";
    }
    void nothingOpenLeavesTheSlash() {
        QFETCH(QString, before);
        startWith(before, int(before.size()));
        type(QStringLiteral("</"));
        QCOMPARE(f->box().Text(), before + QStringLiteral("</"));
    }

    // One undo takes the completed name back and leaves "</"; the completion
    // is one write of the preview's source.
    void undoLeavesTheSlash() {
        f->box().setText(QStringLiteral("<div>text"));
        // Drops whatever undo steps exist from setting the text, so that the undo below can only
        // reach the typing and the completion.
        f->box().document()->clearUndoRedoStacks();
        f->box().setSelStart(9);
        int changes = 0;
        // Connected after the text is set, so only the edits made by typing are counted.
        connect(f->form->RichTextBox1, &editing::RichTextBox::Change, this, [&] { ++changes; });
        type(QStringLiteral("<"));
        type(QStringLiteral("/"));
        QCOMPARE(f->box().Text(), QStringLiteral("<div>text</div>"));
        QCOMPARE(changes, 3); // '<', '/', and the name with '>'
        // A single undo takes back "div>" and keeps both typed characters. If the completion were
        // joined to the typed slash, the slash would go with it.
        f->trigger("EditUndo");
        QCOMPARE(f->box().Text(), QStringLiteral("<div>text</"));
        f->trigger("EditRedo");
        QCOMPARE(f->box().Text(), QStringLiteral("<div>text</div>"));
    }

    void endTagsFollowTheCheckItem() {
        QAction *item = f->action("mnuAutoCloseTags");
        QVERIFY(item && item->isCheckable());
        QVERIFY(item->isChecked()); // on at first start
        // The item starts checked, so one trigger switches it off, and the new state must be in
        // the settings file right away.
        f->trigger("mnuAutoCloseTags");
        QCOMPARE(f->settingsFile("AutoCloseTags.ini"), QByteArray("False\r\n"));
        startWith(QStringLiteral("<div>"), 5);
        type(QStringLiteral("</"));
        QCOMPARE(f->box().Text(), QStringLiteral("<div></"));
        // Kept for the next start.
        f->start();
        // The action is looked up again because "item" was fetched before the second start.
        // Unchecked here means the stored state was read, as a first start has it checked.
        QVERIFY(!f->action("mnuAutoCloseTags")->isChecked());
    }

    // "first" lists the entries that must lead the list, in order, and "word" is the part of the
    // name typed so far. Rows whose first entry holds a double quote or ends in ">" are compared
    // with the inserted text, the others with the label.
    void completionContexts_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QString>("word");
        QTest::newRow("element names after <")
            << "<p>x</p><" << QStringList{"a", "abbr", "acronym"} << "";
        QTest::newRow("filtered by prefix") << "<bl" << QStringList{"blink", "blockquote"} << "bl";
        // The entries follow the case being typed: after "<DI" the labels themselves are in
        // capitals.
        QTest::newRow("any case") << "<DI" << QStringList{"DIALOG", "DIR", "DIV"} << "DI";
        QTest::newRow("end tag names") << "</h" << QStringList{"h1>", "h2>"} << "h";
        // An attribute is inserted with its equals sign and an empty pair of quotes, which is why
        // these rows spell out the quotes.
        QTest::newRow("attributes of the element first")
            << "<img " << QStringList{"align=\"\"", "alt=\"\"", "border=\"\""} << "";
        // Order is by group before alphabet: srcset belongs to img and comes before slot, which
        // any element may have, though slot sorts first.
        QTest::newRow("then the global ones")
            << "<img s" << QStringList{"sizes=\"\"", "src=\"\"", "srcset=\"\"", "slot=\"\""} << "s";
        QTest::newRow("event handlers are global")
            << "<div onc" << QStringList{"oncancel=\"\"", "oncanplay=\"\""} << "onc";
        QTest::newRow("attributes after a value")
            << "<a href=\"x.html\" t" << QStringList{"target=\"\"", "type=\"\""} << "t";
        QTest::newRow("enumerated value") << "<input type=\"ch" << QStringList{"checkbox"} << "ch";
        // With nothing typed yet the word is empty and no entry is filtered out, so this row
        // checks the full order of the values.
        QTest::newRow("value of the element's own")
            << "<ol type=\"" << QStringList{"1", "a", "A", "i", "I"} << "";
        QTest::newRow("target") << "<a target='_" << QStringList{"_blank", "_parent"} << "_";
        QTest::newRow("method") << "<form method=\"" << QStringList{"dialog", "get"} << "";
        QTest::newRow("dir") << "<p dir=\"" << QStringList{"ltr", "rtl", "auto"} << "";
        QTest::newRow("rel") << "<link rel=\"st" << QStringList{"stylesheet"} << "st";
        QTest::newRow("lang") << "<html lang=\"" << QStringList{"ja", "en"} << "";
        QTest::newRow("charset") << "<meta charset=\"ut" << QStringList{"utf8", "utf-8"} << "ut";
        QTest::newRow("unquoted value") << "<form method=p" << QStringList{"post"} << "p";
        // The label shows the name, two blanks and the character. The ampersand is not part of the
        // word, and "am" finds AMP and Amacr too, as case is ignored.
        QTest::newRow("character references")
            << "<p>Tom &am" << QStringList{"AMP  &", "Amacr  Ā", "amacr  ā", "amalg  ⨿", "amp  &"}
            << "am";
        QTest::newRow("reference in a value")
            << "<a title=\"&cop" << QStringList{"COPY  ©", "Copf  ℂ"} << "cop";
    }
    void completionContexts() {
        QFETCH(QString, before);
        QFETCH(QStringList, first);
        QFETCH(QString, word);
        // Called without a page: the text is one line, the caret is at its end, and the tokenizer
        // starts in the initial state of HTML.
        const std::optional<CompletionRequest> request =
            markupCompletion(before, int(before.size()), 0,
                             editing::initialSyntaxState(editing::SyntaxLanguage::Html));
        QVERIFY(request);
        // The request's start is where the typed word begins. For "<img s" it is 5, so the rest of
        // the line from there is "s".
        QCOMPARE(before.mid(request->start), word);
        QStringList labels, inserts;
        // The entries are narrowed by the typed word here, ignoring case, and labels and inserts
        // are kept in step so that either can be compared.
        for (const editing::CompletionEntry &e : request->entries) {
            if (e.label.startsWith(word, Qt::CaseInsensitive)) {
                labels << e.label;
                inserts << e.insert;
            }
        }
        // One look at the first expected entry decides for the whole row: "alt=\"\"" and "h1>" can
        // only be inserted texts, while "checkbox" is compared as a label.
        const QStringList &shown =
            first.first().contains(u'"') || first.first().endsWith(u'>') ? inserts : labels;
        // Only as many entries as the row names are compared, so names further down the list may
        // change without breaking the row.
        QCOMPARE(shown.mid(0, first.size()), first);
    }

    // In each of these places the request must be empty altogether, not merely a list without
    // entries. Some rows hold a "<" followed by a letter, which would open the list in ordinary
    // text.
    void noCompletionThere_data() {
        QTest::addColumn<QString>("before");
        QTest::newRow("text") << "<p>plain wor";
        QTest::newRow("comment") << "<!-- <di";
        QTest::newRow("script") << "<script>if (a <b";
        QTest::newRow("style") << "<style>p { x: <b";
        QTest::newRow("style attribute") << "<p style=\"color: r";
        QTest::newRow("unknown attribute's value") << "<p class=\"a";
        QTest::newRow("end tag attributes") << "</div c";
        QTest::newRow("a blank after <") << "a < b";
    }
    void noCompletionThere() {
        QFETCH(QString, before);
        QVERIFY(!markupCompletion(before, int(before.size()), 0,
                                  editing::initialSyntaxState(editing::SyntaxLanguage::Html)));
    }

    // The list as the user meets it: it opens as '<' is typed, filters as the
    // name goes on into the source, Enter puts the entry in as one undo step.
    void completionListWhileTyping() {
        f->showSized(1000, 700);
        f->box().setText(QStringLiteral("<body>\n\n</body>"));
        // Position 7 is the start of the empty line, after the six characters of "<body>" and its
        // line end.
        f->box().setSelStart(7);
        editing::CompletionPopup &list = help().completion();
        type(QStringLiteral("<"));
        QVERIFY(list.isOpen());
        type(QStringLiteral("se"));
        QCOMPARE(f->box().Text(), QStringLiteral("<body>\n<se\n</body>"));
        // The list has followed the two letters typed since it opened. The order matters below,
        // where one step down has to land on "section".
        QCOMPARE(shownLabels(f->box()).mid(0, 3), (QStringList{"search", "section", "select"}));
        QTest::keyClick(f->form->RichTextBox1, Qt::Key_Down);
        QCOMPARE(list.currentRow(), 1);
        QCOMPARE(f->box().Text(), QStringLiteral("<body>\n<se\n</body>")); // no key taken as text
        int changes = 0;
        // The counter starts only now, so the three typed characters are left out and one change
        // means that Enter made a single edit.
        connect(f->form->RichTextBox1, &editing::RichTextBox::Change, this, [&] { ++changes; });
        QTest::keyClick(f->form->RichTextBox1, Qt::Key_Return);
        QCOMPARE(f->box().Text(), QStringLiteral("<body>\n<section\n</body>"));
        QCOMPARE(changes, 1);
        QVERIFY(!list.isOpen());
        // The undo restores the half-typed "<se" and not the empty line, so the entry is a step
        // apart from the typing before it.
        f->trigger("EditUndo");
        QCOMPARE(f->box().Text(), QStringLiteral("<body>\n<se\n</body>"));
    }

    void attributeListPutsTheCaretInTheValue() {
        f->showSized(1000, 700);
        f->box().setText(QStringLiteral("<input>"));
        // Position 6 is just before the ">" of "<input>", so the attribute is typed inside the
        // tag.
        f->box().setSelStart(6);
        type(QStringLiteral(" ty"));
        editing::CompletionPopup &list = help().completion();
        QCOMPARE(shownLabels(f->box()).value(0), QStringLiteral("type"));
        QTest::keyClick(f->form->RichTextBox1, Qt::Key_Tab);
        QCOMPARE(f->box().Text(), QStringLiteral("<input type=\"\">"));
        // "<input type=\"" has 13 characters, so the caret stands between the two quotes, ready
        // for the value.
        QCOMPARE(f->box().SelStart(), 13);
        // The values of type open at once.
        QVERIFY(list.isOpen());
        QCOMPARE(shownLabels(f->box()).value(0), QStringLiteral("button"));
    }

    void completionListCloses() {
        f->showSized(1000, 700);
        editing::CompletionPopup &list = help().completion();
        f->box().setText(QStringLiteral("<p></p>"));
        f->box().setSelStart(3);
        type(QStringLiteral("<"));
        QVERIFY(list.isOpen());
        QTest::keyClick(f->form->RichTextBox1, Qt::Key_Escape);
        QVERIFY(!list.isOpen());
        // Escape closes the list only; the typed "<" stays in the text.
        QCOMPARE(f->box().Text(), QStringLiteral("<p><</p>"));
        // Escape holds for that one list. The next letter of the name opens it again.
        type(QStringLiteral("d"));
        QVERIFY(list.isOpen());
        QTest::keyClick(f->form->RichTextBox1, Qt::Key_Left); // the caret moves away
        QVERIFY(!list.isOpen());
        // The caret went left past the d, so the z lands right after the "<" and the word before
        // the caret is just "z".
        type(QStringLiteral("z"));
        QVERIFY(!list.isOpen()); // no element starts with z
        f->trigger("mnuCompletion");
        QCOMPARE(f->settingsFile("Completion.ini"), QByteArray("False\r\n"));
        // At the start of the text a "<" would open the list if the item were still on, so the
        // closed list below is due to the setting.
        f->box().setSelStart(0);
        type(QStringLiteral("<"));
        QVERIFY(!list.isOpen());
    }

    // A range runs from the first character of a tag to the position after its ">". In "matched"
    // the tag at the caret comes first and its partner second, so the same pair appears in both
    // orders depending on the caret.
    void matchingTag_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QList<TextRange>>("matched");
        QTest::addColumn<QList<TextRange>>("unmatched");
        using R = QList<TextRange>;
        const QString nested = QStringLiteral("<div>\n  <div>x</div>\n</div>");
        QTest::newRow("start tag to its end tag across lines")
            << nested << 1 << R{{0, 5}, {21, 27}} << R{};
        QTest::newRow("end tag to its start tag") << nested << 23 << R{{21, 27}, {0, 5}} << R{};
        QTest::newRow("inner pair") << nested << 9 << R{{8, 13}, {14, 20}} << R{};
        // A caret right behind the ">" still belongs to the tag that ends there.
        QTest::newRow("caret just after the tag") << nested << 5 << R{{0, 5}, {21, 27}} << R{};
        QTest::newRow("unmatched start tag")
            << QStringLiteral("<section>\n<p>a</p>") << 0 << R{} << R{{0, 9}};
        QTest::newRow("unmatched end tag")
            << QStringLiteral("<p>a</p>\n</div>") << 11 << R{} << R{{9, 15}};
        // A void element has no end tag, so "</br>" is reported as unmatched and is not paired
        // with the br before it.
        QTest::newRow("end tag of a void element")
            << QStringLiteral("<br></br>") << 6 << R{} << R{{4, 9}};
        QTest::newRow("void element lacks nothing") << QStringLiteral("<br>") << 1 << R{} << R{};
        // The li at the caret has no end tag of its own, but the next li ends it. Neither a pair
        // nor an unmatched mark may appear.
        QTest::newRow("optional end lacks nothing")
            << QStringLiteral("<ul><li>a<li>b</ul>") << 5 << R{} << R{};
        QTest::newRow("tags in a comment do not count")
            << QStringLiteral("<b><!-- </b> -->x</b>") << 1 << R{{0, 3}, {17, 21}} << R{};
        QTest::newRow("tags in a script do not count")
            << QStringLiteral("<b><script>'</b>'</script></b>") << 1 << R{{0, 3}, {26, 30}} << R{};
        QTest::newRow("script to its end tag")
            << QStringLiteral("<script>a<b</script>") << 2 << R{{0, 8}, {11, 20}} << R{};
        QTest::newRow("attribute holding > and a tag")
            << QStringLiteral("<a title=\"<a>\">x</a>") << 2 << R{{0, 15}, {16, 20}} << R{};
        // The caret is on the second line of the tag, so finding the tag means looking back over
        // the line end.
        QTest::newRow("tag over two lines")
            << QStringLiteral("<div\n class=\"x\">y</div>") << 8 << R{{0, 16}, {17, 23}} << R{};
        QTest::newRow("not in a tag") << QStringLiteral("<p>text</p>") << 5 << R{} << R{};
        const QString line = longLine();
        const QString pieces = QStringLiteral("<div>") + line + QStringLiteral("</div>");
        // "</div>" has six characters, so the end tag runs from end - 6 to end and a caret at end
        // - 2 is inside it.
        const int end = int(pieces.size());
        QTest::newRow("across the pieces of a long line")
            << pieces << end - 2 << R{{end - 6, end}, {0, 5}} << R{};
        QTest::newRow("from the start over the pieces")
            << pieces << 2 << R{{0, 5}, {end - 6, end}} << R{};
    }
    void matchingTag() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QList<TextRange>, matched);
        QFETCH(QList<TextRange>, unmatched);
        f->box().setText(text);
        f->box().setSelStart(caret);
        page_editor::TagMatcher &tags = help().tags();
        // Refreshed by hand, so that the marks read next belong to the text and caret just set.
        tags.refresh();
        QCOMPARE(tags.marks().matched(), matched);
        QCOMPARE(tags.marks().unmatched(), unmatched);
        // The marks are no part of the text.
        QCOMPARE(f->box().Text(), text);
    }

    // Each of the 20000 lines holds a "</body>" in a comment, and the script holds one more in a
    // string. The jump has to pass over all of them to reach the real pair.
    void matchingTagFarAwayInALargePage() {
        QString page = QStringLiteral("<body>\n");
        for (int k = 0; k < 20000; ++k)
            page +=
                QStringLiteral("<p class=\"c\">line %1 <b>bold</b> <!-- </body> --></p>\n").arg(k);
        page += QStringLiteral("<script>x = '</body>';</script>\n</body>");
        f->box().setText(page);
        // The page ends in the seven characters of "</body>", so this is the position just after
        // its "</".
        const int endTag = int(page.size()) - 5;
        f->box().setSelStart(endTag);
        f->trigger("mnuMatchingTag");
        QCOMPARE(f->box().SelStart(), 0);
        // The way back ends at the start of the end tag, seven from the end, and not where the
        // caret stood before the first jump.
        f->trigger("mnuMatchingTag");
        QCOMPARE(f->box().SelStart(), int(page.size()) - 7);
    }

    // The new shortcuts are free ones: no two items of the window share one.
    void shortcutsAreFree() {
        QHash<QKeySequence, QString> taken;
        QSet<QAction *> seen;
        const auto note = [&](QAction *a) {
            // Items without a shortcut are passed over, as they would otherwise all clash on the
            // empty one.
            if (seen.contains(a) || a->shortcut().isEmpty())
                return;
            seen.insert(a);
            // A failed check returns from the lambda only, so the loop goes on and reports further
            // clashes as well.
            QVERIFY2(!taken.contains(a->shortcut()),
                     qPrintable(a->objectName() + " and " + taken.value(a->shortcut())));
            taken.insert(a->shortcut(), a->objectName());
        };
        // The search covers children at every depth, so items of submenus and toolbars that belong
        // to the form are included.
        for (QAction *a : f->form->findChildren<QAction *>())
            note(a);
        QCOMPARE(f->action("mnuMatchingTag")->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
        QCOMPARE(f->action("mnuCheckHtml")->shortcut(), QKeySequence(Qt::Key_F10));
        // The new menu comes after the designed ones.
        const QList<QAction *> menus = f->form->menuBar()->actions();
        QCOMPARE(menus.last()->text(), QStringLiteral("検証(&V)"));
        QCOMPARE(menus.at(menus.size() - 2)->text(), QStringLiteral("ヘルプ(&H)"));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included below it for its
// slots to be found and linked.
QTEST_MAIN(TestMarkupHelp)
#include "tst_markup_help.moc"
