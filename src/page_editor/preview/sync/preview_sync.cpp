#include "page_editor/preview/sync/preview_sync.h"

#include "editing/commands/editing_menus.h"
#include "editing/files/text_file.h"
#include "editing/text/rich_text_box.h"
#include "editing/view/switch_setting.h"
#include "page_editor/messages/messages.h"
#include "page_editor/preview/sync/fading_mark.h"
#include "page_editor/preview/sync/sync_view.h"
#include "page_editor/preview/web_browser.h"
#include <QAction>
#include <QScrollBar>
#include <QWebEngineView>

namespace page_editor {

namespace {

const char *const kFollowCaretFile = "FollowCaret.ini";
const char *const kScrollSyncFile = "ScrollSync.ini";

// While the page does not show the source the caret is in yet (a patch on
// its way), the caret is followed again this often, this many times; then
// the page is followed as it is.
constexpr int kStaleRetryMs = 40;
constexpr int kStaleTries = 50;
// While the page draws a change, this often, this many times; then it goes
// on (a page that does not draw, in a hidden window).
constexpr int kDrawRetryMs = 8;
constexpr int kDrawTries = 60;
// A call that gave no answer (its page went, or the script failed on a page
// between states) is made again this many times.
constexpr int kLostTries = 20;
// The line of the preview whose source goes to the source pane's top, in
// CSS pixels below the preview's top edge.
constexpr int kTopLine = 2;

QString number(int n) {
    return QString::number(n);
}

} // namespace

PreviewSync::PreviewSync(editing::RichTextBox &source, QWidget *preview,
                         std::function<QString()> documentPath, QWidget *owner)
    : m_source(source), m_documentPath(std::move(documentPath)), m_owner(owner),
      m_followCaret(QString::fromLatin1(kFollowCaretFile), true, owner),
      m_syncScroll(QString::fromLatin1(kScrollSyncFile), false, owner) {
    m_askAgain.setSingleShot(true);
    connect(&m_askAgain, &QTimer::timeout, this, [this] { schedule(Follow); });

    m_sourceMark = new FadingMark(source.viewport());
    connect(&source, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        m_movedSinceLoad = true;
        if (m_followCaret.isOn())
            schedule(Follow);
    });
    connect(&source, &editing::RichTextBox::Change, this, [this] { m_movedSinceLoad = true; });
    connect(source.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_syncScroll.isOn() && m_driver == Driver::Source)
            schedule(AlignPreview);
    });
    for (QObject *part :
         {static_cast<QObject *>(&source), static_cast<QObject *>(source.viewport()),
          static_cast<QObject *>(source.verticalScrollBar())})
        part->installEventFilter(this);

    auto *web = qobject_cast<QWebEngineView *>(preview);
    if (!web)
        return;
    m_view = new SyncView(web, this);
    m_goToSource = new QAction(translated(kGoToSource), this);
    m_goToSource->setObjectName(QStringLiteral("PreviewGoToSource"));
    connect(m_goToSource, &QAction::triggered, this, [this] { goToSource(m_menuAt); });
    m_view->setMenuItem(m_goToSource);
    connect(m_view, &SyncView::menuOpening, this, [this](const QPoint &at) {
        m_menuAt = at;
        m_goToSource->setEnabled(shown());
    });
    connect(m_view, &SyncView::doubleClicked, this,
            [this](const QPoint &at) { findSource(at, QStringLiteral("text")); });
    connect(m_view, &SyncView::userInput, this, [this] { m_driver = Driver::Preview; });
    connect(m_view, &SyncView::scrolled, this, [this] {
        if (m_syncScroll.isOn() && m_driver == Driver::Preview)
            schedule(AlignSource);
    });
    connect(m_view, &SyncView::loadStarted, this, [this] { m_gaveBytes = false; });
    // A load of the page shown again keeps the reader's place; then the
    // caret's element is shown, when the caret or the text has moved since
    // the load before. Another document starts at its top, as the caret does.
    connect(m_view, &SyncView::loaded, this, [this] {
        const bool again = m_view->url() == m_loadedUrl;
        m_loadedUrl = m_view->url();
        m_staleTries = 0;
        m_drawTries = 0;
        m_lostTries = 0;
        if (again && m_movedSinceLoad && m_followCaret.isOn())
            schedule(Follow);
        m_movedSinceLoad = false;
    });
}

PreviewSync::~PreviewSync() = default;

editing::CommandTable PreviewSync::menuRows() {
    return {
        editing::separatorRow(QStringLiteral("mnuPreviewSyncBar")),
        editing::switchRow(m_followCaret, QStringLiteral("mnuFollowCaret"),
                           translated(kFollowCaret),
                           [this](bool on) {
                               if (on)
                                   schedule(Follow);
                           }),
        editing::switchRow(m_syncScroll, QStringLiteral("mnuScrollSync"), translated(kScrollSync),
                           [this](bool on) {
                               if (on) {
                                   m_driver = Driver::Source;
                                   schedule(AlignPreview);
                               }
                           }),
    };
}

bool PreviewSync::shown() const {
    const QString path = m_documentPath();
    return m_view && !path.isEmpty() && m_view->url() == WebBrowser::pageUrl(path);
}

bool PreviewSync::eventFilter(QObject *, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        m_driver = Driver::Source;
        break;
    default:
        break;
    }
    return false;
}

void PreviewSync::schedule(Work work) {
    m_scheduled |= work;
    if (m_kicked)
        return;
    // A posted call, not a timer: it goes before the panes' repaints, which
    // wait for the posted events, so the page starts while they paint.
    m_kicked = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_kicked = false;
            runScheduled();
        },
        Qt::QueuedConnection);
}

void PreviewSync::runScheduled() {
    // The alignments first: the caret's element is then shown from where they
    // left the preview.
    for (const Work work : {AlignSource, AlignPreview, Follow}) {
        if (!(m_scheduled & work))
            continue;
        m_scheduled &= ~work;
        if (!m_view || m_view->isLoading())
            continue; // the load's end follows the caret
        if (m_running & work) {
            m_again |= work; // only the newest place counts
            continue;
        }
        if (work == AlignSource)
            alignSource();
        else if (work == AlignPreview)
            alignPreview();
        else
            follow();
    }
}

void PreviewSync::answered(Work work) {
    m_running &= ~work;
    // What was scheduled while it ran goes now.
    if (m_again & work) {
        m_again &= ~work;
        schedule(work);
    }
}

void PreviewSync::follow() {
    if (!m_followCaret.isOn() || !shown())
        return;
    const SourcePlace caret = caretPlace(m_source);
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    m_running |= Follow;
    m_view->call(QStringLiteral("follow(%1, %2, %3, %4, %5, %6)")
                     .arg(number(caret.line), number(caret.column), number(lineCount(m_source)),
                          number(caretLineLength(m_source)), flag(m_staleTries >= kStaleTries),
                          flag(m_drawTries < kDrawTries)),
                 [this](const QVariantMap &answer) { followed(answer); });
}

void PreviewSync::followed(const QVariantMap &answer) {
    const QString status = answer.value(QStringLiteral("status")).toString();
    if (needsBytes(answer)) {
        schedule(Follow);
    } else if (status == QLatin1String("drawing")) {
        // The frame of the change goes first: typing shows without waiting.
        ++m_drawTries;
        m_askAgain.start(kDrawRetryMs);
    } else if (status == QLatin1String("stale")) {
        // A page that stays as it is (the preview not written) is followed
        // as it is, at once from the second time on.
        const int version = answer.value(QStringLiteral("version")).toInt();
        m_staleTries = version == m_givenUpVersion ? kStaleTries : m_staleTries + 1;
        if (m_staleTries >= kStaleTries) {
            m_givenUpVersion = version;
            schedule(Follow);
        } else {
            m_askAgain.start(kStaleRetryMs);
        }
    } else if (status.isEmpty()) {
        if (++m_lostTries <= kLostTries)
            m_askAgain.start(kStaleRetryMs);
    } else if (status == QLatin1String("done")) {
        m_staleTries = 0;
        m_drawTries = 0;
        m_lostTries = 0;
        const bool moved = answer.value(QStringLiteral("moved")).toBool();
        if (moved)
            m_view->mark(answer.value(QStringLiteral("mark")));
        emit caretFollowed(answer.value(QStringLiteral("found")).toString(), moved);
    }
    answered(Follow);
}

void PreviewSync::alignPreview() {
    if (!m_syncScroll.isOn() || !shown())
        return;
    const SourcePlace top = topShownPlace(m_source);
    m_running |= AlignPreview;
    m_view->call(QStringLiteral("alignTop(%1, %2)").arg(number(top.line), number(top.column)),
                 [this](const QVariantMap &answer) {
                     if (needsBytes(answer))
                         schedule(AlignPreview);
                     answered(AlignPreview);
                 });
}

void PreviewSync::alignSource() {
    if (!m_syncScroll.isOn() || !shown())
        return;
    m_running |= AlignSource;
    m_view->call(QStringLiteral("sourceAt(0, %1, 'top')").arg(kTopLine),
                 [this](const QVariantMap &answer) {
                     if (needsBytes(answer))
                         schedule(AlignSource);
                     else if (answer.contains(QStringLiteral("line")))
                         showAtTop(m_source, {answer.value(QStringLiteral("line")).toInt(),
                                              answer.value(QStringLiteral("column")).toInt()});
                     answered(AlignSource);
                 });
}

void PreviewSync::goToSource(const QPoint &at) {
    findSource(at, QStringLiteral("any"));
}

void PreviewSync::findSource(const QPoint &at, const QString &how) {
    if (!shown())
        return;
    const QPointF page = m_view->toPage(at);
    m_view->call(QStringLiteral("sourceAt(%1, %2, '%3')").arg(page.x()).arg(page.y()).arg(how),
                 [this, at, how](const QVariantMap &answer) {
                     if (needsBytes(answer))
                         findSource(at, how);
                     else
                         showSource(answer);
                 });
}

void PreviewSync::showSource(const QVariantMap &answer) {
    if (!answer.contains(QStringLiteral("line")))
        return;
    const SourcePlace place{answer.value(QStringLiteral("line")).toInt(),
                            answer.value(QStringLiteral("column")).toInt()};
    m_source.setSelStart(positionOf(m_source, place));
    m_source.SetFocus();
    m_source.centerCursor();
    m_sourceMark->mark(caretLineRect(m_source));
    m_view->mark(answer.value(QStringLiteral("mark")));
    emit sourceShown(answer.value(QStringLiteral("found")).toString());
}

bool PreviewSync::needsBytes(const QVariantMap &answer) {
    if (answer.value(QStringLiteral("status")).toString() != QLatin1String("source") || m_gaveBytes)
        return false;
    const editing::ReadResult read = editing::readFileBytes(m_documentPath());
    if (!read)
        return false;
    m_gaveBytes = true;
    m_view->give(read.bytes);
    return true;
}

} // namespace page_editor
