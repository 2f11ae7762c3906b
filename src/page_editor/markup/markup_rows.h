#pragma once
// Row constructors for the catalogue tables, and the parts of the catalogue
// that live in their own files.
#include "page_editor/markup/markup_catalogue.h"
#include "page_editor/messages/messages.h"
#include <QStringList>

namespace page_editor::markup_rows {

// A text of several lines: joined by CR LF, no line break after the last.
inline QString lines(const QStringList &lines) {
    return lines.join(QLatin1String("\r\n"));
}

// caption: a text of the catalogue, shown as the translators give it.
inline MarkupItem wrap(const QString &name, const char *caption, const QKeySequence &shortcut,
                       const QString &opening, const QString &closing) {
    return {MarkupItem::Wrap, name, translated(caption), shortcut, opening, closing, {}};
}

inline MarkupItem replace(const QString &name, const char *caption, const QKeySequence &shortcut,
                          const QString &text) {
    return {MarkupItem::Replace, name, translated(caption), shortcut, text, {}, {}};
}

inline MarkupItem submenu(const QString &name, const char *caption, std::vector<MarkupItem> items) {
    return {MarkupItem::Submenu, name, translated(caption), {}, {}, {}, std::move(items)};
}

inline MarkupItem separator(const QString &name) {
    return {MarkupItem::Separator, name, {}, {}, {}, {}, {}};
}

// markup_text_style.cpp
MarkupItem fontStyleMenu(); // TagFontSize
MarkupItem placeMenu();     // Place

// markup_templates.cpp
MarkupItem basicTemplateItem(); // mnuHina
MarkupItem frameMenu();         // TagFrame

// markup_structure.cpp: the whole of mnuTag, built around the parts above
MarkupItem tagMenu();

// markup_characters.cpp
MarkupItem specialCharsMenu(); // mnuSpeFont

// markup_scripts.cpp
MarkupItem scriptMenu(); // mnuJava

} // namespace page_editor::markup_rows
