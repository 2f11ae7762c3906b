/*
 * Ties the markup aids to one text box: end tag completion, the completion list, tag matching and
 * the page check with its panel. A check starts from the menu or after a pause in typing, and both
 * ways go through startCheck(). The answer arrives in showProblems(), which fills the panel and
 * sets the lines the gutter marks. layoutChanged is emitted when the panel opens, closes or
 * changes height; panelHeight() then gives the room it takes, and placePanel() lays it along its
 * parent's bottom edge.
 */
#include "page_editor/markup_help/markup_help.h"

#include "editing/commands/editing_menus.h"
#include "editing/text/rich_text_box.h"
#include "editing/view/completion_popup.h"
#include "editing/view/line_number_gutter.h"
#include "editing/view/source_view.h"
#include "editing/view/syntax_painter.h"
#include "editing/view/text_place.h"
#include "page_editor/markup_help/check_panel.h"
#include "page_editor/markup_help/end_tag_completion.h"
#include "page_editor/markup_help/html_checker.h"
#include "page_editor/markup_help/markup_completion.h"
#include "page_editor/markup_help/problem_lines.h"
#include "page_editor/markup_help/tag_matcher.h"
#include "page_editor/messages/messages.h"
#include <QTableView>
#include <QTextDocument>

namespace page_editor {

namespace {

// A pause in typing this long checks the page again, when that is on.
constexpr int kTypingPauseMs = 1000;

} // namespace

MarkupHelp::MarkupHelp(editing::RichTextBox &box, editing::SourceView &view, QWidget *panelParent,
                       QWidget *owner)
    : m_box(box), m_gutter(&view.gutter()),
      m_autoClose(QStringLiteral("AutoCloseTags.ini"), true, owner),
      m_completionOn(QStringLiteral("Completion.ini"), true, owner),
      m_checkWhileTyping(QStringLiteral("CheckWhileTyping.ini"), false, owner),
      // The end tag first: "</" that it completes opens no list.
      m_endTags(new EndTagCompletion(box)),
      m_completion(new editing::CompletionPopup(
          box,
          [&box, &view](int caret) {
              // The caret is a position in the box's text, while blocks are found by document
              // position, so it is converted on the way in and the block's start on the way back.
              const QTextBlock block = box.document()->findBlock(box.documentPosition(caret));
              return markupCompletion(box.Text(), caret, box.textPosition(block.position()),
                                      view.painter().stateBefore(block));
          })),
      m_tags(new TagMatcher(box, view.painter())), m_checker(std::make_unique<HtmlChecker>()),
      m_panel(new CheckPanel(panelParent)), m_problemLines(new ProblemLines(box)) {
    m_endTags->setEnabled(m_autoClose.isOn());
    m_completion->setEnabled(m_completionOn.isOn());
    m_panel->hide();
    m_gutter->setLineMarks(
        [this](const QTextBlock &block) { return m_problemLines->isMarked(block); });
    // QWidget::update has several overloads; this picks the one without arguments.
    connect(m_problemLines, &ProblemLines::changed, m_gutter, qOverload<>(&QWidget::update));
    connect(m_checker.get(), &HtmlChecker::checked, this, &MarkupHelp::showProblems);
    connect(m_panel, &CheckPanel::goTo, this, &MarkupHelp::goTo);
    connect(m_panel, &CheckPanel::closeRequested, this, &MarkupHelp::closePanel);
    connect(m_panel, &CheckPanel::heightChanged, this, &MarkupHelp::layoutChanged);
    // Each change restarts the timer, so only the last one counts: after changes at 0, 400 and 900
    // ms the check starts at about 1900 ms.
    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(kTypingPauseMs);
    connect(&m_typingPause, &QTimer::timeout, this, &MarkupHelp::startCheck);
    connect(&box, &editing::RichTextBox::Change, this, [this] {
        if (m_checkWhileTyping.isOn())
            m_typingPause.start();
    });
}

MarkupHelp::~MarkupHelp() {
    // The gutter is the view's and holds a function that uses this object, so the function is
    // taken away before m_problemLines can go.
    m_gutter->setLineMarks({});
}

editing::CommandTable MarkupHelp::settingsRows() {
    return {
        editing::separatorRow(QStringLiteral("mnuMarkupHelpBar")),
        editing::switchRow(m_autoClose, QStringLiteral("mnuAutoCloseTags"),
                           translated(kAutoCloseTags),
                           [this](bool on) { m_endTags->setEnabled(on); }),
        editing::switchRow(m_completionOn, QStringLiteral("mnuCompletion"), translated(kCompletion),
                           [this](bool on) { m_completion->setEnabled(on); }),
    };
}

editing::CommandTable MarkupHelp::checkMenuRows() {
    return {
        {QStringLiteral("mnuCheckHtml"), translated(kCheckHtml), QKeySequence(Qt::Key_F10),
         [this] { checkNow(); }},
        editing::switchRow(m_checkWhileTyping, QStringLiteral("mnuCheckWhileTyping"),
                           translated(kCheckWhileTyping),
                           [this](bool on) {
                               // Drops a check still waiting for its pause. One that already runs
                               // goes on, and its problems are shown.
                               if (!on)
                                   m_typingPause.stop();
                           }),
        editing::separatorRow(QStringLiteral("mnuCheckBar0")),
        {QStringLiteral("mnuMatchingTag"), translated(kMatchingTag),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), [this] { goToMatchingTag(); }},
    };
}

int MarkupHelp::panelHeight() const {
    // isVisible() is also false while a parent widget is hidden, so the panel takes no room then
    // either.
    return m_panel->isVisible() ? m_panel->panelHeight() : 0;
}

void MarkupHelp::placePanel() {
    if (!m_panel->isVisible())
        return;
    QWidget *parent = m_panel->parentWidget();
    // A kept height may exceed a small window: 200 in a parent of 150 gives the panel all 150 from
    // y 0, while in a parent of 600 it starts at y 400.
    const int height = qMin(m_panel->panelHeight(), parent->height());
    m_panel->setGeometry(0, parent->height() - height, parent->width(), height);
}

void MarkupHelp::checkNow() {
    // Read before show(), which changes the answer. Checking again with the panel open then causes
    // no new layout.
    const bool opening = !m_panel->isVisible();
    m_panel->show();
    if (opening)
        emit layoutChanged();
    startCheck();
}

void MarkupHelp::startCheck() {
    // This check reads the current text, so a pause still running has nothing left to ask for.
    m_typingPause.stop();
    m_checker->check(m_box.Text(), m_box.encoding().name);
}

void MarkupHelp::showProblems(const QList<CheckProblem> &problems) {
    m_panel->setProblems(problems);
    QList<int> lines;
    for (const CheckProblem &p : problems)
        lines << p.line;
    // Follows the text's order, and a line with two problems is in the list twice. This happens
    // with the panel hidden too, so checking while typing keeps the marks current.
    m_problemLines->setLines(lines);
}

void MarkupHelp::closePanel() {
    if (!m_panel->isVisible())
        return;
    // Only the panel goes away; the marked lines are not cleared here.
    m_panel->hide();
    emit layoutChanged();
    m_box.SetFocus();
}

bool MarkupHelp::goToMatchingTag() {
    return m_tags->goToPartner();
}

void MarkupHelp::goTo(int line, int column) {
    const QString text = m_box.Text();
    // Lines count from 1 in the panel and from 0 in lineAt(). For column 3 after a leading
    // character beyond the BMP, the two steps below move 2 and 1 positions. A column past the
    // line's end stops at the line break or at the end of the text.
    qsizetype at = editing::lineAt(text, line - 1).first;
    // Columns count characters; a character beyond the BMP is two positions.
    for (int k = 1; k < column && at < text.size() && text[at] != u'\n'; ++k)
        at += text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    m_box.setSelStart(int(at));
    m_box.ensureCursorVisible();
    m_box.SetFocus();
}

} // namespace page_editor
