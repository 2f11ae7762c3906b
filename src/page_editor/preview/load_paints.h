#pragma once
// While a local page loads, the preview's scheme hands it to the engine a
// piece at a time (the 64 kB of Qt's data pipe), and the engine draws the page
// again after each piece: five times as often as while it reads a file itself,
// and each drawing costs the window a composition in software GL. While such a
// load runs, the view shows what the engine drew only now and then: at once
// for a moment (the top of the page), then for a moment every half second,
// and whenever the load ends.
#include <QObject>
#include <QTimer>

class QWidget;

namespace page_editor {

class LoadPaints : public QObject {
public:
    explicit LoadPaints(QWidget *view);

    void started();
    void finished();

private:
    void show(bool shown);

    QWidget *m_view;
    QTimer m_turn; // the end of the current showing or holding
    bool m_loading = false;
};

} // namespace page_editor
