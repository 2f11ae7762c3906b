/*
 * Shows the completions that fit the word at the caret and puts the chosen one into the text.
 * Typing leads to open(), which asks the source for a request; show() filters it and place() sets
 * the window under the caret. The box keeps the focus, so eventFilter() takes the list's keys from
 * it while the list is open. m_shown ties the visible rows to the entries of m_request, and
 * m_revision lets caretMoved() tell an edit from a bare move of the caret.
 */
#include "editing/view/completion_popup.h"

#include "editing/text/rich_text_box.h"
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QTextDocument>

namespace editing {

namespace {

constexpr int kRowsShown = 10;

} // namespace

CompletionPopup::CompletionPopup(RichTextBox &box, CompletionSource source)
    : QObject(&box), m_box(box), m_source(std::move(source)), m_list(new QListWidget(&box)) {
    // A window of its own over the pane, which keeps the focus and the keys.
    m_list->setObjectName(QStringLiteral("CompletionList"));
    m_list->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    m_list->setAttribute(Qt::WA_ShowWithoutActivating);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // accept() works from the current row, so the clicked item is made current first.
        m_list->setCurrentItem(item);
        accept();
    });
    connect(&box, &RichTextBox::typed, this, [this] { open(); });
    connect(&box, &QPlainTextEdit::cursorPositionChanged, this, &CompletionPopup::caretMoved);
    // The list stays under the caret as the pane scrolls.
    for (QScrollBar *bar : {box.verticalScrollBar(), box.horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (isOpen())
                place();
        });
    box.installEventFilter(this);
}

CompletionPopup::~CompletionPopup() = default;

void CompletionPopup::setEnabled(bool on) {
    m_enabled = on;
    if (!on)
        close();
}

bool CompletionPopup::isOpen() const {
    return m_list->isVisible();
}

int CompletionPopup::currentRow() const {
    return m_list->currentRow();
}

void CompletionPopup::open() {
    // Noted before any early return, so that caretMoved() compares with the text as it was at this
    // look, whatever came of it.
    m_revision = m_box.document()->revision();
    if (!m_enabled || m_box.SelLength() != 0 || m_box.isReadOnly())
        return close();
    const std::optional<CompletionRequest> request = m_source(m_box.SelStart());
    if (!request || !show(*request))
        close();
}

// A move of the caret alone closes the list; an edit while it is open (a
// typed letter, Backspace) filters it again.
void CompletionPopup::caretMoved() {
    if (!isOpen())
        return;
    const int revision = m_box.document()->revision();
    if (revision == m_revision)
        return close();
    open();
}

bool CompletionPopup::show(const CompletionRequest &request) {
    const int caret = m_box.SelStart();
    // A start after the caret leaves no word to match. With start 4 and caret 6 the word is the
    // two characters from 4; with start equal to the caret it is empty and every label fits.
    if (request.start > caret)
        return false;
    const QString word = m_box.Text().mid(request.start, caret - request.start);
    m_request = request;
    m_shown.clear();
    QStringList labels;
    for (int k = 0; k < request.entries.size(); ++k) {
        if (request.entries[k].label.startsWith(word, Qt::CaseInsensitive)) {
            // Rows and entries differ once labels are filtered out: if only entries 1 and 4 fit,
            // row 1 stands for entry 4.
            m_shown << k;
            labels << request.entries[k].label;
        }
    }
    if (m_shown.isEmpty())
        return false;
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    m_list->addItems(labels);
    // A first row is chosen at once, so Enter works without an arrow key.
    m_list->setCurrentRow(0);
    m_list->setUpdatesEnabled(true);
    place();
    if (!m_list->isVisible())
        m_list->show();
    return true;
}

void CompletionPopup::place() {
    const int rows = qMin(kRowsShown, m_list->count());
    // The size hint is -1 when there is no such row, hence the floor of 1. Three rows of 16 pixels
    // give a height of 48 plus the frame; past ten rows the list scrolls.
    const int rowHeight = qMax(1, m_list->sizeHintForRow(0));
    const int width = m_list->sizeHintForColumn(0) +
                      m_list->verticalScrollBar()->sizeHint().width() + 2 * m_list->frameWidth() +
                      8;
    m_list->resize(qBound(120, width, 420), rows * rowHeight + 2 * m_list->frameWidth());
    const QRect caret = m_box.cursorRect();
    m_list->move(m_box.viewport()->mapToGlobal(caret.bottomLeft() + QPoint(0, 2)));
}

void CompletionPopup::accept() {
    const int row = m_list->currentRow();
    if (!isOpen() || row < 0 || row >= m_shown.size())
        return close();
    // A copy, because m_request is replaced by the next successful show(), which the edit or the
    // reopening below can lead to.
    const CompletionEntry entry = m_request.entries[m_shown[row]];
    const int caret = m_box.SelStart();
    // Closed before the text is touched: caretMoved() then returns at once for the caret moves
    // made here, instead of filtering the list in the middle of the replacement.
    close();
    m_box.setSelStart(m_request.start);
    // The word runs from the request's start to the caret; text after the caret is kept.
    m_box.setSelLength(caret - m_request.start);
    m_box.setSelText(entry.insert);
    // An insert of x="" placed at 10 ends at 14; caretBack 1 puts the caret at 13, between the
    // quotes.
    if (entry.caretBack)
        m_box.setSelStart(m_box.SelStart() - entry.caretBack);
    if (entry.reopen)
        open();
}

void CompletionPopup::close() {
    m_list->hide();
}

bool CompletionPopup::eventFilter(QObject *watched, QEvent *event) {
    if (watched != &m_box || !isOpen())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        close();
    } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Keys with Shift, Ctrl or Alt go on to the box; the keypad flag alone does not count as a
        // modifier.
        if (key->modifiers() & ~(Qt::KeypadModifier))
            return QObject::eventFilter(watched, event);
        const int count = m_list->count();
        int row = m_list->currentRow();
        switch (key->key()) {
        case Qt::Key_Up:
            row = qMax(0, row - 1);
            break;
        case Qt::Key_Down:
            row = qMin(count - 1, row + 1);
            break;
        case Qt::Key_PageUp:
            row = qMax(0, row - kRowsShown);
            break;
        case Qt::Key_PageDown:
            // Moves stop at the ends and do not wrap: in a list of 6, Page Down from row 0 gives
            // min(5, 10) = 5.
            row = qMin(count - 1, row + kRowsShown);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            if (event->type() == QEvent::KeyPress)
                accept();
            event->accept();
            return true;
        case Qt::Key_Escape:
            if (event->type() == QEvent::KeyPress)
                close();
            event->accept();
            return true;
        default:
            // Letters and Backspace reach the text as usual, and the edit then filters the list
            // again.
            return QObject::eventFilter(watched, event);
        }
        if (event->type() == QEvent::KeyPress)
            m_list->setCurrentRow(row);
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace editing
