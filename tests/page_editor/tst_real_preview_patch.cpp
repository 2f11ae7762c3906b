// The preview applies a change to the live page in place: the patched page is
// the document a fresh load of the written file gives, and the pages a patch
// cannot bring up to date are loaded again. The reader's place is kept, and
// New and Save As show the new file at once.
#include "editing/app/app_setup.h"
#include "page_editor/preview/browser_setup.h"
#include "page_editor/preview/preview_patch.h"
#include "page_fixture.h"
#include "page_script.h"
#include <QApplication>
#include <QImage>
#include <QWebEngineView>

using editing::MessageAnswer;

namespace {

// The whole document as markup, doctype and mode included.
const QString kDocumentMarkup = QStringLiteral(
    "(document.doctype ? new XMLSerializer().serializeToString(document.doctype) : '(none)')"
    " + ' ' + document.compatMode + ' ' + document.documentElement.outerHTML");

// How many patches the page has taken (0 before the first, or after a load).
int patchesTaken(QWebEngineView *view) {
    return evaluate(
               view,
               QStringLiteral("window.__pagelarkPreview ? window.__pagelarkPreview.state.seq : 0"),
               page_editor::kPreviewWorld)
        .toInt();
}

// Whether the page has been given the bytes it was read from.
bool primed(QWebEngineView *view) {
    return evaluate(view, QStringLiteral("!!window.__pagelarkPreview"), page_editor::kPreviewWorld)
        .toBool();
}

std::unique_ptr<page_editor::WebBrowser> freshBrowser;

// The document as a fresh load of the file shows it, in a browser of its own.
QString freshLoad(const QString &path, const QByteArray &encoding) {
    if (!freshBrowser) {
        freshBrowser = std::make_unique<page_editor::WebBrowser>();
        freshBrowser->resize(800, 600);
        freshBrowser->show();
    }
    page_editor::WebBrowser *fresh = freshBrowser.get();
    QSignalSpy loaded(fresh, &QWebEngineView::loadFinished);
    fresh->Navigate(QString());
    if (!loaded.wait(20000))
        return QStringLiteral("(blank not loaded)");
    fresh->setTextEncoding(encoding);
    fresh->Navigate(path);
    if (!loaded.wait(20000))
        return QStringLiteral("(not loaded)");
    return evaluate(fresh, kDocumentMarkup).toString();
}

struct PatchedPreview : PageFixture {
    QWebEngineView *view = nullptr;
    std::unique_ptr<QSignalSpy> loads;

    void startShown() {
        form = std::make_unique<page_editor::Form1>(&page_editor::WebBrowser::create, state);
        view = qobject_cast<QWebEngineView *>(form->WebBrowser1->widget());
        form->resize(1200, 800);
        form->show();
        loads = std::make_unique<QSignalSpy>(view, &QWebEngineView::loadFinished);
    }
    // Opens the page and waits until it is loaded and ready for patches (or
    // until it has loaded, for a page that takes none).
    void openShown(const QString &name, const QByteArray &bytes) {
        loads->clear();
        openDocument(name, bytes);
        QVERIFY(loads->wait(20000));
        QTRY_VERIFY_WITH_TIMEOUT(primed(view), 10000);
        loads->clear();
    }
    // Replaces the first `find` in the source and waits until the preview has
    // taken the change; true when it was patched, false when loaded again.
    bool edit(const QString &find, const QString &replacement) {
        const int at = int(box().Text().indexOf(find));
        if (at < 0)
            return false;
        return editAt(at, int(find.size()), replacement) != Taken::Loaded;
    }
    enum class Taken { Run, WholeFile, Loaded, Nothing };
    // As the tables of cases name it.
    static QString named(Taken taken) {
        const char *const names[] = {"run", "whole", "load", "nothing"};
        return QString::fromLatin1(names[int(taken)]);
    }
    // Replaces `removed` characters at `at` and tells how the preview took it.
    Taken editAt(int at, int removed, const QString &inserted) {
        const int patchesBefore = patchesTaken(view);
        const int runsBefore = runPatches();
        loads->clear();
        box().setSelStart(at);
        box().setSelLength(removed);
        box().setSelText(inserted);
        finishPreviewWritesAndWait();
        if (!QTest::qWaitFor(
                [&] { return loads->count() > 0 || patchesTaken(view) > patchesBefore; }, 20000))
            return Taken::Nothing;
        // A load still to finish (the patch refused): wait for it.
        QTest::qWait(100);
        if (loads->count() > 0 || patchesTaken(view) <= patchesBefore) {
            loads->wait(100);
            return Taken::Loaded;
        }
        return runPatches() > runsBefore ? Taken::Run : Taken::WholeFile;
    }
    // Changes applied by parsing one run of the body's source alone.
    int runPatches() {
        return evaluate(view,
                        QStringLiteral("(window.__pagelarkPreview && "
                                       "window.__pagelarkPreview.state.runs) ? "
                                       "window.__pagelarkPreview.state.runs.patches : 0"),
                        page_editor::kPreviewWorld)
            .toInt();
    }
    // Changes applied by parsing a run inside an element of the body.
    int nestedPatches() {
        return evaluate(view,
                        QStringLiteral("(window.__pagelarkPreview && "
                                       "window.__pagelarkPreview.state.runs) ? "
                                       "window.__pagelarkPreview.state.runs.nested : 0"),
                        page_editor::kPreviewWorld)
            .toInt();
    }
    // Whether the element of the last run patched is marked inside, to its end.
    bool markedInside() {
        return QTest::qWaitFor(
            [&] {
                return evaluate(view,
                                QStringLiteral("(function () { const r = "
                                               "window.__pagelarkPreview.state.runs;"
                                               " return !!(r && r.inner && r.inner.done && "
                                               "r.inner.final); })()"),
                                page_editor::kPreviewWorld)
                    .toBool();
            },
            20000);
    }
    // Elements the last run patched lay inside (0: a run of the body).
    int patchDepth() {
        return evaluate(view,
                        QStringLiteral("window.__pagelarkPreview.state.runs ? "
                                       "window.__pagelarkPreview.state.runs.depth : -1"),
                        page_editor::kPreviewWorld)
            .toInt();
    }
    // How many levels of elements are marked inside, each to its end.
    int levelsMarked() {
        return evaluate(view,
                        QStringLiteral("(function () { let level = "
                                       "window.__pagelarkPreview.state.runs, n = 0;"
                                       " while (level && level.inner && level.inner.done && "
                                       "level.inner.final) { level = level.inner; ++n; }"
                                       " return n; })()"),
                        page_editor::kPreviewWorld)
            .toInt();
    }
    // The byte offsets of the marks between runs, once the body is marked.
    QVariantList marks() {
        const QString script =
            QStringLiteral("(function () { const r = window.__pagelarkPreview.state.runs;"
                           " return r && r.done ? r.marks.map(m => m.offset) : null; })()");
        QVariantList found;
        const bool marked = QTest::qWaitFor(
            [&] {
                found = evaluate(view, script, page_editor::kPreviewWorld).toList();
                return !found.isEmpty();
            },
            20000);
        return marked ? found : QVariantList();
    }
    // Bytes of the run between marks that holds byte `offset`, in the
    // deepest element marked inside to its end (-1: not marked there).
    int runAround(int offset) {
        return evaluate(
                   view,
                   QStringLiteral("(function () { const s = window.__pagelarkPreview.state;"
                                  " let level = s.runs;"
                                  " while (level && level.inner && level.inner.done &&"
                                  " level.inner.final) level = level.inner;"
                                  " if (!level) return -1; const m = level.marks;"
                                  " for (let i = m.length - 1; i >= 0; --i) if (m[i].offset <= %1)"
                                  " return (i + 1 < m.length ? m[i + 1].offset : s.bytes.length)"
                                  " - m[i].offset;"
                                  " return -1; })()")
                       .arg(offset),
                   page_editor::kPreviewWorld)
            .toInt();
    }
    void finishPreviewWritesAndWait() { form->preview().finishWrites(); }
};

} // namespace

class TestRealPreviewPatch : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { freshBrowser.reset(); }
    void patchedPageIsWhatALoadGives_data();
    void patchedPageIsWhatALoadGives();
    void runOfSourceIsWhatALoadGives_data();
    void runOfSourceIsWhatALoadGives();
    void largePageIsMarkedFinelyWhereChanged();
    void runInsideAnElementIsWhatALoadGives_data();
    void runInsideAnElementIsWhatALoadGives();
    void runDeepInsideIsWhatALoadGives_data();
    void runDeepInsideIsWhatALoadGives();
    void runCarryingFormattingIsWhatALoadGives_data();
    void runCarryingFormattingIsWhatALoadGives();
    void burstShowsTheNewestText();
    void reloadKeepsPlaceOnPageThatGrows();
    void newAndSaveAsShowNewFileAtOnce();
};

void TestRealPreviewPatch::patchedPageIsWhatALoadGives_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("patched");
    const QByteArray plain = "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n"
                             "<p class=\"a\">first</p>\n<p>two</p>\n"
                             "<table><tr><td>1</td><td>2</td></tr></table>\n"
                             "<p>A &amp; B</p>\n<!-- note -->\n<p>日本語の文</p>\n"
                             "<form><input value=\"old\"></form>\n<p>end</p>\n</body></html>\n";
    // Edits the live page takes in place.
    QTest::newRow("text in a paragraph") << plain << "first"
                                         << "first words" << true;
    QTest::newRow("attribute") << plain << "class=\"a\""
                               << "class=\"b\" title=\"x\"" << true;
    QTest::newRow("new element") << plain << "<p>two</p>"
                                 << "<p>two</p>\n<h2>new</h2>" << true;
    QTest::newRow("deleted element") << plain << "<p>two</p>\n"
                                     << "" << true;
    QTest::newRow("table cell") << plain << "<td>2</td>"
                                << "<td>20</td><td>3</td>" << true;
    QTest::newRow("character entity") << plain << "&amp;"
                                      << "&lt;&copy;&#x3042;" << true;
    QTest::newRow("inside a comment") << plain << "note"
                                      << "a <b>note</b>" << true;
    QTest::newRow("comment left open") << plain << "<!-- note -->"
                                       << "<!-- note" << true;
    QTest::newRow("Japanese text") << plain << "日本語の文"
                                   << "日本語の長い文です" << true;
    QTest::newRow("unclosed markup") << plain << "<p>two</p>"
                                     << "<p><b>t<i>w</b>o" << true;
    QTest::newRow("form field") << plain << "value=\"old\""
                                << "value=\"new\"" << true;
    // "<p>日本語のページ</p>" in Shift_JIS, without a charset declaration.
    QTest::newRow("content type declared")
        << QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                      "charset=UTF-8\"></head><body><p>a</p></body></html>")
        << "<p>a</p>"
        << "<p>b</p>" << true;
    QTest::newRow("Shift_JIS page")
        << QByteArray("<html><body><p>\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x79\x81\x5B\x83\x57"
                      "</p>\r\n<p>end</p></body></html>\r\n")
        << "ページ"
        << "ページ～です" << true;
    // Edits a patch would not bring about as a reload does.
    QTest::newRow("head") << plain << "<title>t</title>"
                          << "<title>u</title>" << false;
    QTest::newRow("adds a script") << plain << "<p>end</p>"
                                   << "<p>end</p><script>1</script>" << false;
    QTest::newRow("inline event handler") << plain << "<p>two</p>"
                                          << "<p onclick=\"x()\">two</p>" << false;
    QTest::newRow("refresh meta")
        << QByteArray("<html><head><meta http-equiv=\"refresh\" content=\"600\"></head>"
                      "<body><p>a</p></body></html>")
        << "<p>a</p>"
        << "<p>b</p>" << false;
    QTest::newRow("frame set")
        << QByteArray("<html><frameset cols=\"50%,50%\"><frame src=\"a.html\"></frameset></html>")
        << "50%,50%"
        << "30%,70%" << false;
    QTest::newRow("adds a frame") << plain << "<p>end</p>"
                                  << "<iframe src=\"x.html\"></iframe>" << false;
    QTest::newRow("base address") << plain << "<p>end</p>"
                                  << "<base href=\"http://x/\">" << false;
    QTest::newRow("doctype") << plain << "<!DOCTYPE html>\n"
                             << "" << false;
    // A frame set after content is dropped by the parser: nothing to load again.
    QTest::newRow("frame set after content") << plain << "<p>end</p>\n</body>"
                                             << "<p>end</p></body><frameset></frameset>" << true;
    QTest::newRow("body becomes a frame set")
        << QByteArray("<html><head></head><body>\n</body></html>") << "<body>\n</body>"
        << "<frameset><frame src=\"a.html\"></frameset><p>end</p>" << false;
}

void TestRealPreviewPatch::patchedPageIsWhatALoadGives() {
    QFETCH(QByteArray, page);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(bool, patched);
    PatchedPreview f;
    f.startShown();
    f.openShown(QStringLiteral("page.html"), page);
    const QByteArray encoding = f.box().encoding().name;
    QCOMPARE(f.edit(find, replacement), patched);
    const QString path = f.docs.path(QStringLiteral("page.html"));
    QVERIFY(f.box().Text().contains(replacement));
    QCOMPARE(evaluate(f.view, kDocumentMarkup).toString(), freshLoad(path, encoding));
    // And a second edit after the first still matches.
    f.edit(QStringLiteral("end"), QStringLiteral("the end"));
    QCOMPARE(evaluate(f.view, kDocumentMarkup).toString(), freshLoad(path, encoding));
}

// A page long enough to be parsed run by run: lines of unknown <t> elements
// (a mark falls on one), formatting, entities, comments, lists, and cell tags
// the body drops (their text joins the text around them).
static QByteArray longPage(int lines = 1500) {
    QByteArray page = "<!DOCTYPE html>\n<html><head><title>runs</title></head><body>\n";
    for (int i = 0; i < lines; ++i) {
        const QByteArray n = QByteArray::number(i);
        page += "<t id=\"n" + n + "\">line " + n + " <b>bold</b> &amp; more</t>\n";
        if (i % 7 == 3)
            page += "<tr><td>cell " + n + "</td></tr>\n";
        if (i % 11 == 5)
            page += "<ul><li>item " + n + "<li>next</ul><!-- note " + n + " -->\n";
        if (i == 700)
            page += "<p>日本語の行 700</p>\n";
    }
    page += "<p id=\"last\">end</p>\n</body>\n</html>\n";
    return page;
}

void TestRealPreviewPatch::runOfSourceIsWhatALoadGives_data() {
    QTest::addColumn<QString>("at"); // the text the edit starts at; empty: the third mark
    QTest::addColumn<int>("shift");  // characters after it
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("taken"); // "run", "whole" (file parsed) or "load"
    QTest::newRow("text") << "line 300 " << 5 << 0 << "ABC"
                          << "run";
    QTest::newRow("Japanese text") << "日本語の行" << 3 << 1 << "長い行"
                                   << "run";
    QTest::newRow("attribute") << "id=\"n302\"" << 4 << 1 << "m"
                               << "run";
    QTest::newRow("new element") << "<t id=\"n303\">" << 0 << 0 << "<h2>new</h2>\n"
                                 << "run";
    QTest::newRow("deleted lines across runs") << "<t id=\"n100\">" << 0 << 9000 << ""
                                               << "run";
    QTest::newRow("text before a mark") << "" << 0 << 0 << "text "
                                        << "run";
    QTest::newRow("in the last run") << "line 1499 " << 0 << 0 << "X"
                                     << "run";
    // What the run cannot tell alone: what it leaves open reaches the runs after it.
    QTest::newRow("formatting element left open") << "line 304 " << 0 << 0 << "<b>"
                                                  << "whole";
    QTest::newRow("block left open") << "line 305 " << 0 << 0 << "<div>"
                                     << "whole";
    QTest::newRow("table left open") << "line 306 " << 0 << 0 << "<table><tr><td>"
                                     << "whole";
    QTest::newRow("comment left open") << "line 307 " << 0 << 0 << "<!--"
                                       << "whole";
    QTest::newRow("end tag of the body") << "line 308 " << 0 << 0 << "</body>"
                                         << "whole";
    QTest::newRow("tag at a mark dropped by the body") << "" << 2 << 0 << "d"
                                                       << "whole";
    // After the body's and the page's end tags the parser goes back to the body.
    QTest::newRow("text after the body") << "</body>" << 7 << 0 << "tail"
                                         << "run";
    QTest::newRow("elements after the page") << "</html>" << 7 << 0 << "<p>tail</p>text"
                                             << "run";
    QTest::newRow("comment after the body") << "</body>" << 7 << 0 << "<!--x-->"
                                            << "load";
    QTest::newRow("a script") << "line 309 " << 0 << 0 << "<script>1</script>"
                              << "load";
}

void TestRealPreviewPatch::runOfSourceIsWhatALoadGives() {
    QFETCH(QString, at);
    QFETCH(int, shift);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(QString, taken);
    PatchedPreview f;
    f.startShown();
    const QByteArray page = longPage();
    f.openShown(QStringLiteral("long.html"), page);
    const QVariantList marks = f.marks();
    QVERIFY2(marks.size() > 4, "the body is marked in runs");
    if (at.isEmpty()) {
        // A mark on a <t> line, told apart from the other lines by its id.
        for (int i = 1; i < marks.size() && at.isEmpty(); ++i) {
            const QByteArray tag = page.mid(marks.at(i).toInt(), 16);
            if (tag.startsWith("<t id="))
                at = QString::fromUtf8(tag);
        }
        QVERIFY(!at.isEmpty());
    }
    const int start = int(f.box().Text().indexOf(at));
    QVERIFY(start >= 0);
    using Taken = PatchedPreview::Taken;
    const Taken got = f.editAt(start + shift, removed, inserted);
    QCOMPARE(PatchedPreview::named(got), taken);
    const QString path = f.docs.path(QStringLiteral("long.html"));
    QCOMPARE(evaluate(f.view, kDocumentMarkup).toString(), freshLoad(path, "UTF-8"));
    // The marks after the change still hold for the next one.
    if (got != Taken::Loaded) {
        QVERIFY(f.editAt(int(f.box().Text().indexOf(QStringLiteral("line 1200 "))), 0,
                         QStringLiteral("Y")) != Taken::Loaded);
        QCOMPARE(evaluate(f.view, kDocumentMarkup).toString(), freshLoad(path, "UTF-8"));
    }
}

// A large page is marked in long runs after its open; the run of a change is
// then marked in short ones, so that the next change there parses a few
// kilobytes, and both are what a load gives.
void TestRealPreviewPatch::largePageIsMarkedFinelyWhereChanged() {
    PatchedPreview f;
    f.startShown();
    const QByteArray page = longPage(12000);
    QVERIFY(page.size() > 600 * 1024);
    f.openShown(QStringLiteral("large.html"), page);
    // The run around a byte offset: the distance between the marks either side.
    const auto runAround = [&f](int offset) {
        const QVariantList marks = f.marks();
        int before = 0;
        int after = -1;
        for (const QVariant &mark : marks) {
            if (mark.toInt() <= offset)
                before = mark.toInt();
            else if (after < 0)
                after = mark.toInt();
        }
        return after < 0 ? -1 : after - before;
    };
    const int changed = int(page.indexOf("line 6000 "));
    QVERIFY(runAround(changed) > 32 * 1024);
    using Taken = PatchedPreview::Taken;
    const QString path = f.docs.path(QStringLiteral("large.html"));
    QCOMPARE(int(f.editAt(int(f.box().Text().indexOf(QStringLiteral("line 6000 "))) + 5, 0,
                          QStringLiteral("ABC"))),
             int(Taken::Run));
    QCOMPARE(evaluate(f.view, kDocumentMarkup).toString(), freshLoad(path, "UTF-8"));
    QVERIFY(QTest::qWaitFor(
        [&] {
            const int run = runAround(changed);
            return run > 0 && run < 24 * 1024;
        },
        20000));
    // Marks far from the change stay as they were made.
    QVERIFY(runAround(int(page.indexOf("line 11000 "))) > 32 * 1024);
    QCOMPARE(int(f.editAt(int(f.box().Text().indexOf(QStringLiteral("line 6001 "))), 0,
                          QStringLiteral("<i>x</i>"))),
             int(Taken::Run));
    QCOMPARE(evaluate(f.view, kDocumentMarkup).toString(), freshLoad(path, "UTF-8"));
}

// One element holding nearly the whole body, as generated documentation has
// it: one run of the body's source, marked inside after the first change there.
static QByteArray wrappedPage() {
    QByteArray page =
        "<!DOCTYPE html>\n<html><head><title>wrapped</title></head><body>\n"
        "<div class=\"nav\"><p>top</p></div>\n<div class=\"chapter\">\n<h1>one</h1>\n";
    for (int i = 0; i < 1500; ++i) {
        const QByteArray n = QByteArray::number(i);
        page += "<p id=\"p" + n + "\">line " + n + " 日本語の行 <code>c</code> &amp; more</p>\n";
        if (i % 9 == 4)
            page += "<table><tr><td>cell " + n + "</td></tr></table>\n";
        if (i % 13 == 6)
            page += "<div class=\"section\"><ul><li>item " + n + "<li>next</ul></div><!-- " + n +
                    " -->\n";
    }
    page += "</div>\n<div class=\"foot\"><p>end</p></div>\n</body>\n</html>\n";
    return page;
}

void TestRealPreviewPatch::runInsideAnElementIsWhatALoadGives_data() {
    QTest::addColumn<QString>("at");  // the text the edit starts at
    QTest::addColumn<int>("shift");   // characters after it
    QTest::addColumn<int>("removed"); // negative: up to the paragraph of that number
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("taken"); // "inside", "run", "whole" or "load"
    QTest::newRow("text") << "line 900 " << 2 << 0 << "XYZ"
                          << "inside";
    QTest::newRow("Japanese text") << "line 1000 " << 2 << 1 << "長い"
                                   << "inside";
    QTest::newRow("new element") << "<p id=\"p1100\">" << 0 << 0 << "<h2>new</h2>\n"
                                 << "inside";
    QTest::newRow("paragraphs deleted across runs") << "<p id=\"p200\">" << 0 << -400 << ""
                                                    << "inside";
    QTest::newRow("at the start of its content") << "<h1>one</h1>" << 0 << 0 << "intro "
                                                 << "inside";
    QTest::newRow("just before its end tag")
        << "\n</div>\n<div class=\"foot\">" << 0 << 0 << "<p>last</p>"
        << "inside";
    // What the element's content cannot tell alone.
    QTest::newRow("its end tag typed") << "line 1200 " << 0 << 0 << "</div>"
                                       << "run";
    QTest::newRow("its start tag") << "class=\"chapter\"" << 7 << 0 << "x"
                                   << "run";
    QTest::newRow("block left open") << "line 1300 " << 0 << 0 << "<div>"
                                     << "whole";
    QTest::newRow("formatting element left open") << "line 1301 " << 0 << 0 << "<b>"
                                                  << "whole";
}

void TestRealPreviewPatch::runInsideAnElementIsWhatALoadGives() {
    QFETCH(QString, at);
    QFETCH(int, shift);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(QString, taken);
    PatchedPreview f;
    f.startShown();
    f.openShown(QStringLiteral("wrapped.html"), wrappedPage());
    QVERIFY2(f.marks().size() >= 3, "the body is marked in runs");
    using Taken = PatchedPreview::Taken;
    const QString path = f.docs.path(QStringLiteral("wrapped.html"));
    // The first change in the element parses its whole run, then it is marked inside.
    QCOMPARE(int(f.editAt(int(f.box().Text().indexOf(QStringLiteral("line 700 "))), 0,
                          QStringLiteral("W"))),
             int(Taken::Run));
    QVERIFY(f.markedInside());
    const int nestedBefore = f.nestedPatches();
    const int start = int(f.box().Text().indexOf(at));
    QVERIFY(start >= 0);
    if (removed < 0)
        removed =
            int(f.box().Text().indexOf(QStringLiteral("<p id=\"p%1\">").arg(-removed))) - start;
    const Taken got = f.editAt(start + shift, removed, inserted);
    const bool inside = f.nestedPatches() > nestedBefore;
    QCOMPARE(inside ? QStringLiteral("inside") : PatchedPreview::named(got), taken);
    QCOMPARE(evaluate(f.view, kDocumentMarkup).toString(), freshLoad(path, "UTF-8"));
    // The marks after the change still hold for the next one.
    if (got != Taken::Loaded) {
        QVERIFY(f.markedInside() || taken != QLatin1String("inside"));
        QVERIFY(f.editAt(int(f.box().Text().indexOf(QStringLiteral("line 1400 "))), 0,
                         QStringLiteral("Y")) != Taken::Loaded);
        QCOMPARE(evaluate(f.view, kDocumentMarkup).toString(), freshLoad(path, "UTF-8"));
    }
}

// Elements inside elements, each too long for one run: a chapter holding a
// part (a `part` element) holding a section, as generated books have them.
static QByteArray nestedPage(const QByteArray &part) {
    const auto lines = [](const char *name, int from, int to) {
        QByteArray text;
        for (int i = from; i < to; ++i) {
            const QByteArray n = QByteArray::number(i);
            text += "<p id=\"" + QByteArray(name) + n + "\">" + name + " " + n +
                    " 日本語の行 <code>c</code> &amp; more</p>\n";
            if (i % 11 == 3)
                text += "<div class=\"tip\"><ul><li>" + n + "<li>next</ul></div>\n";
        }
        return text;
    };
    return "<!DOCTYPE html>\n<html><head><title>nested</title></head><body>\n"
           "<div class=\"nav\"><p>top</p></div>\n<div class=\"chapter\">\n<h1>one</h1>\n" +
           lines("chapter", 0, 300) + "<" + part + " class=\"part\">\n<h2>two</h2>\n" +
           lines("part", 0, 300) + "<div class=\"section\">\n<h3>three</h3>\n" +
           lines("deep", 0, 500) + "</div>\n" + lines("after", 0, 300) + "</" + part + ">\n" +
           lines("tail", 0, 300) +
           "</div>\n<div class=\"foot\"><p>end</p></div>\n</body>\n</html>\n";
}

void TestRealPreviewPatch::runDeepInsideIsWhatALoadGives_data() {
    QTest::addColumn<QString>("at"); // the text the edit starts at
    QTest::addColumn<int>("shift");  // characters after it
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("depth"); // of the run patched; -1: the whole file parsed
    QTest::addColumn<QByteArray>("part");
    QTest::newRow("text three levels deep") << "deep 400 " << 2 << "XYZ" << 3 << QByteArray("div");
    QTest::newRow("new element three levels deep") << "<p id=\"deep300\">" << 0 << "<h4>new</h4>\n"
                                                   << 3 << QByteArray("div");
    QTest::newRow("text two levels deep, after the inner element")
        << "after 200 " << 2 << "XYZ" << 2 << QByteArray("div");
    QTest::newRow("text two levels deep, before it")
        << "part 100 " << 2 << "長い" << 2 << QByteArray("div");
    QTest::newRow("text one level deep") << "tail 100 " << 0 << "X" << 1 << QByteArray("div");
    // What an element's content cannot tell alone goes up to a run that can.
    QTest::newRow("end tag of the innermost typed")
        << "deep 200 " << 0 << "</div>" << 0 << QByteArray("div");
    QTest::newRow("start tag of the innermost")
        << "class=\"section\"" << 7 << "x" << 2 << QByteArray("div");
    QTest::newRow("block left open three levels deep")
        << "deep 100 " << 0 << "<div>" << -1 << QByteArray("div");
    // Parsed alone, the innermost's content would not see the part's end tag.
    QTest::newRow("end tag of the part typed three levels deep")
        << "deep 200 " << 0 << "</section>" << 0 << QByteArray("section");
}

void TestRealPreviewPatch::runDeepInsideIsWhatALoadGives() {
    QFETCH(QString, at);
    QFETCH(int, shift);
    QFETCH(QString, inserted);
    QFETCH(int, depth);
    QFETCH(QByteArray, part);
    PatchedPreview f;
    f.startShown();
    f.openShown(QStringLiteral("nested.html"), nestedPage(part));
    QVERIFY2(f.marks().size() >= 3, "the body is marked in runs");
    using Taken = PatchedPreview::Taken;
    const QString path = f.docs.path(QStringLiteral("nested.html"));
    // Each change deep inside marks one more level around it, until the
    // innermost element is marked inside.
    for (int level = 0; level < 3; ++level) {
        QCOMPARE(int(f.editAt(int(f.box().Text().indexOf(QStringLiteral("deep 450 "))), 0,
                              QStringLiteral("W"))),
                 int(Taken::Run));
        QCOMPARE(f.patchDepth(), level);
        QTRY_COMPARE_WITH_TIMEOUT(f.levelsMarked(), level + 1, 20000);
    }
    const int start = int(f.box().Text().indexOf(at));
    QVERIFY(start >= 0);
    const Taken got = f.editAt(start + shift, 0, inserted);
    QCOMPARE(got == Taken::Run ? f.patchDepth() : -1, depth);
    QCOMPARE(evaluate(f.view, kDocumentMarkup).toString(), freshLoad(path, "UTF-8"));
    // The marks after the change still hold for the next one.
    QVERIFY(f.editAt(int(f.box().Text().indexOf(QStringLiteral("deep 480 "))), 0,
                     QStringLiteral("Y")) != Taken::Loaded);
    QCOMPARE(evaluate(f.view, kDocumentMarkup).toString(), freshLoad(path, "UTF-8"));
}

// Sections whose titles hold an empty anchor written "<a id=…/>", a start tag
// in HTML: the parser carries that link on past the title and makes it again
// around what follows, into the next sections, until a later link closes it.
// Bold and italic left open in a paragraph are carried the same way until
// closed (four bold ones: the parser keeps three equal ones). Indented, as
// generated books are.
static QByteArray carryingPage(bool wrapped) {
    QByteArray page = "<!DOCTYPE html>\n<html><head><title>carried</title></head><body>\n";
    if (wrapped)
        page += "<div class=\"chapter\">\n";
    for (int s = 0; s < 60; ++s) {
        const QByteArray n = QByteArray::number(s);
        page += "  <div class=\"section\">\n    <h2 class=\"title\"><a id=\"s" + n +
                "\"/>Section " + n + "</h2>\n";
        for (int i = 0; i < 10; ++i)
            page += "    <p>section " + n + " line " + QByteArray::number(i) +
                    " 日本語の行 <code>c</code> &amp; more</p>\n";
        if (s % 6 == 1)
            page += "    <p>a <a href=\"#s" + n + "\">link</a> back</p>\n";
        if (s % 6 == 2)
            page += "    <p><b>bold " + n + "</p>\n    <p>after bold " + n +
                    "</p>\n    <p>then </b>closed</p>\n";
        if (s % 6 == 3)
            page += "    <p><i>italic " + n + "<b><b><b><b>four</p>\n    <p>after four " + n +
                    "</p>\n    <p>and </b></b></b></i>closed</p>\n";
        page += "  </div>\n";
    }
    // A link at the end closes the last title's.
    page += "  <p>back to <a href=\"#s0\">the top</a></p>\n";
    if (wrapped)
        page += "</div>\n";
    page += "<p id=\"last\">end</p>\n</body>\n</html>\n";
    return page;
}

void TestRealPreviewPatch::runCarryingFormattingIsWhatALoadGives_data() {
    QTest::addColumn<bool>("wrapped"); // all sections inside one element
    QTest::addColumn<QString>("at");   // the text the edit starts at
    QTest::addColumn<int>("shift");    // characters after it
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    // "small run" (one run under 16 kB), or "patched" (by a run or the whole file)
    QTest::addColumn<QString>("taken");
    for (const bool wrapped : {false, true}) {
        const char *const in = wrapped ? ", in one element" : "";
        const auto row = [&](const char *name) {
            return &QTest::newRow(QByteArray(name).append(in).constData());
        };
        *row("text after a carried link") << wrapped << "section 40 line 5 " << 2 << 0 << "XYZ"
                                          << "small run";
        *row("text after carried bold") << wrapped << "after bold 38" << 0 << 0 << "X"
                                        << "small run";
        *row("text after three equal bold carried")
            << wrapped << "after four 39" << 6 << 1 << "長い"
            << "small run";
        *row("a paragraph in a heading's section")
            << wrapped << "<p>section 44 line 3" << 0 << 0 << "<p>new</p>\n"
            << "small run";
        *row("in the last section") << wrapped << "section 59 line 9 " << 0 << 0 << "X"
                                    << "small run";
        // What a run carries on reaches the runs after it (on the page alone
        // a run ends after section 45): a change of it there parses more.
        *row("the carried link closed") << wrapped << "section 45 line 4 " << 0 << 0 << "</a>"
                                        << "patched";
        *row("a link opened") << wrapped << "section 45 line 4 " << 0 << 0 << "<a href=\"#x\">"
                              << "patched";
        *row("the anchor's id") << wrapped << "id=\"s45\"" << 6 << 0 << "x"
                                << "patched";
        *row("bold opened and closed") << wrapped << "section 45 line 4 " << 0 << 0 << "<b>b</b>"
                                       << "patched";
        *row("a bold left open") << wrapped << "section 45 line 4 " << 0 << 0 << "<b>"
                                 << "patched";
        // Closed early, the later end tag finds nothing to close.
        *row("the carried bold closed") << wrapped << "after four 45" << 0 << 0 << "</b>"
                                        << "patched";
        // Of four equal ones the parser keeps three, and of five too.
        *row("a fifth equal bold") << wrapped << "after four 45" << 0 << 0 << "<b>"
                                   << "patched";
        *row("the four bold tags deleted") << wrapped << "<b><b><b><b>four" << 0 << 12 << ""
                                           << "patched";
    }
}

void TestRealPreviewPatch::runCarryingFormattingIsWhatALoadGives() {
    QFETCH(bool, wrapped);
    QFETCH(QString, at);
    QFETCH(int, shift);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(QString, taken);
    PatchedPreview f;
    f.startShown();
    f.openShown(QStringLiteral("carried.html"), carryingPage(wrapped));
    QVERIFY(!f.marks().isEmpty());
    using Taken = PatchedPreview::Taken;
    const QString path = f.docs.path(QStringLiteral("carried.html"));
    if (wrapped) {
        // The first change in the element parses its whole run, then it is marked inside.
        QCOMPARE(int(f.editAt(int(f.box().Text().indexOf(QStringLiteral("section 20 line 1 "))), 0,
                              QStringLiteral("W"))),
                 int(Taken::Run));
        QVERIFY(f.markedInside());
    }
    const int start = int(f.box().Text().indexOf(at));
    QVERIFY(start >= 0);
    const int byteStart = int(f.box().Text().left(start + shift).toUtf8().size());
    const int around = f.runAround(byteStart);
    const Taken got = f.editAt(start + shift, removed, inserted);
    if (taken == QLatin1String("patched"))
        QVERIFY(got == Taken::Run || got == Taken::WholeFile);
    else
        QCOMPARE(got == Taken::Run && around >= 0 && around < 16384 ? QStringLiteral("small run")
                                                                    : PatchedPreview::named(got),
                 taken);
    QCOMPARE(evaluate(f.view, kDocumentMarkup).toString(), freshLoad(path, "UTF-8"));
    // The marks after the change still hold for the next one, near the end.
    if (wrapped && got == Taken::Run)
        QVERIFY(f.markedInside());
    QVERIFY(f.editAt(int(f.box().Text().indexOf(QStringLiteral("section 58 line 2 "))), 0,
                     QStringLiteral("Y")) != Taken::Loaded);
    QCOMPARE(evaluate(f.view, kDocumentMarkup).toString(), freshLoad(path, "UTF-8"));
}

void TestRealPreviewPatch::burstShowsTheNewestText() {
    PatchedPreview f;
    f.startShown();
    QByteArray page = "<html><body>\n";
    for (int i = 0; i < 3000; ++i)
        page += "<p>paragraph " + QByteArray::number(i) + "</p>\n";
    page += "<p id=\"last\">end</p></body></html>\n";
    f.openShown(QStringLiteral("burst.html"), page);
    f.box().setSelStart(int(f.box().Text().indexOf(QStringLiteral("end"))));
    // Keystrokes faster than patches: the preview ends with all of them,
    // without loading the page again.
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(f.form->RichTextBox1, Qt::Key_Z);
        QCoreApplication::processEvents();
    }
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(f.view, QStringLiteral("document.getElementById('last').textContent")).toString(),
        QString(60, QLatin1Char('z')) + QStringLiteral("end"), 20000);
    QCOMPARE(f.loads->count(), 0);
    QVERIFY(patchesTaken(f.view) < 60); // coalesced
    QCOMPARE(f.docs.readBytes(QStringLiteral("burst.html")), f.box().Text().toUtf8());
}

void TestRealPreviewPatch::reloadKeepsPlaceOnPageThatGrows() {
    PatchedPreview f;
    f.startShown();
    // The page's height comes from an image, and each edit of the title loads it again.
    QImage tall(20, 6000, QImage::Format_RGB32);
    tall.fill(Qt::darkGreen);
    QVERIFY(tall.save(f.docs.path(QStringLiteral("tall.png"))));
    f.openShown(QStringLiteral("grow.html"),
                "<html><head><title>0</title></head><body><img src=\"tall.png\">"
                "<p>end</p></body></html>");
    evaluate(f.view, QStringLiteral("window.scrollTo(0, 4000); 0"));
    QTRY_VERIFY_WITH_TIMEOUT(f.view->page()->scrollPosition().y() > 3900, 10000);
    for (int i = 1; i <= 5; ++i) {
        QVERIFY(!f.edit(QStringLiteral("<title>%1</title>").arg(i - 1),
                        QStringLiteral("<title>%1</title>").arg(i)));
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(f.view, QStringLiteral("document.title")).toString(),
                                  QString::number(i), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(f.view, QStringLiteral("window.scrollY")).toDouble() > 3900, 10000);
    }
    // A patch keeps the place by itself.
    QVERIFY(f.edit(QStringLiteral("end"), QStringLiteral("the end")));
    QVERIFY(evaluate(f.view, QStringLiteral("window.scrollY")).toDouble() > 3900);
}

void TestRealPreviewPatch::newAndSaveAsShowNewFileAtOnce() {
    PatchedPreview f;
    f.startShown();
    f.openShown(QStringLiteral("a.html"), "<html><body><p>first</p></body></html>");
    const auto shownFile = [&] { return f.view->url().path(); };
    // Save As: the preview shows the new file, not the old page.
    f.box().setSelStart(0);
    f.box().setSelLength(int(f.box().Text().size()));
    f.box().setSelText(QStringLiteral("<html><body><p>second</p></body></html>"));
    f.host.expectFile(f.docs.path(QStringLiteral("b.html")));
    f.loads->clear();
    f.trigger("FileSaveAs");
    QCOMPARE(shownFile(), f.docs.path(QStringLiteral("b.html")));
    QVERIFY(f.loads->wait(20000));
    QCOMPARE(evaluate(f.view, QStringLiteral("document.body.innerText")).toString(),
             QStringLiteral("second"));
    // New: the empty page chosen is shown at once.
    f.host.expectMessage(MessageAnswer::No);
    f.host.expectMessage(MessageAnswer::Ok);
    f.host.expectFile(f.docs.path(QStringLiteral("new.html")));
    f.loads->clear();
    f.trigger("FileNew");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(shownFile(), f.docs.path(QStringLiteral("new.html")));
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(f.view, QStringLiteral("document.body.innerText")).toString(), QString(), 20000);
    // And typing there shows in it.
    f.box().setText(QStringLiteral("<p>typed</p>"));
    f.finishPreviewWritesAndWait();
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(f.view, QStringLiteral("document.body.innerText")).toString(),
        QStringLiteral("typed"), 20000);
}

int main(int argc, char *argv[]) {
    page_editor::disableWebSandboxWhenRoot();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    page_editor::registerPreviewScheme();
    QApplication app(argc, argv);
    TestRealPreviewPatch test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_real_preview_patch.moc"
