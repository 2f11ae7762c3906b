#pragma once
// Line numbers in a gutter left of the text, inside the text control, in the
// text's font, the caret's line marked. Display only.
#include <QTextBlock>
#include <QWidget>
#include <functional>

namespace editing {

class RichTextBox;

class LineNumberGutter : public QWidget {
    Q_OBJECT
public:
    explicit LineNumberGutter(RichTextBox &box);

    // Shown, with room made for it, or hidden and the text at the left edge.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    // The width it takes, in pixels.
    int gutterWidth() const;
    // Lines with a problem get a mark beside their number (display only).
    void setLineMarks(std::function<bool(const QTextBlock &)> marked);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int lineNumberOf(const QTextBlock &block) const;
    QFont textFont() const;
    void updateWidth();
    void place();

    RichTextBox &m_box;
    bool m_shown = true;
    int m_width = 0;
    int m_caretLine = -1;
    std::function<bool(const QTextBlock &)> m_marked;
};

} // namespace editing
