#pragma once
// The markup commands reach the source through the two insertion primitives
// of the main window: V wraps the selection, s replaces it.
#include <QString>

namespace page_editor {

class MarkupTarget {
public:
    virtual ~MarkupTarget() = default;
    virtual void V(const QString &opening, const QString &closing) = 0;
    virtual void s(const QString &text) = 0;
};

} // namespace page_editor
