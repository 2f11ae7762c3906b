// The open child: one subject (Pagelark, or a bare view beside a bare text
// edit, the view reading the file itself or through a scheme of the
// program's own) opens the page until all its processes are idle, then takes
// 200 keys queued at the end of the page and 200 at its top.
#include "bench_engine_child.h"
#include "bench_engine_limit.h"
#include "bench_processes.h"
#include "bench_screen_watch.h"

#include "editing/text/rich_text_box.h"
#include "page_editor/form1.h"
#include "page_editor/preview/isolation/preview_scheme.h"
#include "page_editor/preview/preview_patch.h"

#include <QBuffer>
#include <QFile>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QWindow>

#include <memory>

namespace bench {

namespace {

constexpr int kKeys = 200;
// Each of Pagelark's two panes in its 1400 x 900 window.
constexpr int kPaneWidth = 700;
constexpr int kPaneHeight = 815;

// The subject under measure: what opens the page and takes the keys.
struct Subject {
    virtual ~Subject() = default;
    virtual QWidget *window() = 0;
    virtual QWebEngineView *view() = 0;
    virtual QWidget *input() = 0;
    virtual QWidget *pane() = 0;
    virtual quint32 world() const = 0;
    // Gets ready for the open: the bare text edit takes its text here, since
    // the open measured is the engine's load alone.
    virtual void prepare(const QString &) {}
    virtual void open(const QString &path) = 0;
    // Puts the caret after the end or top text.
    virtual bool aim(const EnginePage &page, bool atEnd) = 0;
};

struct PagelarkSubject : Subject {
    page_editor::Form1 form{&page_editor::WebBrowser::create};
    QWidget *window() override { return &form; }
    QWebEngineView *view() override {
        return qobject_cast<QWebEngineView *>(form.WebBrowser1->widget());
    }
    QWidget *input() override { return form.RichTextBox1; }
    QWidget *pane() override { return form.RichTextBox1->viewport(); }
    quint32 world() const override { return page_editor::kPreviewWorld; }
    void open(const QString &path) override { form.openFile(path); }
    bool aim(const EnginePage &page, bool atEnd) override {
        const qsizetype at = sourceOffset(form.RichTextBox1->Text(), page, atEnd);
        form.RichTextBox1->setSelStart(int(at));
        return at >= 0;
    }
};

// What the engine and a plain text control cost alone: each key typed into
// the text edit is made in the view's page at the same place by a script.
struct BareSubject : Subject {
    QSplitter splitter;
    QPlainTextEdit *edit = new QPlainTextEdit(&splitter);
    QWebEngineView *web = new QWebEngineView(&splitter);
    QWidget *window() override { return &splitter; }
    QWebEngineView *view() override { return web; }
    QWidget *input() override { return edit; }
    QWidget *pane() override { return edit->viewport(); }
    quint32 world() const override { return QWebEngineScript::MainWorld; }
    void prepare(const QString &path) override {
        // The panes Pagelark's window gives its source and preview at this
        // size: left alone, the splitter gives the text edit all of it and
        // the view, never drawn, costs the engine nothing of its paint.
        splitter.resize(splitter.width(), kPaneHeight);
        splitter.setSizes({kPaneWidth, kPaneWidth});
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        edit->setPlainText(QString::fromUtf8(f.readAll()));
    }
    void open(const QString &path) override {
        web->setUrl(url(path));
        QObject::connect(edit, &QPlainTextEdit::textChanged, web, [this] {
            web->page()->runJavaScript(insertAtAimScript(QLatin1Char('b')));
        });
    }
    virtual QUrl url(const QString &path) const { return QUrl::fromLocalFile(path); }
    bool aim(const EnginePage &page, bool atEnd) override {
        // Positions in the document are offsets in its plain text.
        const qsizetype at = sourceOffset(edit->toPlainText(), page, atEnd);
        if (at < 0)
            return false;
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(int(at));
        edit->setTextCursor(cursor);
        return true;
    }
};

// Serves a local file whole from memory, as the preview serves its page.
class FileScheme : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override {
        QFile file(job->requestUrl().path());
        if (!file.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto *buffer = new QBuffer(job);
        buffer->setData(file.readAll());
        buffer->open(QIODevice::ReadOnly);
        job->reply("text/html", buffer);
    }
};

// The same, but the view reads the page through the preview's scheme, served
// as above: what the engine costs when a program hands it a page itself, as
// the preview must so that a page has an origin of its own.
struct SchemeSubject : BareSubject {
    // Made after the view, so gone after it and its page.
    QWebEngineProfile *profile = new QWebEngineProfile(&splitter);
    SchemeSubject() {
        profile->installUrlSchemeHandler(
            page_editor::previewPageUrl(QStringLiteral("/")).scheme().toLatin1(),
            new FileScheme(profile));
        web->setPage(new QWebEnginePage(profile, web));
    }
    QUrl url(const QString &path) const override { return page_editor::previewPageUrl(path); }
};

} // namespace

int runOpenChild(const QString &name, int megabytes) {
    const EnginePage page = enginePage(megabytes, QStringLiteral("open.html"));
    const bool pagelark = name == QLatin1String("lark");
    std::unique_ptr<Subject> subject;
    if (pagelark)
        subject = std::make_unique<PagelarkSubject>();
    else if (name == QLatin1String("scheme"))
        subject = std::make_unique<SchemeSubject>();
    else
        subject = std::make_unique<BareSubject>();
    QWebEngineView *view = subject->view();
    int loads = 0;
    QObject::connect(view, &QWebEngineView::loadFinished, [&] { ++loads; });
    subject->window()->resize(1400, 900);
    subject->window()->show();
    if (!pagelark)
        view->setUrl(QUrl(QStringLiteral("about:blank")));
    waitUntil([&] { return subject->window()->windowHandle()->isExposed(); }, 30000);
    subject->prepare(page.path);
    waitIdle(60000);

    const int loadsBefore = loads;
    const double cpuBefore = treeCpuMs();
    const double start = steadyMs();
    subject->open(page.path);
    if (!waitUntil([&] { return loads > loadsBefore; }, 300000))
        return printFailure(QStringLiteral("the page did not load in 5 minutes"));
    const double idle = waitIdle();
    if (idle < 0)
        return printFailure(QStringLiteral("not idle 5 minutes after the load"));
    printFigure(QStringLiteral("open-ms"), idle - start);
    printFigure(QStringLiteral("open-cpu"), treeCpuMs() - cpuBefore);
    printFigure(QStringLiteral("open-kib"), treePssKiB());

    for (const bool atEnd : {true, false}) {
        const QString where = QLatin1String(atEnd ? "end" : "top");
        if (!subject->aim(page, atEnd) || !aimAt(view, page, atEnd, subject->world()))
            return printFailure(QStringLiteral("the text to type after was not found"));
        waitIdle(60000);
        const Burst burst = typeBurst(subject->input(), subject->pane(), kKeys);
        if (!burst.typed)
            return printFailure(QStringLiteral("the keys were not all taken in 10 minutes"));
        printFigure(where + QLatin1String("-gap"), burst.gapMs);
        printFigure(where + QLatin1String("-stale-paints"), burst.stalePaints);
        printFigure(where + QLatin1String("-kib"), treePssKiB());
        if (!burst.idle)
            return printFailure(QStringLiteral("not idle 5 minutes after the keys"));
        printFigure(where + QLatin1String("-ms"), burst.idleMs);
        printFigure(where + QLatin1String("-cpu"), burst.cpuMs);
    }
    return 0;
}

} // namespace bench
