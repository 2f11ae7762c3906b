#pragma once
// The lines the last check found a problem on, for the marks in the
// line-number gutter: a line keeps its mark as lines above it come and go,
// and loses it when it is edited or the next check comes.
#include <QList>
#include <QObject>
#include <QTextCursor>

class QTextBlock;

namespace editing {
class RichTextBox;
}

namespace page_editor {

class ProblemLines : public QObject {
    Q_OBJECT
public:
    explicit ProblemLines(editing::RichTextBox &box);

    // Lines numbered from 1, as the pane numbers them.
    void setLines(QList<int> lines);
    bool isMarked(const QTextBlock &block) const;
    // The numbers of the marked lines, ascending.
    QList<int> lines() const;

signals:
    void changed();

private:
    void edited(int position, int removed, int added);

    editing::RichTextBox &m_box;
    QList<QTextCursor> m_starts; // at the first block of each line, ascending
};

} // namespace page_editor
