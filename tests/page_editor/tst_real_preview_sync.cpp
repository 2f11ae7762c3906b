// Source and preview in step with the real engine: the element of the
// caret's source is found (or none), brought into view only when it is not
// in view, and the place the user points at in the preview finds its source;
// the page sees nothing of it.
#include "editing/app/app_setup.h"
#include "editing/files/text_codec.h"
#include "page_editor/preview/browser_setup.h"
#include "page_editor/preview/preview_patch.h"
#include "page_editor/preview/sync/fading_mark.h"
#include "page_editor/preview/sync/preview_sync.h"
#include "page_editor/preview/sync/source_places.h"
#include "page_editor/preview/sync/sync_view.h"
#include "page_fixture.h"
#include "page_script.h"
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QWebEngineView>
#include <QWheelEvent>

namespace {

// The part of the pages the caret visits; every element the table expects has an id.
const QByteArray kContent =
    "<h1 id=\"h\">Heading</h1>\n"
    "<p id=\"p1\" class=\"c\">First <b id=\"b1\">bold</b> text.</p>\n"
    "<!-- a comment -->\n"
    "<table id=\"t\"><tr><td id=\"c1\">one</td><td id=\"c2\">two</td></tr></table>\n"
    "<ul id=\"u\"><li id=\"l1\">first\n<li id=\"l2\">second</ul>\n"
    "<p id=\"e\">A &amp; B</p>\n"
    "<pre id=\"pre\">日本語の\r\n整形済み</pre>\n";

// The page with `extra` before its last paragraph.
QByteArray page(bool script, int fillers, const QByteArray &extra = {}) {
    QByteArray bytes = "<!DOCTYPE html>\r\n<html><head><title>Sync</title>\r\n"
                       "<meta name=\"x\" content=\"y\">\r\n</head><body>\r\n";
    for (int i = 0; i < fillers; ++i)
        bytes += "<p>filler paragraph " + QByteArray::number(i) + "</p>\r\n";
    bytes += kContent;
    if (script)
        bytes += "<script>var x = 1;</script>\n";
    bytes += extra + "<p id=\"last\">end</p>\n</body></html>\n";
    return bytes;
}

struct SyncedPreview : PageFixture {
    QWebEngineView *view = nullptr;
    std::unique_ptr<QSignalSpy> loads;
    std::unique_ptr<QSignalSpy> followed;
    std::unique_ptr<QSignalSpy> found;

    page_editor::PreviewSync &sync() const { return form->previewSync(); }

    void startShown() {
        form = std::make_unique<page_editor::Form1>(&page_editor::WebBrowser::create, state);
        view = qobject_cast<QWebEngineView *>(form->WebBrowser1->widget());
        form->resize(1200, 700);
        form->show();
        loads = std::make_unique<QSignalSpy>(view, &QWebEngineView::loadFinished);
        followed = std::make_unique<QSignalSpy>(&sync(), &page_editor::PreviewSync::caretFollowed);
        found = std::make_unique<QSignalSpy>(&sync(), &page_editor::PreviewSync::sourceShown);
    }
    // Opens the page and waits until it is loaded.
    void openShown(const QString &name, const QByteArray &bytes) {
        loads->clear();
        openDocument(name, bytes);
        QVERIFY(loads->wait(20000));
        loads->clear();
    }
    // Waits until the body's source is marked in runs.
    bool marked() {
        return QTest::qWaitFor(
            [&] {
                return evaluate(view,
                                QStringLiteral("!!(window.__pagelarkPreview && "
                                               "window.__pagelarkPreview.state.runs && "
                                               "window.__pagelarkPreview.state.runs.done)"),
                                page_editor::kPreviewWorld)
                    .toBool();
            },
            20000);
    }
    // Puts the caret at a position and waits for the preview's answer.
    QPair<QString, bool> followAt(int position) {
        if (box().SelStart() == position) {
            box().setSelStart(position + 1); // a move, so that it is followed
            followed->wait(20000);
        }
        followed->clear();
        box().setSelStart(position);
        if (!followed->wait(20000))
            return {QStringLiteral("(no answer)"), false};
        return {followed->last().at(0).toString(), followed->last().at(1).toBool()};
    }
    double scrollY() { return evaluate(view, QStringLiteral("window.scrollY")).toDouble(); }
    // A point of the page (CSS pixels, from the script world of the preview)
    // in the view's own coordinates.
    QPoint viewPoint(const QString &script) {
        const QVariantList at = evaluate(view, script, page_editor::kPreviewWorld).toList();
        if (at.size() != 2)
            return {-1, -1};
        return (QPointF(at[0].toDouble(), at[1].toDouble()) * view->zoomFactor()).toPoint();
    }
    // The middle of the character `offset` of an element's text, the element shown first.
    QPoint characterPoint(const QString &id, int offset) {
        return viewPoint(
            QStringLiteral(
                "(function (offset) {"
                "  const element = document.getElementById('%1');"
                "  element.scrollIntoView({block: 'center', behavior: 'instant'});"
                "  const walk = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);"
                "  for (let n = walk.nextNode(); n; n = walk.nextNode()) {"
                "    if (offset < n.data.length) {"
                "      const r = document.createRange();"
                "      r.setStart(n, offset); r.setEnd(n, offset + 1);"
                "      const b = r.getBoundingClientRect();"
                "      return [b.left + b.width / 2, b.top + b.height / 2];"
                "    }"
                "    offset -= n.data.length;"
                "  }"
                "  return null;"
                "})(%2)")
                .arg(id)
                .arg(offset));
    }
    QPoint elementPoint(const QString &id) {
        return viewPoint(QStringLiteral("(function () {"
                                        "  const element = document.getElementById('%1');"
                                        "  element.scrollIntoView({block: 'center', behavior: "
                                        "'instant'});"
                                        "  const b = element.getBoundingClientRect();"
                                        "  return [b.left + b.width / 2, b.top + b.height / 2];"
                                        "})()")
                             .arg(id));
    }
    // Whether the whole element is in the preview's view.
    bool inView(const QString &id) {
        return evaluate(view,
                        QStringLiteral("(function () {"
                                       "  const b = document.getElementById('%1')"
                                       "      .getBoundingClientRect();"
                                       "  return b.top >= 0 && b.bottom <= "
                                       "document.documentElement.clientHeight;"
                                       "})()")
                            .arg(id),
                        page_editor::kPreviewWorld)
            .toBool();
    }
    // Asks for the source of a point of the view, as the context menu does.
    QString goToSource(const QPoint &at) {
        found->clear();
        sync().goToSource(at);
        if (!found->wait(20000))
            return QStringLiteral("(no answer)");
        return found->last().at(0).toString();
    }
};

} // namespace

class TestRealPreviewSync : public QObject {
    Q_OBJECT
private slots:
    void caretFindsItsElement_data();
    void caretFindsItsElement();
    void previewMovesOnlyWhenTheElementIsNotInView();
    void typingIsFollowedOnceThePageHasIt();
    void reloadedPageShowsTheCaretsElement();
    void pageSeesNothingOfTheSync();
    void pointFindsItsSource_data();
    void pointFindsItsSource();
    void doubleClickOnTextGoesToSource();
    void contextMenuGoesToSource();
    void encodingsFollowAndFind_data();
    void encodingsFollowAndFind();
    void scrollFollowsScrollWithoutLoops();
    void followingSwitchedOffLeavesThePreview();
    void pageAskedForIsLoadingUntilItsLoadEnds();
};

void TestRealPreviewSync::caretFindsItsElement_data() {
    QTest::addColumn<bool>("script"); // a page with a script: loaded again, never patched
    QTest::addColumn<int>("fillers"); // paragraphs before the content
    QTest::addColumn<QString>("at");  // the caret just after this text (the first occurrence)
    QTest::addColumn<int>("back");    // characters before that
    QTest::addColumn<QString>("element");
    struct Row {
        const char *name;
        const char *at;
        int back;
        const char *element;
    };
    const Row rows[] = {
        {"in text", "Fir", 0, "p#p1"},
        {"in nested inline text", "bol", 0, "b#b1"},
        {"in the body's start tag", "<bo", 0, "body"},
        {"in a start tag", "<p id=\"p1\" cl", 0, "p#p1"},
        {"in an attribute value", "class=\"", 0, "p#p1"},
        {"in an end tag", "bold</b", 0, "b#b1"},
        {"between elements", "comment -->\n", 0, "body"},
        {"in the title", "<title>Sy", 0, ""},
        {"in the head between elements", "content=\"y\">", 0, ""},
        {"in a comment", "a comm", 0, ""},
        {"in a table cell", ">tw", 0, "td#c2"},
        {"between table cells", "one</td>", 0, "tr"},
        {"in a list item the parser closes", "firs", 0, "li#l1"},
        {"after a list item the parser closes", "first\n", 0, "li#l1"},
        {"after an entity", "A &amp;", 0, "p#e"},
        {"inside an entity", "A &am", 0, "p#e"},
        {"after CR LF in Japanese text", "整形", 0, "pre#pre"},
        {"at the top", "<!DOCTYPE", 9, "top"},
        {"after the end", "</html>\n", 0, "body"},
    };
    for (const bool script : {true, false}) {
        for (const int fillers : {0, 1500}) {
            if (script && fillers)
                continue;
            for (const Row &row : rows) {
                QTest::addRow("%s%s: %s", script ? "script page" : "page",
                              fillers ? ", in runs" : "", row.name)
                    << script << fillers << QString::fromUtf8(row.at) << row.back
                    << QString::fromUtf8(row.element);
            }
        }
    }
    QTest::newRow("script page: in a script") << true << 0 << "var " << 0 << "";
}

void TestRealPreviewSync::caretFindsItsElement() {
    QFETCH(bool, script);
    QFETCH(int, fillers);
    QFETCH(QString, at);
    QFETCH(int, back);
    QFETCH(QString, element);
    SyncedPreview f;
    f.startShown();
    f.openShown(QStringLiteral("sync.html"), page(script, fillers));
    if (fillers)
        QVERIFY(f.marked());
    const int found = int(f.box().Text().indexOf(at));
    QVERIFY(found >= 0);
    QCOMPARE(f.followAt(found + int(at.size()) - back).first, element);
}

void TestRealPreviewSync::previewMovesOnlyWhenTheElementIsNotInView() {
    SyncedPreview f;
    f.startShown();
    f.openShown(QStringLiteral("long.html"), page(false, 300));
    const QString text = f.box().Text();
    const auto at = [&](const char *find) { return int(text.indexOf(QLatin1String(find))); };
    using Followed = QPair<QString, bool>;
    auto *mark = f.view->findChild<page_editor::FadingMark *>();
    QVERIFY(mark);
    // In view: the preview stays.
    QCOMPARE(f.followAt(at("paragraph 2<") + 3), Followed(QStringLiteral("p"), false));
    QCOMPARE(f.scrollY(), 0.0);
    // Below the view: brought in, and marked.
    QCOMPARE(f.followAt(at(">end<") + 2), Followed(QStringLiteral("p#last"), true));
    QVERIFY(f.inView(QStringLiteral("last")));
    QVERIFY(mark->isVisible());
    const double bottom = f.scrollY();
    QVERIFY(bottom > 0);
    // A move inside it, and to the element just before it: in view, nothing moves.
    QCOMPARE(f.followAt(at(">end<") + 3), Followed(QStringLiteral("p#last"), false));
    QCOMPARE(f.followAt(at("A &amp;")), Followed(QStringLiteral("p#e"), false));
    QCOMPARE(f.scrollY(), bottom);
    // Above the view: the least distance, its top just below the top edge.
    QCOMPARE(f.followAt(at("paragraph 150<") + 3), Followed(QStringLiteral("p"), true));
    const double top =
        evaluate(f.view, QStringLiteral("document.body.children[150].getBoundingClientRect()"
                                        ".top"))
            .toDouble();
    QVERIFY2(top > 0 && top < 40, qPrintable(QString::number(top)));
    // The top of the source is the top of the page.
    QCOMPARE(f.followAt(0), Followed(QStringLiteral("top"), true));
    QCOMPARE(f.scrollY(), 0.0);
}

void TestRealPreviewSync::typingIsFollowedOnceThePageHasIt() {
    SyncedPreview f;
    f.startShown();
    f.openShown(QStringLiteral("long.html"), page(false, 600));
    QVERIFY(f.marked());
    f.followAt(int(f.box().Text().indexOf(QStringLiteral(">end<"))) + 4);
    // The reader scrolled back to the top; typing there brings the place back.
    evaluate(f.view, QStringLiteral("window.scrollTo(0, 0); 0"));
    QTRY_COMPARE_WITH_TIMEOUT(f.scrollY(), 0.0, 10000);
    f.loads->clear();
    f.followed->clear();
    for (const char key : {'q', 'r', 's'})
        QTest::keyClick(f.form->RichTextBox1, key);
    QTRY_VERIFY_WITH_TIMEOUT(!f.followed->isEmpty() && f.followed->last().at(1).toBool(), 20000);
    QCOMPARE(f.followed->last().at(0).toString(), QStringLiteral("p#last"));
    QVERIFY(f.inView(QStringLiteral("last")));
    // Patched, not loaded again, and the element shown holds what was typed.
    QCOMPARE(f.loads->count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(f.view, QStringLiteral("document.getElementById('last').textContent")).toString(),
        QStringLiteral("endqrs"), 20000);
    // An edit while the page still takes the one before: the caret's new
    // line is followed once the page has it, not on the page before it.
    f.followed->clear();
    f.box().setSelStart(int(f.box().Text().indexOf(QStringLiteral("paragraph 7<"))) + 10);
    f.box().setSelText(QStringLiteral("7"));
    f.box().setSelStart(int(f.box().Text().indexOf(QStringLiteral("endqrs"))) + 6);
    f.box().setSelText(QStringLiteral("</p>\r\n<h2 id=\"added\">added"));
    QVERIFY(f.followed->wait(20000));
    QCOMPARE(f.followed->first().at(0).toString(), QStringLiteral("h2#added"));
    QVERIFY(f.inView(QStringLiteral("added")));
}

void TestRealPreviewSync::reloadedPageShowsTheCaretsElement() {
    SyncedPreview f;
    f.startShown();
    QByteArray bytes = page(true, 300); // a script: every change loads the page again
    f.openShown(QStringLiteral("script.html"), bytes);
    const int end = int(f.box().Text().indexOf(QStringLiteral(">end<"))) + 4;
    f.followAt(end);
    evaluate(f.view, QStringLiteral("window.scrollTo(0, 0); 0"));
    QTRY_COMPARE_WITH_TIMEOUT(f.scrollY(), 0.0, 10000);
    f.loads->clear();
    f.followed->clear();
    QTest::keyClick(f.form->RichTextBox1, 'z');
    QVERIFY(f.loads->wait(20000));
    QTRY_VERIFY_WITH_TIMEOUT(!f.followed->isEmpty() && f.followed->last().at(1).toBool(), 20000);
    QCOMPARE(f.followed->last().at(0).toString(), QStringLiteral("p#last"));
    QVERIFY(f.inView(QStringLiteral("last")));
    QCOMPARE(
        evaluate(f.view, QStringLiteral("document.getElementById('last').textContent")).toString(),
        QStringLiteral("endz"));
    // The caret moved, the reader scrolled away, and the page is loaded
    // again by the browser command: his place first, then the caret's element.
    f.followAt(end - 1);
    evaluate(f.view, QStringLiteral("window.scrollTo(0, 0); 0"));
    QTRY_COMPARE_WITH_TIMEOUT(f.scrollY(), 0.0, 10000);
    f.followed->clear();
    f.loads->clear();
    f.trigger("OpUpdate");
    QVERIFY(f.loads->wait(20000));
    QVERIFY(f.followed->wait(20000));
    QCOMPARE(f.followed->last().at(0).toString(), QStringLiteral("p#last"));
    QVERIFY(f.inView(QStringLiteral("last")));
    // Once more with the caret where it was: the place he scrolled to stays.
    evaluate(f.view, QStringLiteral("window.scrollTo(0, 0); 0"));
    QTRY_COMPARE_WITH_TIMEOUT(f.scrollY(), 0.0, 10000);
    f.loads->clear();
    f.trigger("OpUpdate");
    QVERIFY(f.loads->wait(20000));
    QTest::qWait(500);
    QCOMPARE(f.scrollY(), 0.0);
}

void TestRealPreviewSync::pageSeesNothingOfTheSync() {
    SyncedPreview f;
    f.startShown();
    // The page watches its own document, its selection and its focus.
    QByteArray bytes = page(false, 200);
    bytes.replace("</head>",
                  "<script>window.seen = [];"
                  "new MutationObserver(function (records) {"
                  "  for (const r of records) seen.push(r.type + ' ' + r.target.nodeName); })"
                  ".observe(document, {subtree: true, childList: true, attributes: true,"
                  "  characterData: true});"
                  "document.addEventListener('selectionchange', function () {"
                  "  seen.push('selection'); });"
                  "window.addEventListener('focus', function () { seen.push('focus'); }, true);"
                  "</script></head>");
    f.openShown(QStringLiteral("watched.html"), bytes);
    const QString markup = QStringLiteral("document.documentElement.outerHTML");
    const QString loaded = evaluate(f.view, markup).toString();
    QVERIFY(loaded.contains(QStringLiteral("id=\"last\"")));
    evaluate(f.view, QStringLiteral("seen.length = 0; 0")); // what the parser did
    // Caret moves and jumps, and the way back from the page to the source.
    const QString text = f.box().Text();
    for (const char *place : {">end<", "<b id", "Heading", "class=\"", "<title>S", "paragraph 99<",
                              "A &amp;", "one</td>"})
        f.followAt(int(text.indexOf(QLatin1String(place))) + 2);
    QCOMPARE(f.goToSource(f.characterPoint(QStringLiteral("b1"), 1)), QStringLiteral("b#b1"));
    QCOMPARE(f.goToSource(f.elementPoint(QStringLiteral("c2"))), QStringLiteral("td#c2"));
    QCOMPARE(f.goToSource(f.characterPoint(QStringLiteral("e"), 2)), QStringLiteral("p#e"));
    f.followAt(0);
    QCOMPARE(evaluate(f.view, QStringLiteral("JSON.stringify(seen)")).toString(),
             QStringLiteral("[]"));
    QCOMPARE(evaluate(f.view, QStringLiteral("document.activeElement === document.body && "
                                             "getSelection().rangeCount === 0"))
                 .toBool(),
             true);
    QCOMPARE(evaluate(f.view, markup).toString(), loaded);
}

void TestRealPreviewSync::pointFindsItsSource_data() {
    QTest::addColumn<int>("fillers");
    QTest::addColumn<QString>("id");   // the element pointed at
    QTest::addColumn<int>("offset");   // a character of its text; -1: the element itself
    QTest::addColumn<QString>("find"); // the caret is put at this text
    QTest::addColumn<int>("shift");    // and so many characters after it
    QTest::addColumn<QString>("found");
    struct Row {
        const char *name;
        const char *id;
        int offset;
        const char *find;
        int shift;
        const char *found;
    };
    const Row rows[] = {
        {"text", "te", 6, "world", 0, "p#te"},
        {"first character", "te", 0, "Hello", 0, "p#te"},
        {"character entity", "en", 2, "&amp; Y", 0, "p#en"},
        {"after a character entity", "en", 4, "Y &lt;", 0, "p#en"},
        {"another character entity", "en", 6, "&lt;Z", 0, "p#en"},
        {"after numeric references", "nu", 5, "R!", 0, "p#nu"},
        {"second of two long references", "nr", 1, "&CounterClockwiseContourIntegral;x", 0, "p#nr"},
        {"image", "im", -1, "<img id", 0, "img#im"},
        {"nested inline elements", "ni", 2, "three", 2, "i#ni"},
        {"text after nested elements", "ne", 14, "four", 0, "p#ne"},
        {"Japanese text", "ja", 4, "強調", 0, "em"},
        {"white space kept", "ws", 12, "out<", 0, "pre#ws"},
        {"line after CR LF", "w2", 12, "second line", 1, "p#w2"},
    };
    for (const int fillers : {0, 1500}) {
        for (const Row &row : rows) {
            QTest::addRow("%s%s", row.name, fillers ? ", in runs" : "")
                << fillers << QString::fromUtf8(row.id) << row.offset << QString::fromUtf8(row.find)
                << row.shift << QString::fromUtf8(row.found);
        }
    }
}

void TestRealPreviewSync::pointFindsItsSource() {
    QFETCH(int, fillers);
    QFETCH(QString, id);
    QFETCH(int, offset);
    QFETCH(QString, find);
    QFETCH(int, shift);
    QFETCH(QString, found);
    SyncedPreview f;
    f.startShown();
    const QByteArray bytes =
        page(false, fillers,
             "<p id=\"te\">Hello world</p>\n"
             "<p id=\"en\">X &amp; Y &lt;Z&gt;</p>\n"
             "<p id=\"nu\">Q &#x3042;&#12354; R!</p>\n"
             "<p id=\"nr\">&CounterClockwiseContourIntegral;"
             "&CounterClockwiseContourIntegral;x</p>\n"
             "<p><img id=\"im\" src=\"none.png\" width=\"60\" height=\"40\" alt=\"\"></p>\n"
             "<p id=\"ne\">one <b>two <i id=\"ni\">three</i></b> four</p>\n"
             "<p id=\"ja\">日本語の<em>強調</em>文です。</p>\n"
             "<pre id=\"ws\">  spaced    out</pre>\r\n"
             "<p id=\"w2\">first line\r\nsecond line</p>\r\n");
    f.openShown(QStringLiteral("points.html"), bytes);
    if (fillers)
        QVERIFY(f.marked());
    const QPoint at = offset < 0 ? f.elementPoint(id) : f.characterPoint(id, offset);
    QCOMPARE(f.goToSource(at), found);
    QCOMPARE(f.box().SelStart(), int(f.box().Text().indexOf(find)) + shift);
    QCOMPARE(f.box().SelLength(), 0);
    QCOMPARE(f.form->focusWidget(), f.form->RichTextBox1);
}

void TestRealPreviewSync::doubleClickOnTextGoesToSource() {
    SyncedPreview f;
    f.startShown();
    f.openShown(QStringLiteral("click.html"),
                page(false, 400,
                     "<p id=\"w\">alpha beta gamma</p>\n"
                     "<p><a id=\"l\" href=\"#h\">link text</a></p>\n"));
    QWidget *input = f.view->focusProxy();
    QVERIFY(input);
    // On a link the double-click does what it does in the page only.
    QTest::mouseDClick(input, Qt::LeftButton, {}, f.characterPoint(QStringLiteral("l"), 2));
    // On text: the caret goes to the word's source.
    QTest::mouseDClick(input, Qt::LeftButton, {}, f.characterPoint(QStringLiteral("w"), 7));
    QTRY_COMPARE_WITH_TIMEOUT(f.found->count(), 1, 20000);
    QCOMPARE(f.found->last().at(0).toString(), QStringLiteral("p#w"));
    QCOMPARE(f.box().SelStart(), int(f.box().Text().indexOf(QStringLiteral("beta"))) + 1);
    QCOMPARE(f.form->focusWidget(), f.form->RichTextBox1);
    // What is typed goes there, into the file.
    QTest::keyClick(f.form->RichTextBox1, 'X');
    QVERIFY(f.docs.readBytes(QStringLiteral("click.html")).contains("alpha bXeta gamma"));
}

void TestRealPreviewSync::contextMenuGoesToSource() {
    SyncedPreview f;
    f.startShown();
    f.openShown(QStringLiteral("menu.html"),
                page(false, 0,
                     "<p><img id=\"i\" src=\"none.png\" width=\"60\" height=\"40\" "
                     "alt=\"\"></p>\n"));
    QTest::mouseClick(f.view->focusProxy(), Qt::RightButton, {},
                      f.elementPoint(QStringLiteral("i")));
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMenu *>(QApplication::activePopupWidget()), 20000);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QAction *item = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("PreviewGoToSource"))
            item = action;
    }
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("ソースの該当箇所へ移動(&G)"));
    QVERIFY(item->isEnabled());
    item->trigger();
    menu->close();
    QVERIFY(f.found->wait(20000));
    QCOMPARE(f.found->last().at(0).toString(), QStringLiteral("img#i"));
    QCOMPARE(f.box().SelStart(), int(f.box().Text().indexOf(QStringLiteral("<img"))));
}

void TestRealPreviewSync::encodingsFollowAndFind_data() {
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<bool>("script"); // parsed from the top of the file, not from a mark
    for (const bool script : {false, true}) {
        const char *how = script ? ", script page" : "";
        QTest::addRow("Shift_JIS%s", how) << QByteArray("CP932") << false << script;
        QTest::addRow("EUC-JP%s", how) << QByteArray("EUC-JP") << false << script;
        QTest::addRow("ISO-2022-JP%s", how) << QByteArray("ISO-2022-JP") << false << script;
        QTest::addRow("UTF-16LE%s", how) << QByteArray("UTF-16LE") << true << script;
        QTest::addRow("UTF-8 with a BOM%s", how) << QByteArray("UTF-8") << true << script;
    }
}

void TestRealPreviewSync::encodingsFollowAndFind() {
    QFETCH(QByteArray, encoding);
    QFETCH(bool, bom);
    QFETCH(bool, script);
    SyncedPreview f;
    f.startShown();
    QString text = QStringLiteral("<html><head><title>符号化</title>%1</head><body>\n")
                       .arg(script ? QStringLiteral("<script>var a;</script>") : QString());
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("<p>日本語の段落 %1 です。</p>\n").arg(i);
    text += QStringLiteral("<p id=\"j\">かな漢字のテキストです。</p>\n</body></html>\n");
    editing::TextEncoding as;
    as.name = encoding;
    as.bom = bom;
    const editing::EncodeResult encoded = editing::encodeText(text, as);
    QVERIFY(encoded.ok);
    f.openShown(QStringLiteral("encoded.html"), encoded.bytes);
    QCOMPARE(f.box().encoding().name.toUpper(), encoding.toUpper());
    const int at = int(f.box().Text().indexOf(QStringLiteral("テキスト")));
    QCOMPARE(f.followAt(at + 2).first, QStringLiteral("p#j"));
    QCOMPARE(f.followAt(int(f.box().Text().indexOf(QStringLiteral("符号"))) + 1).first, QString());
    QCOMPARE(f.goToSource(f.characterPoint(QStringLiteral("j"), 6)), QStringLiteral("p#j"));
    QCOMPARE(f.box().SelStart(), at + 1);
}

void TestRealPreviewSync::scrollFollowsScrollWithoutLoops() {
    SyncedPreview f;
    QVERIFY(f.writeSettingsFile("ScrollSync.ini", "True\r\n"));
    f.startShown();
    QVERIFY(f.sync().syncsScroll());
    // Line 4 + 2n holds paragraph n, and a blank line follows each.
    QByteArray bytes = "<!DOCTYPE html>\r\n<html><head><title>Sync</title>\r\n"
                       "<meta name=\"x\" content=\"y\">\r\n</head><body>\r\n";
    for (int i = 0; i < 400; ++i)
        bytes += "<p>filler paragraph " + QByteArray::number(i) + "</p>\r\n\r\n";
    bytes += "</body></html>\r\n";
    f.openShown(QStringLiteral("scroll.html"), bytes);
    const auto paragraphAtTop = [&] {
        return evaluate(f.view, QStringLiteral("document.elementFromPoint(40, 3).textContent"))
            .toString();
    };
    const auto topLine = [&] { return page_editor::topShownPlace(f.box()).line; };
    QScrollBar *bar = f.box().verticalScrollBar();
    // The source scrolled with the wheel to a blank line: the preview shows
    // the paragraph after it at its top.
    QWheelEvent wheel(QPointF(50, 50), f.box().viewport()->mapToGlobal(QPointF(50, 50)), {},
                      QPoint(0, -120 * 19), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(f.box().viewport(), &wheel);
    const int line = topLine();
    QVERIFY(line > 20);
    QTRY_COMPARE_WITH_TIMEOUT(paragraphAtTop(),
                              QStringLiteral("filler paragraph %1").arg((line - 3) / 2), 20000);
    // Nothing comes back: the source stays at its line (not the paragraph's), the preview too.
    const double previewAt = f.scrollY();
    QTest::qWait(500);
    QCOMPARE(bar->value(), line);
    QCOMPARE(f.scrollY(), previewAt);
    // The reader scrolls the preview to just inside paragraph 100: the
    // source's top line is that paragraph's, and the preview stays where he put it.
    QWidget *input = f.view->focusProxy();
    QWheelEvent touch(QPointF(10, 10), input->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, 0),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(input, &touch);
    const double inside =
        evaluate(f.view, QStringLiteral("(function () {"
                                        "  const y = document.body.children[100]"
                                        "      .getBoundingClientRect().top + window.scrollY + 7;"
                                        "  window.scrollTo(0, y); return y; })()"))
            .toDouble();
    QTRY_COMPARE_WITH_TIMEOUT(topLine(), 4 + 2 * 100, 20000);
    QTest::qWait(500);
    QCOMPARE(f.scrollY(), inside);
    QCOMPARE(topLine(), 4 + 2 * 100);
    // Switched off: the source scrolls alone.
    f.trigger("mnuScrollSync");
    QCOMPARE(f.settingsFile("ScrollSync.ini"), QByteArray("False\r\n"));
    QWheelEvent again(QPointF(50, 50), f.box().viewport()->mapToGlobal(QPointF(50, 50)), {},
                      QPoint(0, -120 * 10), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(f.box().viewport(), &again);
    QTest::qWait(500);
    QCOMPARE(f.scrollY(), inside);
}

void TestRealPreviewSync::followingSwitchedOffLeavesThePreview() {
    SyncedPreview f;
    QVERIFY(f.writeSettingsFile("FollowCaret.ini", "False\r\n"));
    f.startShown();
    QVERIFY(!f.sync().followsCaret());
    f.loads->clear();
    f.openDocument(QStringLiteral("off.html"), page(false, 300));
    QVERIFY(f.loads->wait(20000));
    f.box().setSelStart(int(f.box().Text().indexOf(QStringLiteral(">end<"))) + 2);
    QTest::qWait(500);
    QCOMPARE(f.followed->count(), 0);
    QCOMPARE(f.scrollY(), 0.0);
    // Switched on: the caret is followed from where it is.
    f.trigger("mnuFollowCaret");
    QVERIFY(f.followed->wait(20000));
    QCOMPARE(f.followed->last().at(0).toString(), QStringLiteral("p#last"));
    QVERIFY(f.inView(QStringLiteral("last")));
    QCOMPARE(f.settingsFile("FollowCaret.ini"), QByteArray("True\r\n"));
}

void TestRealPreviewSync::pageAskedForIsLoadingUntilItsLoadEnds() {
    // Until the engine starts the load, the view still holds the page before
    // it: a call made then goes to that page, and its answer (the bytes asked
    // for) is thrown away with it.
    QWebEngineView view;
    view.resize(400, 300);
    view.show();
    page_editor::SyncView sync(&view);
    QSignalSpy loads(&view, &QWebEngineView::loadFinished);
    QVERIFY(!sync.isLoading());
    for (const char *page : {"<p id=\"a\">one</p>", "<p id=\"b\">two</p>"}) {
        view.setUrl(QUrl(QStringLiteral("data:text/html,") + QLatin1String(page)));
        QVERIFY(sync.isLoading());
        QVERIFY(loads.wait(20000));
        QVERIFY(!sync.isLoading());
    }
    // A jump inside the page loads nothing.
    evaluate(&view, QStringLiteral("location.hash = 'b'; 0"));
    QTRY_COMPARE_WITH_TIMEOUT(view.url().fragment(), QStringLiteral("b"), 10000);
    QVERIFY(!sync.isLoading());
}

int main(int argc, char *argv[]) {
    page_editor::disableWebSandboxWhenRoot();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    page_editor::registerPreviewScheme();
    QApplication app(argc, argv);
    TestRealPreviewSync test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_real_preview_sync.moc"
