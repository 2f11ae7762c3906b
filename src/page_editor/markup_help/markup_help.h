#pragma once
// Pagelark's help for writing correct markup, over the source pane: end
// tags completed as "</" is typed, the completion list, the matching tag
// marked, and the checker with its panel below the panes and its marks in
// the line-number gutter. The window gives it the pane and takes its menu
// rows and the room its panel needs.
#include "editing/commands/command_table.h"
#include "editing/view/switch_setting.h"
#include "page_editor/markup_help/html_checker.h"
#include <QObject>
#include <QTimer>
#include <memory>

class QWidget;

namespace editing {
class CompletionPopup;
class LineNumberGutter;
class RichTextBox;
class SourceView;
} // namespace editing

namespace page_editor {

class CheckPanel;
class EndTagCompletion;
class ProblemLines;
class TagMatcher;

class MarkupHelp : public QObject {
    Q_OBJECT
public:
    // panelParent: the window's client area, where the panel goes below the
    // panes; owner: the window of failure messages.
    MarkupHelp(editing::RichTextBox &box, editing::SourceView &view, QWidget *panelParent,
               QWidget *owner);
    ~MarkupHelp() override;

    // The check items for the Settings menu, after the designed ones.
    editing::CommandTable settingsRows();
    // The items of the menu of its own (検証).
    editing::CommandTable checkMenuRows();

    // The height the panel takes below the panes: 0 when it is closed.
    int panelHeight() const;
    // Puts the panel at the bottom of its parent, full width.
    void placePanel();

    void checkNow(); // and opens the panel
    void closePanel();
    bool goToMatchingTag();
    // The caret to a line and column of the text, both from 1 (characters).
    void goTo(int line, int column);

    EndTagCompletion &endTags() { return *m_endTags; }
    editing::CompletionPopup &completion() { return *m_completion; }
    TagMatcher &tags() { return *m_tags; }
    HtmlChecker &checker() { return *m_checker; }
    CheckPanel &panel() { return *m_panel; }
    ProblemLines &problemLines() { return *m_problemLines; }

signals:
    // The panel opened, closed or changed its height: the panes make room.
    void layoutChanged();

private:
    void startCheck();
    void showProblems(const QList<CheckProblem> &problems);

    editing::RichTextBox &m_box;
    editing::LineNumberGutter *m_gutter;
    editing::SwitchSetting m_autoClose;
    editing::SwitchSetting m_completionOn;
    editing::SwitchSetting m_checkWhileTyping;
    EndTagCompletion *m_endTags;
    editing::CompletionPopup *m_completion;
    TagMatcher *m_tags;
    std::unique_ptr<HtmlChecker> m_checker;
    CheckPanel *m_panel;
    ProblemLines *m_problemLines;
    QTimer m_typingPause;
};

} // namespace page_editor
