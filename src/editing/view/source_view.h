#pragma once
// How the source pane shows its text: the syntax colours and the line-number
// gutter, each switched by a check item and kept in a one-line settings file
// of the program ("True" or "False"; on when the file is missing).
#include "editing/view/switch_setting.h"
#include "editing/view/syntax_tokenizer.h"
#include <QString>

class QWidget;

namespace editing {

class LineNumberGutter;
class RichTextBox;
class SyntaxPainter;

struct SourceViewSettings {
    SyntaxLanguage language;
    const char *highlightFile; // file names in the settings folder
    const char *lineNumbersFile;
};

class SourceView {
public:
    // Reads both settings files. owner: the window of failure messages.
    SourceView(RichTextBox &box, QWidget *owner, const SourceViewSettings &settings);
    SourceView(const SourceView &) = delete;
    SourceView &operator=(const SourceView &) = delete;

    bool highlighting() const;
    bool lineNumbers() const;
    // Switch and write the setting; a file that cannot be written is reported.
    void setHighlighting(bool on);
    void setLineNumbers(bool on);

    SyntaxPainter &painter() { return *m_painter; }
    LineNumberGutter &gutter() { return *m_gutter; }

private:
    SwitchSetting m_highlight;
    SwitchSetting m_lineNumbers;
    SyntaxPainter *m_painter; // children of the box
    LineNumberGutter *m_gutter;
};

} // namespace editing
