#include "page_editor/preview/load_paints.h"

#include <QWidget>

namespace page_editor {

namespace {

// Long enough for the engine's first drawing of the page's top.
constexpr int kFirstShownMs = 300;
// Then shown for this long every kHeldMs.
constexpr int kShownMs = 50;
constexpr int kHeldMs = 500;

} // namespace

LoadPaints::LoadPaints(QWidget *view) : QObject(view), m_view(view) {
    m_turn.setSingleShot(true);
    connect(&m_turn, &QTimer::timeout, this, [this] { show(!m_view->updatesEnabled()); });
}

void LoadPaints::started() {
    if (m_loading)
        return;
    m_loading = true;
    m_view->setUpdatesEnabled(true);
    m_turn.start(kFirstShownMs);
}

void LoadPaints::finished() {
    m_loading = false;
    m_turn.stop();
    m_view->setUpdatesEnabled(true);
}

void LoadPaints::show(bool shown) {
    if (!m_loading)
        return;
    m_view->setUpdatesEnabled(shown);
    m_turn.start(shown ? kShownMs : kHeldMs);
}

} // namespace page_editor
