/*
 * Checks the syntax tokenizer by colouring short snippets and comparing the kind of one chosen
 * part with the kind expected. A table of rows gives the language, the snippet, the part and the
 * kind; a helper runs the tokenizer over the snippet and flattens its tokens into one kind per
 * character, which the test then reads at the part's position. Rows spanning several lines depend
 * on the state handed from line to line, so they test that state as much as the tokens. A separate
 * test packs such a state and unpacks it again.
 */
#include "editing/view/syntax_tokenizer.h"

#include <QTest>

using editing::SyntaxLanguage;
using editing::SyntaxState;
using editing::SyntaxTokens;
using editing::TokenKind;

// QVariant must know both enums, because the test table stores its cells as variants and QFETCH
// takes them out by type.
Q_DECLARE_METATYPE(TokenKind)
Q_DECLARE_METATYPE(SyntaxLanguage)

namespace {

// The kind of every character of a text, tokenized line by line with the
// state carried from each line to the next.
QList<TokenKind> kindsOf(const QString &text, SyntaxLanguage language) {
    // Characters that no token covers, line breaks among them, keep Plain. A row expecting Plain
    // therefore passes whether the tokenizer emits a Plain token or none at all.
    QList<TokenKind> kinds(text.size(), TokenKind::Plain);
    SyntaxState state = editing::initialSyntaxState(language);
    qsizetype lineStart = 0;
    for (const QString &line : text.split(u'\n')) {
        SyntaxTokens tokens;
        // The state passes through atLineEnd before the next line sees it, so the next line starts
        // from the state as it stands after the break, not after the last character.
        state = editing::atLineEnd(editing::tokenizeLine(line, state, language, &tokens));
        for (const editing::SyntaxToken &t : tokens) {
            // Token positions count from the start of their line, so lineStart is added to reach
            // the place in the whole text. Where tokens overlap, the later one in the list wins.
            for (int k = t.start; k < t.start + t.length; ++k)
                kinds[lineStart + k] = t.kind;
        }
        // The extra 1 is the line break that split() removed. For "ab\ncd" the second line starts
        // at 2 + 1 = 3, the index of "c" in the text.
        lineStart += line.size() + 1;
    }
    return kinds;
}

} // namespace

// Qt Test runs kindsOfSnippets once for each row of the function with the same name and the suffix
// _data, so a new case needs only a new row.
class TestSyntaxTokenizer : public QObject {
    Q_OBJECT

private slots:
    void kindsOfSnippets_data();
    void kindsOfSnippets();
    void statePacksAndUnpacks();
};

void TestSyntaxTokenizer::kindsOfSnippets_data() {
    QTest::addColumn<SyntaxLanguage>("language");
    QTest::addColumn<QString>("snippet");
    QTest::addColumn<QString>("part"); // "|x": the second occurrence of x
    QTest::addColumn<TokenKind>("kind");
    const auto html = SyntaxLanguage::Html;
    const auto script = SyntaxLanguage::Script;
    // Snippets hold Japanese text, so they are decoded as UTF-8; positions and lengths afterwards
    // count QChars, not bytes.
    auto row = [](const char *name, SyntaxLanguage language, const char *snippet, const char *part,
                  TokenKind kind) {
        QTest::newRow(name) << language << QString::fromUtf8(snippet) << QString::fromUtf8(part)
                            << kind;
    };
    row("tag name", html, "<P align=\"center\">本文</P>", "<P", TokenKind::Tag);
    row("closing tag", html, "<P>本文</P>", "</P", TokenKind::Tag);
    row("tag end", html, "<BR>x", ">", TokenKind::Tag);
    row("attribute", html, "<P align=\"center\">", "align", TokenKind::Attribute);
    row("quoted value", html, "<P align=\"center\">", "\"center\"", TokenKind::Value);
    row("single-quoted value", html, "<P align='left'>", "'left'", TokenKind::Value);
    row("unquoted value", html, "<TABLE border=1 width=80%>", "80%", TokenKind::Value);
    row("text stays plain", html, "<B>太字</B>", "太字", TokenKind::Plain);
    row("comment", html, "a<!-- メモ -->b", "<!-- メモ -->", TokenKind::Comment);
    row("text after a comment", html, "<!-- x -->after", "after", TokenKind::Plain);
    // The middle line has no comment mark of its own, so only the carried state can make it a
    // comment.
    row("comment across lines", html, "<!-- one\ntwo\nthree -->\n<P>", "two", TokenKind::Comment);
    row("tag after a comment across lines", html, "<!-- one\ntwo -->\n<P>", "<P", TokenKind::Tag);
    row("named entity", html, "a&amp;b", "&amp;", TokenKind::Entity);
    row("numeric entity", html, "&#12354;", "&#12354;", TokenKind::Entity);
    row("entity without semicolon", html, "&copy 2024", "&copy", TokenKind::Entity);
    row("lone ampersand", html, "a & b", "&", TokenKind::Plain);
    row("doctype", html, "<!DOCTYPE html>\n<html>", "<!DOCTYPE html>", TokenKind::Doctype);
    row("tag across lines", html, "<IMG src=\"a.png\"\n alt=\"絵\">", "alt", TokenKind::Attribute);
    row("value across lines", html, "<A title=\"one\ntwo\">x</A>", "two", TokenKind::Value);
    row("text after value across lines", html, "<A title=\"one\ntwo\">x</A>", "x",
        TokenKind::Plain);
    row("CSS selector", html, "<style>\nbody { color: red; }\n</style>", "body",
        TokenKind::Selector);
    row("CSS property", html, "<style>\nbody { color: red; }\n</style>", "color",
        TokenKind::Property);
    row("CSS value stays plain", html, "<style>\nbody { color: red; }\n</style>", "red",
        TokenKind::Plain);
    row("CSS length", html, "<style>p{margin:12px}</style>", "12px", TokenKind::Number);
    row("CSS colour", html, "<style>p{color:#ff0000}</style>", "#ff0000", TokenKind::Number);
    // The property stands on a line without a brace; the state must remember that the block is
    // open, or the name could pass for a selector.
    row("CSS property across lines", html, "<style>\np {\n  font-size: 9pt;\n}\n</style>",
        "font-size", TokenKind::Property);
    row("CSS comment across lines", html, "<style>\n/* one\ntwo */ p {}\n</style>", "two",
        TokenKind::Comment);
    row("CSS at-rule", html, "<style>@media print { p { x: y } }</style>", "@media",
        TokenKind::Keyword);
    row("CSS string", html, "<style>p{font-family:\"ＭＳ ゴシック\"}</style>", "\"ＭＳ ゴシック\"",
        TokenKind::String);
    row("style element ends", html, "<style>p{}</style>\n<P>", "</style", TokenKind::Tag);
    row("CSS in style attribute", html, "<P style=\"color: red\">", "color", TokenKind::Property);
    row("style attribute's quotes", html, "<P style=\"color: red\">", "\"", TokenKind::Value);
    row("JS keyword", html, "<script>\nvar x = 1;\n</script>", "var", TokenKind::Keyword);
    row("JS identifier stays plain", html, "<script>\nvar total = 1;\n</script>", "total",
        TokenKind::Plain);
    row("JS number", html, "<script>x = 42;</script>", "42", TokenKind::Number);
    row("JS string", html, "<script>alert(\"こんにちは\");</script>", "\"こんにちは\"",
        TokenKind::String);
    // The script reads 'it\'s'. If the escaped quote ended the string, the last quote would open a
    // new one and swallow the keyword.
    row("JS string with escaped quote", html, "<script>s = 'it\\'s'; if</script>", "if",
        TokenKind::Keyword);
    row("JS line comment", html, "<script>\nx(); // note\ny();\n</script>", "// note",
        TokenKind::Comment);
    row("JS code after a line comment", html, "<script>\n// note\nreturn;\n</script>", "return",
        TokenKind::Keyword);
    row("JS block comment across lines", html, "<script>\n/* one\ntwo */ var\n</script>", "two",
        TokenKind::Comment);
    row("JS after block comment", html, "<script>\n/* one\ntwo */ var\n</script>", "var",
        TokenKind::Keyword);
    row("JS template across lines", html, "<script>\nx = `one\ntwo`; if\n</script>", "two",
        TokenKind::String);
    row("script element ends", html, "<script>var a;</script>\nvar", "var", TokenKind::Keyword);
    // The same word has two kinds in this snippet: the bar picks the one after the element, where
    // HTML text has resumed.
    row("text after script is HTML", html, "<script>var a;</script>\nvar", "|var",
        TokenKind::Plain);
    row("script's closing tag", html, "<script>a;</script>", "</script", TokenKind::Tag);
    // Inside a script element the marker must not open an HTML comment, or the whole function
    // would be coloured as one.
    row("script hidden in a comment", html,
        "<SCRIPT language=\"JavaScript\">\n<!--\nfunction f() {}\n//-->\n</SCRIPT>", "function",
        TokenKind::Keyword);
    row("hiding marker is a comment", html, "<script>\n<!--\nf();\n// -->\n</script>", "<!--",
        TokenKind::Comment);
    row("JS in event attribute", html, "<BODY onLoad=\"if (a) f()\">", "if", TokenKind::Keyword);
    row("event attribute's name", html, "<BODY onLoad=\"f()\">", "onLoad", TokenKind::Attribute);
    row("JS string in event attribute", html, "<A onClick=\"alert('やあ')\">", "'やあ'",
        TokenKind::String);
    // With the Script language the text starts as code, with no script tag needed before it.
    row("script file: keyword", script, "function f() {\n  return 1;\n}", "return",
        TokenKind::Keyword);
    row("script file: script tag", script, "<script type=\"text/javascript\">\nvar a;\n</script>",
        "<script", TokenKind::Tag);
    row("script file: tag's attribute", script, "<script type=\"text/javascript\">", "type",
        TokenKind::Attribute);
    row("script file: JS inside the element", script,
        "<script type=\"text/javascript\">\nvar a;\n</script>", "var", TokenKind::Keyword);
    row("script file: closing tag", script, "var a;\n</script>", "</script", TokenKind::Tag);
    row("script file: comment", script, "/* note */ var", "/* note */", TokenKind::Comment);
}

void TestSyntaxTokenizer::kindsOfSnippets() {
    QFETCH(SyntaxLanguage, language);
    QFETCH(QString, snippet);
    QFETCH(QString, part);
    QFETCH(TokenKind, kind);
    qsizetype from = 0;
    if (part.startsWith(u'|')) {
        part = part.mid(1);
        // Searching from one past the first match finds the second. In "<script>var
        // a;</script>\nvar" the first "var" is at 8, so the search starts at 9 and finds 24.
        from = snippet.indexOf(part) + 1;
    }
    const qsizetype at = snippet.indexOf(part, from);
    // A part missing from its snippet is a mistake in the row; stopping here keeps -1 from being
    // used as an index.
    QVERIFY(at >= 0);
    const QList<TokenKind> kinds = kindsOf(snippet, language);
    // Every character of the part must have the kind, so a token that stops short fails too; the
    // message gives the offset within the part and the kind's number.
    for (qsizetype k = at; k < at + part.size(); ++k)
        QVERIFY2(kinds[k] == kind,
                 qPrintable(
                     QStringLiteral("character %1 is of kind %2").arg(k - at).arg(int(kinds[k]))));
}

// All fields are set at once, so that one overwriting another in the packed form would show. The
// combination need not arise from real text.
void TestSyntaxTokenizer::statePacksAndUnpacks() {
    SyntaxState s;
    s.mode = SyntaxState::Style;
    s.element = SyntaxState::ClosingTag;
    s.embedded = SyntaxState::ScriptInValue;
    s.js = SyntaxState::JsTemplate;
    s.css = SyntaxState::CssValues;
    s.cssComment = true;
    const SyntaxState back = SyntaxState::unpack(s.pack());
    QCOMPARE(back.mode, s.mode);
    QCOMPARE(back.element, s.element);
    QCOMPARE(back.embedded, s.embedded);
    QCOMPARE(back.js, s.js);
    QCOMPARE(back.css, s.css);
    QCOMPARE(back.cssComment, s.cssComment);
}

// No application object is created; the tests work on strings alone and need no event loop.
QTEST_APPLESS_MAIN(TestSyntaxTokenizer)
#include "tst_syntax_tokenizer.moc"
