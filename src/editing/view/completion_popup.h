#pragma once
// A list of completions under the caret that never takes the focus: typing
// goes on into the text, which filters the list by the word's start (any
// case); Enter or Tab puts the chosen entry in (one edit: one undo step, one
// Change), Esc or a move of the caret closes it. What the list offers comes
// from the program (a source: the word's start and the entries for a place).
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QListWidget;

namespace editing {

class RichTextBox;

struct CompletionEntry {
    QString label;       // what the list shows and the word is matched with
    QString insert;      // what replaces the word
    int caretBack = 0;   // the caret ends this many characters before the end of insert
    bool reopen = false; // the list is looked for again once it is in (a value's quotes)
};

struct CompletionRequest {
    int start = 0; // text position where the word being completed starts
    QList<CompletionEntry> entries;
};

// What to offer at the caret (a text position); nothing where nothing is offered.
using CompletionSource = std::function<std::optional<CompletionRequest>(int caret)>;

class CompletionPopup : public QObject {
    Q_OBJECT
public:
    CompletionPopup(RichTextBox &box, CompletionSource source);
    ~CompletionPopup() override;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);

    bool isOpen() const;
    // The chosen row of the labels shown.
    int currentRow() const;

    // Looks for completions at the caret and shows them (as after typing).
    void open();
    void accept();
    void close();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void caretMoved();
    bool show(const CompletionRequest &request);
    void place();

    RichTextBox &m_box;
    CompletionSource m_source;
    QListWidget *m_list; // a window of the box's own
    bool m_enabled = true;
    CompletionRequest m_request;
    QList<int> m_shown;  // entries of m_request, in the list's order
    int m_revision = -1; // the document's at the last look
};

} // namespace editing
