// The source view over a real text control: colours for display only and
// only where shown, the line-number gutter, their check items and settings
// files, and the shared Edit items undo and redo, replace all, auto-indent.
#include "editing/commands/editing_menus.h"
#include "editing/commands/search_state.h"
#include "editing/dialogs/common_dialog.h"
#include "editing/text/rich_text_box.h"
#include "editing/view/line_number_gutter.h"
#include "editing/view/syntax_painter.h"
#include "support/editing_programs.h"
#include "support/scripted_dialog_host.h"
#include "support/shared_menus.h"
#include "support/temp_settings.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using editing::EditingProgram;
using editing::RichTextBox;
using editing::TokenKind;

// The data tables below use both types as columns, and addColumn and QFETCH need them known to
// Qt's metatype system.
Q_DECLARE_METATYPE(const EditingProgram *)
Q_DECLARE_METATYPE(TokenKind)

namespace {

// A main window wired as the programs wire theirs, in its own settings folder.
struct Window {
    // The program handed to services is the constructor's parameter, not the member, so it does
    // not matter that the member is set after services. The box starts without a parent;
    // setCentralWidget gives it to the window, which then deletes it.
    explicit Window(const EditingProgram &program)
        : box(new RichTextBox), dialog(new editing::CommonDialog(&window)),
          services(*box, *dialog, state, &window, program), program(program) {
        window.setCentralWidget(box);
        addSharedMenus(window, program, services);
        window.resize(600, 400);
    }
    // Declared first and so destroyed last: services, which works on box and dialog, is gone
    // before the window deletes these two as its children.
    QMainWindow window;
    RichTextBox *box;
    editing::CommonDialog *dialog;
    editing::SearchState state;
    editing::EditingServices services;
    const EditingProgram &program;

    // Looks the action up by its object name, so an item that was not added to the window gives
    // null.
    QAction *action(const editing::MenuText &text) {
        return window.findChild<QAction *>(QLatin1String(text.name));
    }
    // Returns void because QVERIFY leaves its function with a plain return. The focus is needed by
    // the tests that send keys to the box.
    void show() {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        box->setFocus();
    }
    // repaint() paints before it returns, where update() would only queue it. The tests look at
    // the display formats right after this call, so it has to be the immediate kind.
    void paint() { box->viewport()->repaint(); }
};

// Numbers start at 0. The block is a handle into the document; a number past the end gives an
// invalid block.
QTextBlock line(RichTextBox &box, int number) {
    return box.document()->findBlockByNumber(number);
}

// The colour a character of a line is shown in, by its display formats;
// nothing when it keeps the text's own.
std::optional<QColor> shownColor(const QTextBlock &block, int column) {
    std::optional<QColor> color;
    // Reads the layout's formats, which affect display only, and not the character formats stored
    // in the document. Ranges are half open, so start 3 and length 5 cover columns 3 to 7. If
    // ranges overlap, the last one in the list wins.
    for (const QTextLayout::FormatRange &r : block.layout()->formats()) {
        if (column >= r.start && column < r.start + r.length)
            color = r.format.foreground().color();
    }
    return color;
}

// With the default back colour the result fits only a box that is shown on white.
QColor kindColor(TokenKind kind, const QColor &back = Qt::white) {
    return editing::SyntaxColors::forBackground(back).byKind[size_t(kind)];
}

// The break goes between lines and not after the last: a count of 3 gives two breaks, so callers
// add their own before any text that follows.
QString manyLines(int count, const QString &line) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << line;
    return lines.join(u'\n');
}

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted by how
// bright the eye finds it. Black gives 0 and white 1.
double luminance(const QColor &c) {
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The lighter colour goes on top whatever the argument order, so the ratio is at least 1. Black on
// white gives 1.05 / 0.05 = 21, two equal colours give 1.
double contrast(const QColor &a, const QColor &b) {
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// Scripts one use of the replace form. The lambda runs later, when the form opens, so it captures
// by value; button is copied as a pointer only and must outlive the call, as a string literal
// does. The fields are filled before the click, since the click acts on what they hold.
void confirmReplace(ScriptedDialogHost &host, const QString &text, const QString &replacement,
                    bool matchCase, const char *button) {
    host.expectForm(QStringLiteral("frmRe"), [=](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(QStringLiteral("Text"))->setText(text);
        dialog.findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(replacement);
        dialog.findChild<QCheckBox *>(QStringLiteral("M"))->setChecked(matchCase);
        dialog.findChild<QPushButton *>(QLatin1String(button))->click();
        return dialog.result();
    });
}

// Makes the column and one row for each of the two programs; the _data slots that need nothing
// more just call it.
void programs() {
    QTest::addColumn<const EditingProgram *>("program");
    QTest::newRow("page editor") << &fixture::kPageProgram;
    QTest::newRow("script editor") << &fixture::kScriptProgram;
}

} // namespace

class TestSourceView : public QObject {
    Q_OBJECT

private slots:
    void shownLinesAreColouredAndOnlyThose();
    void colorsNeverReachTheTextOrItsFiles();
    void plainTextKeepsTheFontColour();
    void colorsAreReadableOnLightAndDarkBack();
    void editRecoloursTheLinesBelow();
    void farLineStartsInsideItsElement_data();
    void farLineStartsInsideItsElement();
    void editBelowKeepsWhatScrollingFoundAbove();
    void gutterTakesRoomInsideThePaneAndFollowsTheFont();
    void checkItemsSwitchAndPersist_data();
    void checkItemsSwitchAndPersist();
    void undoItemsFollowTheControl_data();
    void undoItemsFollowTheControl();
    void replaceAllCountsAndUndoesAtOnce_data();
    void replaceAllCountsAndUndoesAtOnce();
    void enterKeepsTheLeadingBlanks_data();
    void enterKeepsTheLeadingBlanks();
};

void TestSourceView::shownLinesAreColouredAndOnlyThose() {
    TempSettingsFolder settings;
    Window w(fixture::kPageProgram);
    // Columns in this line: P is at 1, class at 3 to 7, the quoted x at 10, text at 13 to 16, and
    // the entity starts at 18. The checks below pick a column inside each part.
    w.box->setText(manyLines(20000, QStringLiteral("<P class=\"x\">text &amp; more</P>")));
    w.show();
    const QTextBlock middle = line(*w.box, 10000);
    w.box->setSelStart(middle.position());
    // Setting the caret alone is not relied on to scroll; the middle line must be in view before
    // the paint, because only painted lines get colours.
    w.box->ensureCursorVisible();
    w.paint();
    QCOMPARE(shownColor(middle, 1), kindColor(TokenKind::Tag));       // <P
    QCOMPARE(shownColor(middle, 3), kindColor(TokenKind::Attribute)); // class
    QCOMPARE(shownColor(middle, 10), kindColor(TokenKind::Value));    // "x"
    QCOMPARE(shownColor(middle, 19), kindColor(TokenKind::Entity));   // &amp;
    QCOMPARE(shownColor(middle, 14), std::nullopt);                   // text
    // Far from what was shown (the top, then the middle), nothing was looked at.
    for (int far : {2000, 9000, 11000, 19000}) {
        // Both are checked: no user data means no state was stored for the line, no formats means
        // it was not coloured. The nearest of these lines is 1000 lines from the middle one, far
        // more than the window can show.
        QVERIFY(!line(*w.box, far).userData());
        QVERIFY(line(*w.box, far).layout()->formats().isEmpty());
    }
}

void TestSourceView::colorsNeverReachTheTextOrItsFiles() {
    TempSettingsFolder settings;
    QTemporaryDir dir;
    Window w(fixture::kPageProgram);
    w.box->setText(QStringLiteral("<!DOCTYPE html>\n<style>p { color: red }</style>\n"
                                  "<script>var a = \"s\"; // c\n</script>\n<P>&amp;</P>"));
    w.box->setSelStart(0);
    w.box->setSelLength(int(w.box->Text().size()));
    // Gives the text a real format of its own, so that the RTF output has something to keep
    // besides plain characters.
    w.box->setSelBold(true);
    w.box->setSelLength(0);
    w.show();
    // Collects the four forms the text can leave by, with highlighting on or off: the selection as
    // RTF and as text, then the two saved files. It paints first so that the colours are in place,
    // or cleared, when the output is made. The second call writes over the first call's files, so
    // their content is kept in the returned list.
    auto written = [&](bool highlighting) {
        w.services.view.setHighlighting(highlighting);
        w.paint();
        w.box->setSelStart(0);
        w.box->setSelLength(int(w.box->Text().size()));
        QStringList out{w.box->SelRTF(), w.box->SelText()};
        w.box->setSelLength(0);
        for (auto type : {RichTextBox::rtfRTF, RichTextBox::rtfText}) {
            const QString path = dir.filePath(QStringLiteral("out%1").arg(int(type)));
            w.box->SaveFile(path, type);
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            // Hex keeps every byte comparable, with no decoding that could hide a difference.
            out << QString::fromLatin1(f.readAll().toHex());
        }
        return out;
    };
    const QStringList on = written(true);
    QVERIFY(!line(*w.box, 4).layout()->formats().isEmpty());
    const QStringList off = written(false);
    QVERIFY(line(*w.box, 4).layout()->formats().isEmpty());
    QCOMPARE(on, off);
}

void TestSourceView::plainTextKeepsTheFontColour() {
    TempSettingsFolder settings;
    Window w(fixture::kPageProgram);
    w.box->setText(QStringLiteral("<B>word</B>"));
    w.box->setSelStart(0);
    // The whole line: 3 for the opening tag, 4 for the word, 4 for the closing tag.
    w.box->setSelLength(11);
    w.box->setSelColor(editing::ColorNumber(0x0000ff)); // red
    w.box->setSelLength(0);
    w.show();
    w.paint();
    const QTextBlock first = line(*w.box, 0);
    // Column 4 is the o of word. No display colour there lets the text's own red show through.
    QCOMPARE(shownColor(first, 4), std::nullopt);
    for (const QTextLayout::FormatRange &r : first.layout()->formats()) {
        // A colour and nothing else: the font and so the widths stay.
        QCOMPARE(r.format.properties().keys(), QList<int>{QTextFormat::ForegroundBrush});
    }
    // The colour number has red in its low byte, so 0x0000ff comes back as 255, 0, 0. This reads
    // the document's own format, which the highlighting must leave alone even under the tag.
    QCOMPARE(first.begin().fragment().charFormat().foreground().color(), QColor(255, 0, 0));
}

void TestSourceView::colorsAreReadableOnLightAndDarkBack() {
    for (const QColor back : {QColor(Qt::white), QColor(255, 255, 224), QColor(Qt::black),
                              QColor(0, 0, 128), QColor(40, 44, 52)}) {
        const editing::SyntaxColors colors = editing::SyntaxColors::forBackground(back);
        // Starts at 1, so entry 0 is not held to the ratio. The backgrounds run from white and
        // pale yellow to black, navy and dark grey.
        for (size_t k = 1; k < colors.byKind.size(); ++k)
            QVERIFY2(contrast(colors.byKind[k], back) >= 3.0,
                     qPrintable(QStringLiteral("kind %1 on %2").arg(k).arg(back.name())));
    }
}

void TestSourceView::editRecoloursTheLinesBelow() {
    TempSettingsFolder settings;
    Window w(fixture::kPageProgram);
    w.box->setText(QStringLiteral("first\n<B>second</B>\nthird"));
    w.show();
    w.paint();
    QCOMPARE(shownColor(line(*w.box, 1), 0), kindColor(TokenKind::Tag));
    w.box->setSelStart(0);
    w.box->setSelText(QStringLiteral("<!-- "));
    w.paint();
    QCOMPARE(shownColor(line(*w.box, 1), 0), kindColor(TokenKind::Comment));
    QCOMPARE(shownColor(line(*w.box, 2), 0), kindColor(TokenKind::Comment));
    w.box->setSelStart(int(w.box->Text().size()));
    w.box->setSelText(QStringLiteral(" -->"));
    w.box->setSelStart(0);
    w.box->setSelLength(5);
    w.box->setSelText(QString());
    w.paint();
    QCOMPARE(shownColor(line(*w.box, 1), 0), kindColor(TokenKind::Tag));
}

void TestSourceView::farLineStartsInsideItsElement_data() {
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<int>("column");
    QTest::addColumn<TokenKind>("kind");
    // In each row the same line is repeated 3000 times between opening and closing, and column is
    // where its colour is read. Outside its element the line would be coloured otherwise; the last
    // row is the counterpart, where the comment is already closed and the tag must show.
    QTest::newRow("script") << "<script>"
                            << "var total = total + 1;"
                            << "</script>" << 0 << TokenKind::Keyword;
    QTest::newRow("script's plain words") << "<script>"
                                          << "var total = total + 1;"
                                          << "</script>" << 4 << TokenKind::Plain;
    QTest::newRow("style") << "<style type=\"text/css\">"
                           << "p.note { color: red; }"
                           << "</style>" << 0 << TokenKind::Selector;
    QTest::newRow("comment") << "<!--"
                             << "<P>old text</P>"
                             << "-->" << 0 << TokenKind::Comment;
    QTest::newRow("text after a closed comment") << "<!-- x -->"
                                                 << "<P>text</P>"
                                                 << "" << 0 << TokenKind::Tag;
}

// A line far below where its element opens, never reached by scrolling,
// starts inside it all the same.
void TestSourceView::farLineStartsInsideItsElement() {
    QFETCH(QString, opening);
    QFETCH(QString, line);
    QFETCH(QString, closing);
    QFETCH(int, column);
    QFETCH(TokenKind, kind);
    TempSettingsFolder settings;
    Window w(fixture::kPageProgram);
    w.box->setText(QStringLiteral("<html>\n") + opening + u'\n' + manyLines(3000, line) + u'\n' +
                   closing + QStringLiteral("\n<P>end</P>"));
    w.show();
    const QTextBlock far = ::line(*w.box, 2500);
    w.box->verticalScrollBar()->setValue(2490);
    w.paint();
    // Plain text gets no display format at all, so it is expected as no colour and not as a colour
    // of its own.
    const std::optional<QColor> expected =
        kind == TokenKind::Plain ? std::nullopt : std::optional<QColor>(kindColor(kind));
    QCOMPARE(shownColor(far, column), expected);
}

// Scrolled down from the top, a long comment is known to go on; edits in
// it that end it and open it again, many of them, do not make the lines above
// start from a guess.
void TestSourceView::editBelowKeepsWhatScrollingFoundAbove() {
    TempSettingsFolder settings;
    Window w(fixture::kPageProgram);
    w.box->setText(QStringLiteral("<script>\n/*\n") + manyLines(1200, QStringLiteral("x = 1;")) +
                   QStringLiteral("\n*/\n</script>"));
    w.show();
    QScrollBar *bar = w.box->verticalScrollBar();
    // Steps of 5 lines are smaller than the pane's height, so successive views overlap and no line
    // down to the last view is skipped.
    for (int top = 0; top <= 800; top += 5) {
        bar->setValue(top);
        w.paint();
    }
    QCOMPARE(shownColor(line(*w.box, 805), 0), kindColor(TokenKind::Comment));
    // Stays valid through all the rounds, because each edit inserts or removes text at this very
    // position and nothing before it changes.
    const int at = line(*w.box, 810).position();
    for (int round = 0; round < 80; ++round) {
        w.box->setSelStart(at);
        w.box->setSelText(QStringLiteral("*/"));
        w.paint();
        QCOMPARE(shownColor(line(*w.box, 811), 0), std::nullopt); // code again
        w.box->setSelStart(at);
        w.box->setSelLength(2);
        w.box->setSelText(QString());
        w.paint();
        QCOMPARE(shownColor(line(*w.box, 805), 0), kindColor(TokenKind::Comment));
        QCOMPARE(shownColor(line(*w.box, 811), 0), kindColor(TokenKind::Comment));
    }
}

void TestSourceView::gutterTakesRoomInsideThePaneAndFollowsTheFont() {
    TempSettingsFolder settings;
    Window w(fixture::kScriptProgram);
    w.box->setText(manyLines(150, QStringLiteral("x")));
    w.show();
    editing::LineNumberGutter &gutter = w.services.view.gutter();
    const int paneWidth = w.box->width();
    QVERIFY(gutter.isVisible());
    QVERIFY(gutter.gutterWidth() > 0);
    // The gutter sits in the box's left margin, so the margin has to match its width exactly, and
    // the pane itself keeps its width.
    QCOMPARE(w.box->leftMargin(), gutter.gutterWidth());
    QCOMPARE(gutter.height(), w.box->textArea().height());
    const int narrow = gutter.gutterWidth();
    w.box->setSelStart(0);
    w.box->setSelLength(int(w.box->Text().size()));
    w.box->setSelFontSize(24);
    w.box->setSelLength(0);
    // Checked with no paint in between: the wider gutter must follow from the change of font size
    // itself.
    QVERIFY(gutter.gutterWidth() > narrow);
    QCOMPARE(gutter.font().pointSizeF(), 24.0);
    w.services.view.setLineNumbers(false);
    QVERIFY(!gutter.isVisible());
    QCOMPARE(w.box->leftMargin(), 0);
    QCOMPARE(w.box->width(), paneWidth);
}

void TestSourceView::checkItemsSwitchAndPersist_data() {
    programs();
}

void TestSourceView::checkItemsSwitchAndPersist() {
    QFETCH(const EditingProgram *, program);
    TempSettingsFolder settings;
    // A file that cannot be opened reads as "missing", which sets it apart from one that exists
    // but is empty.
    const auto file = [&](const char *name) {
        QFile f(settings.filePath(QLatin1String(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
    };
    {
        // The inner scope destroys this window before the next one is made, so the second can
        // learn the state only from the settings files.
        Window w(*program);
        for (const editing::MenuText *item : {&program->highlight, &program->lineNumbers}) {
            QAction *action = w.action(*item);
            QVERIFY(action);
            QVERIFY(action->isCheckable());
            QVERIFY(action->isChecked()); // on with no settings file
        }
        w.action(program->highlight)->trigger();
        QVERIFY(!w.services.view.highlighting());
        QCOMPARE(file(program->view.highlightFile), QByteArray("False\r\n"));
        // Switching one item must write only that item's file.
        QCOMPARE(file(program->view.lineNumbersFile), QByteArray("missing"));
        w.action(program->lineNumbers)->trigger();
        QVERIFY(!w.services.view.lineNumbers());
        QCOMPARE(file(program->view.lineNumbersFile), QByteArray("False\r\n"));
        // Switched back on, so that the two files end up different, False and True. The second
        // window would not pass by using one value for both, nor by falling back to the default.
        w.action(program->lineNumbers)->trigger();
        QCOMPARE(file(program->view.lineNumbersFile), QByteArray("True\r\n"));
    }
    Window again(*program);
    QVERIFY(!again.action(program->highlight)->isChecked());
    QVERIFY(!again.services.view.highlighting());
    QVERIFY(again.action(program->lineNumbers)->isChecked());
    QVERIFY(again.services.view.lineNumbers());
}

void TestSourceView::undoItemsFollowTheControl_data() {
    programs();
}

void TestSourceView::undoItemsFollowTheControl() {
    QFETCH(const EditingProgram *, program);
    TempSettingsFolder settings;
    Window w(*program);
    w.box->setText(QStringLiteral("one"));
    QAction *undo = w.action(program->undo);
    QAction *redo = w.action(program->redo);
    QCOMPARE(undo->text(), QStringLiteral("元に戻す(&U)"));
    QCOMPARE(redo->text(), QStringLiteral("やり直し(&R)"));
    QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(redo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    // Loading text with setText is not a step that can be undone, so both items start disabled.
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    w.box->setSelStart(3);
    w.box->setSelText(QStringLiteral(" two"));
    QVERIFY(undo->isEnabled());
    // Created after the insertion, so the one change counted below is the undo's own.
    QSignalSpy changes(w.box, &RichTextBox::Change);
    undo->trigger();
    QCOMPARE(w.box->Text(), QStringLiteral("one"));
    QCOMPARE(changes.count(), 1);
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    redo->trigger();
    QCOMPARE(w.box->Text(), QStringLiteral("one two"));
    // What is typed after a command is a step of its own.
    w.show();
    // Redo leaves the caret after the restored text, so the keys land at the end. The two letters
    // form one step, apart from the insertion: the first Ctrl+Z removes both, the second removes "
    // two".
    QTest::keyClicks(w.box, QStringLiteral("xy"));
    QCOMPARE(w.box->Text(), QStringLiteral("one twoxy"));
    QTest::keyClick(w.box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.box->Text(), QStringLiteral("one two"));
    QTest::keyClick(w.box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.box->Text(), QStringLiteral("one"));
    QTest::keyClick(w.box, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w.box->Text(), QStringLiteral("one two"));
}

void TestSourceView::replaceAllCountsAndUndoesAtOnce_data() {
    QTest::addColumn<const EditingProgram *>("program");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("caret"); // after the last replacement
    const auto *page = &fixture::kPageProgram;
    const auto *script = &fixture::kScriptProgram;
    // Caret positions are in the new text: three replacements of one character each start at 0, 2
    // and 4, so the last ends at 5.
    QTest::newRow("any case") << page << "Cat cat CAT dog"
                              << "cat"
                              << "猫" << false << "猫 猫 猫 dog" << 3 << 5;
    QTest::newRow("match case") << script << "Cat cat CAT dog"
                                << "cat"
                                << "猫" << true << "Cat 猫 CAT dog" << 1 << 5;
    // The search must go on after each replacement and not inside it, or the new a would be found
    // again without end. Two are replaced, at 0 and 3, and the caret ends at 5.
    QTest::newRow("replacement holds the search") << page << "a-a"
                                                  << "a"
                                                  << "aa" << false << "aa-aa" << 2 << 5;
    QTest::newRow("empty replacement deletes") << script << "x1x2x\n3"
                                               << "x"
                                               << "" << false << "12\n3" << 3 << 2;
    // The CR LF in the replacement becomes a single break in the text, so each replacement is 5
    // characters long. The second starts at 7, after "a<BR>", a break and b, and ends at 12.
    QTest::newRow("line breaks") << page << "a\nb\nc"
                                 << "\n"
                                 << "<BR>\r\n"
                                 << false << "a<BR>\nb<BR>\nc" << 2 << 12;
    QTest::newRow("none") << script << "abc"
                          << "z"
                          << "y" << false << "abc" << 0 << 0;
}

void TestSourceView::replaceAllCountsAndUndoesAtOnce() {
    QFETCH(const EditingProgram *, program);
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(bool, matchCase);
    QFETCH(QString, after);
    QFETCH(int, count);
    QFETCH(int, caret);
    TempSettingsFolder settings;
    ScriptedDialogHost host;
    Window w(*program);
    w.box->setText(text);
    QSignalSpy changes(w.box, &RichTextBox::Change);
    // Both answers are scripted before the command is triggered, in the order they are needed:
    // first the form, then the message with the count.
    confirmReplace(host, search, replacement, matchCase, "Command3");
    host.expectMessage(editing::MessageAnswer::Ok, [count](const editing::MessageRequest &r) {
        QCOMPARE(r.text, QStringLiteral("%1 個の文字列を置き換えました。").arg(count));
        QCOMPARE(r.title, QStringLiteral("検索結果"));
        QCOMPARE(r.buttons, editing::MessageButtons::Ok);
        QCOMPARE(r.icon, editing::MessageIcon::None);
    });
    w.action(program->replace)->trigger();
    QVERIFY(host.verifyDone());
    QCOMPARE(w.box->Text(), after);
    // All replacements together give one Change, and a search that finds nothing gives none.
    QCOMPARE(changes.count(), count ? 1 : 0);
    // The search is remembered even when nothing was found, so Replace Next is enabled in the
    // "none" row too.
    QVERIFY(w.action(program->replaceNext)->isEnabled());
    QCOMPARE(w.state.ReStr, search);
    QCOMPARE(w.box->SelStart(), caret);
    QCOMPARE(w.box->SelLength(), 0);
    // With no replacement made there is no step to undo.
    if (!count)
        return;
    // A single undo takes back all the replacements and gives one more Change, 2 in total.
    w.action(program->undo)->trigger();
    QCOMPARE(w.box->Text(), text);
    QCOMPARE(changes.count(), 2);
}

void TestSourceView::enterKeepsTheLeadingBlanks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("after");
    QTest::newRow("spaces") << "    <P>" << 7 << "    <P>\n    ";
    QTest::newRow("tab and ideographic space") << "\t　x" << 3 << "\t　x\n\t　";
    QTest::newRow("split in the middle") << "  ab" << 3 << "  a\n  b";
    // Only the blanks before the caret are copied. Two stay on the old line and two are added to
    // the new one, in front of the two that were after the caret, which makes four before x.
    QTest::newRow("caret inside the blanks") << "    x" << 2 << "  \n    x";
    QTest::newRow("no blanks") << "ab" << 1 << "a\nb";
    QTest::newRow("second line") << "x\n  y" << 5 << "x\n  y\n  ";
}

void TestSourceView::enterKeepsTheLeadingBlanks() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, after);
    TempSettingsFolder settings;
    Window w(fixture::kScriptProgram);
    w.show();
    w.box->setText(text);
    w.box->setSelStart(caret);
    QSignalSpy changes(w.box, &RichTextBox::Change);
    // The box must be shown and have the focus by now for the key to reach it.
    QTest::keyClick(w.box, Qt::Key_Return);
    QCOMPARE(w.box->Text(), after);
    QCOMPARE(changes.count(), 1);
    // The text after the caret is unchanged, so the caret is that far from the end. For "  ab"
    // with the caret at 3 the tail is 1 and the new text is 7 long, which gives 6, just before b.
    QCOMPARE(w.box->SelStart(), int(after.size() - (text.size() - caret)));
    // The line break and the copied blanks are one step, so one undo brings back the text as it
    // was.
    w.action(w.program.undo)->trigger();
    QCOMPARE(w.box->Text(), text);
}

QTEST_MAIN(TestSourceView)
#include "tst_source_view.moc"
