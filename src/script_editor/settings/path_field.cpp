#include "script_editor/settings/path_field.h"

#include <QFocusEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

namespace script_editor {

PathField::PathField(const QString &path, QWidget *parent) : QLineEdit(parent), m_path(path) {
    setReadOnly(true);
    setFrame(false);
    // Looks like the label it stands for.
    QPalette look = palette();
    look.setColor(QPalette::Base, Qt::transparent);
    setPalette(look);
    setFocusPolicy(Qt::ClickFocus); // the buttons keep the keyboard's order
    setToolTip(path);
    setAccessibleName(path);
    showFitted();
}

void PathField::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    setText(m_path);
    // After the click that gave the focus has placed the cursor.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            selectAll();
    });
}

void PathField::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    showFitted();
}

void PathField::resizeEvent(QResizeEvent *event) {
    QLineEdit::resizeEvent(event);
    if (!hasFocus())
        showFitted();
}

void PathField::showFitted() {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect room = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    // A little less than the room: the line edit keeps a margin for its cursor.
    setText(fontMetrics().elidedText(m_path, Qt::ElideMiddle, room.width() - 4));
    setCursorPosition(0);
}

} // namespace script_editor
