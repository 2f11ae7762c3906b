/*
 * Drives a page or an input from inside a child process and prints the findings for its parent.
 * aimAt looks up one of the texts chosen by enginePage and leaves its node and offset in the
 * page's window object. aimRect and the script from insertAtAimScript read them there, so aimAt
 * must have succeeded first, in the same script world. typeBurst works apart from these: it has
 * xdotool type into a focused widget and times the paints that follow.
 */
#include "bench_engine_child.h"

#include "bench_documents.h"
#include "bench_live.h"
#include "bench_processes.h"
#include "bench_screen_watch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <cstdio>
#include <deque>

namespace bench {

namespace {

// Counts the keys the input takes and the repaints of the pane that show
// them: once a key has been taken, a paint counts only if it draws the line
// of the caret (the text typed so far); a paint of other parts of the pane
// (or none of it) leaves the keys unseen.
struct KeyPaintLog : QObject {
    QObject *input = nullptr;
    QPlainTextEdit *edit = nullptr; // the input, if it is a text edit
    QList<double> paints;
    int keys = 0;
    int stale = 0; // paints that left keys taken before them unshown
    double firstKeyAt = -1;
    double lastKeyAt = 0;
    bool unshown = false; // keys taken since the last paint that counted
    bool eventFilter(QObject *watched, QEvent *e) override {
        // Paints are taken from the pane and keys from the input, so the two must be different
        // objects, as a text edit and its viewport are.
        if (e->type() == QEvent::Paint && watched != input) {
            if (!unshown || showsCaretLine(static_cast<QPaintEvent *>(e)->region())) {
                paints << steadyMs();
                unshown = false;
            } else {
                ++stale;
            }
        }
        if (e->type() == QEvent::KeyPress && watched == input) {
            ++keys;
            lastKeyAt = steadyMs();
            if (firstKeyAt < 0)
                firstKeyAt = lastKeyAt;
            unshown = true;
        }
        return false;
    }
    // Tests the paint against a strip as wide as the viewport and as high as the caret: a caret at
    // y 40 and 16 high gives rows 40 to 55. If the input is not a text edit, there is no caret to
    // ask and every paint counts.
    bool showsCaretLine(const QRegion &region) const {
        if (!edit)
            return true;
        const QRect caret = edit->cursorRect();
        return region.intersects(QRect(0, caret.y(), edit->viewport()->width(), caret.height()));
    }
};

} // namespace

EnginePage enginePage(int megabytes, const QString &name) {
    EnginePage page;
    page.path = copyPage(megabytes, name);
    if (megabytes == 0) {
        page.endText = QStringLiteral("was popular");
        page.topText = QStringLiteral("目次");
    } else {
        page.endText = QStringLiteral("です。"); // its last occurrence is in the last paragraph
        page.topText = QStringLiteral("本日、サイトの");
    }
    return page;
}

// Gives the offset just after the text, where a caret would go, or -1 if it is missing: three
// characters found at 100 give 103. The top text is looked for from the body tag on, so that a
// match in the head is passed over.
qsizetype sourceOffset(const QString &source, const EnginePage &page, bool atEnd) {
    const QString &text = atEnd ? page.endText : page.topText;
    const qsizetype at = atEnd ? source.lastIndexOf(text)
                               : source.indexOf(text, source.indexOf(QLatin1String("<body")));
    return at < 0 ? -1 : at + text.size();
}

// For the end it walks all text nodes and keeps the last match; for the top it stops at the first.
// The text must lie within a single node, and it is put between single quotes, so it can't contain
// one.
bool aimAt(QWebEngineView *view, const EnginePage &page, bool atEnd, quint32 world) {
    const QString script = QStringLiteral(
        "(function (s, last) {"
        "  window.scrollTo(0, last ? document.documentElement.scrollHeight : 0);"
        "  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);"
        "  let node = null, n;"
        "  while ((n = walker.nextNode())) {"
        "    if (n.data.indexOf(s) >= 0) { node = n; if (!last) break; }"
        "  }"
        "  if (!node) return false;"
        "  window.__benchNode = node;"
        "  window.__benchAt = (last ? node.data.lastIndexOf(s) : node.data.indexOf(s)) + s.length;"
        "  return true;"
        "})('%1', %2)");
    return evaluate(view, script.arg(atEnd ? page.endText : page.topText).arg(atEnd), world)
        .toBool();
}

// Gives a strip across the page around the character before the aim, in window coordinates, or an
// empty rectangle if the script fails or too little of the line is in view.
QRect aimRect(QWebEngineView *view, quint32 world) {
    const QVariantList box =
        evaluate(
            view,
            QStringLiteral(
                "(function () {"
                "  const node = window.__benchNode, at = window.__benchAt;"
                "  const range = document.createRange();"
                "  range.setStart(node, at - 1); range.setEnd(node, at);"
                "  const glyph = range.getBoundingClientRect();"
                "  return [0, Math.max(0, glyph.top - 2), document.documentElement.clientWidth,"
                "          Math.min(innerHeight, glyph.bottom + 2)];"
                "})()"),
            world)
            .toList();
    if (box.size() != 4)
        return {};
    // QRect includes its bottom right corner, hence the -1: a glyph from 100 to 116 gives 98 to
    // 118, stored as rows 98 to 117, which is 20 high.
    const QRect inView(QPoint(int(box[0].toDouble()), int(box[1].toDouble())),
                       QPoint(int(box[2].toDouble()) - 1, int(box[3].toDouble()) - 1));
    if (inView.width() < 4 || inView.height() < 4)
        return {};
    return inView.translated(view->mapTo(view->window(), QPoint(0, 0)));
}

// The offset moves on with each run, so repeated runs put their characters one after another. The
// closing 0 is the script's plain result.
QString insertAtAimScript(QChar c) {
    return QStringLiteral("window.__benchNode.insertData(window.__benchAt++, '%1'); 0").arg(c);
}

Burst typeBurst(QWidget *input, QWidget *pane, int keys) {
    Burst burst;
    QWidget *window = input->window();
    window->raise();
    window->activateWindow();
    input->setFocus();
    // xdotool types into whatever window has the focus, so without it nothing is typed and the
    // burst is returned with typed unset.
    if (!waitUntil([&] { return window->isActiveWindow() && input->hasFocus(); }, 10000))
        return burst;
    spin(300);
    KeyPaintLog log;
    log.input = input;
    log.edit = qobject_cast<QPlainTextEdit *>(input);
    input->installEventFilter(&log);
    pane->installEventFilter(&log);
    const double cpuBefore = treeCpuMs();
    const double start = steadyMs();
    QProcess typist;
    typist.start(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                             QStringLiteral("0"), QString(keys, QLatin1Char('b'))});
    // First all keys must have been taken, then a paint that counted must have come after the last
    // of them.
    const bool typed =
        waitUntil([&] { return log.keys >= keys; }, 600000) &&
        waitUntil([&] { return !log.paints.isEmpty() && log.paints.last() > log.lastKeyAt; },
                  600000);
    typist.waitForFinished(10000);
    input->removeEventFilter(&log);
    pane->removeEventFilter(&log);
    // From the first key taken until the first paint after the last.
    double last = log.firstKeyAt;
    // Finds the longest wait between paints. With the first key at 100 and paints at 110, 150 and
    // 155, the gaps are 10, 40 and 5, so gapMs is 40. Paints before the first key are passed over.
    for (double at : log.paints) {
        if (at < last)
            continue;
        burst.gapMs = std::max(burst.gapMs, at - last);
        last = at;
    }
    burst.stalePaints = log.stale;
    // The processor time is read only after this wait, so work put off until after the last paint
    // is counted too.
    const double idle = waitIdle();
    burst.idleMs = idle - start;
    burst.cpuMs = treeCpuMs() - cpuBefore;
    burst.typed = typed;
    burst.idle = typed && idle > 0;
    return burst;
}

// The return value is meant as an exit code and differs from runChild's 2 for an unknown name.
int printFailure(const QString &why) {
    std::printf("failed %s\n", why.toUtf8().constData());
    std::fflush(stdout);
    return 3;
}

void printFigure(const QString &name, double value) {
    std::printf("figure %s %.3f\n", name.toUtf8().constData(), value);
    // Output to a pipe is held back until the buffer fills, so each figure is flushed to reach the
    // parent even if the child ends abruptly later.
    std::fflush(stdout);
}

} // namespace bench
