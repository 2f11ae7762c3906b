#pragma once
// The panel below the panes that lists the checker's problems: line,
// column, kind and message. Double-click or Enter on a row asks for the
// caret there; Esc or the close button closes it; its top edge is dragged
// to size it, and the height is kept in a one-line settings file.
#include "page_editor/markup_help/html_checker.h"
#include <QWidget>

class QLabel;
class QTableView;

namespace page_editor {

class ProblemTable;

class CheckPanel : public QWidget {
    Q_OBJECT
public:
    explicit CheckPanel(QWidget *parent);

    void setProblems(const QList<CheckProblem> &problems);
    const QList<CheckProblem> &problems() const;
    QTableView *table() const { return m_table; }
    // The height it takes below the panes, in pixels (kept between runs).
    int panelHeight() const { return m_height; }
    void setPanelHeight(int pixels); // and writes the settings file

signals:
    void goTo(int line, int column);
    void closeRequested();
    void heightChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void activate(int row);

    ProblemTable *m_model;
    QTableView *m_table;
    QLabel *m_title;
    QWidget *m_handle;
    int m_height;
    int m_dragFrom = -1;
};

} // namespace page_editor
