#pragma once
// Keeps the text control's picture up with the keys it takes. A repaint is a
// posted event of low priority, delivered only once the window system has no
// input left for the program: keys queued faster than they are taken (a fast
// typist on a busy machine) would hold it back for as long as they last.
#include <QElapsedTimer>
#include <QObject>
#include <QRegion>

class QPlainTextEdit;

namespace editing {

class TypingRepaint : public QObject {
public:
    // Watches the box's keys and input method and its viewport's paints.
    explicit TypingRepaint(QPlainTextEdit &box);

    // How old the last paint may be before a key paints what is pending:
    // two frames of a 60 Hz screen.
    static constexpr int kMaxAgeMs = 32;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit &m_box;
    QElapsedTimer m_sincePaint;
    QRegion m_pending; // of the viewport, asked for since its last paint
};

} // namespace editing
