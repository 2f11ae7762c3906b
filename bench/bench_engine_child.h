#pragma once
// What the children of the engine-limit cases share: the page of a case and
// the text a keystroke goes after, waiting for the processes to be idle, a
// burst of keys queued through the X server, and the figures they print.
#include "bench_live.h"

#include <QString>

class QWebEngineView;
class QWidget;

namespace bench {

// A page of a case, copied into a folder of the child, and the text a
// keystroke goes after: its last occurrence (near the end of the page) and
// its first one (at the top). Both occur in the body's text only.
struct EnginePage {
    QString path;
    QString endText;
    QString topText;
};
// megabytes 0: the real page.
EnginePage enginePage(int megabytes, const QString &name);

// The offset in the source just after the end or top text.
qsizetype sourceOffset(const QString &source, const EnginePage &page, bool atEnd);

// Scrolls the view to the end or the top, and makes the text node that holds
// the end or top text the one the bare view's change goes into
// (window.__benchNode, at window.__benchAt).
bool aimAt(QWebEngineView *view, const EnginePage &page, bool atEnd, quint32 world);
// Where the next character at the aim is drawn: its line across the whole view
// (typed again at the same place, the same character changes only the line's
// end), in the coordinates of the view's top-level window; empty when not shown.
QRect aimRect(QWebEngineView *view, quint32 world);
// The bare view's change: one character at the aim.
QString insertAtAimScript(QChar c);

struct Burst {
    bool typed = false;  // every key taken, and the pane repainted after the last
    bool idle = false;   // and the processes idle after that, in time
    double gapMs = 0;    // the longest time without a repaint of the pane showing the keys
    int stalePaints = 0; // paints of the pane that did not show the keys taken before them
    double idleMs = 0;   // from the first key until the processes are idle
    double cpuMs = 0;    // CPU of all processes over that time
};
// Types `keys` characters into `input` through the X server as fast as it
// takes them (xdotool type --delay 0), watching the repaints of `pane`.
Burst typeBurst(QWidget *input, QWidget *pane, int keys);

// One figure of the child, read by the bench: "figure <name> <value>".
void printFigure(const QString &name, double value);
// Why the child ends before its last figure: "failed <why>"; its exit code.
int printFailure(const QString &why);

} // namespace bench
