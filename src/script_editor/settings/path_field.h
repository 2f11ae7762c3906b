#pragma once
// Where a settings file is kept, shown in the room a label has: a path too
// long for it is cut in the middle, so that its start and the file's name
// show; a click shows and selects the whole path, to copy it.
#include <QLineEdit>

namespace script_editor {

class PathField : public QLineEdit {
    Q_OBJECT
public:
    PathField(const QString &path, QWidget *parent);

    QString path() const { return m_path; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showFitted();

    QString m_path;
};

} // namespace script_editor
