#pragma once
// Font, font colour and background colour of the main window's text control,
// chosen in the common dialog's font and colour dialogs.
#include "editing/view/text_place.h"
#include <functional>

namespace editing {

class CommonDialog;
class EditCommands;
class RichTextBox;

class AppearanceCommands {
public:
    // beforeCharacterFormat runs first in Font and FontColor (the page editor
    // gives its preview the focus there); it may be empty.
    AppearanceCommands(RichTextBox &box, CommonDialog &dialog, EditCommands &edit,
                       std::function<void()> beforeCharacterFormat = {});

    void setBeforeCharacterFormat(std::function<void()> hook) { m_before = std::move(hook); }

    // Font and FontColor apply to the whole text; the view stays where it
    // was, and afterwards (OK or Cancel) the caret and selection too.
    void Font();
    void FontColor();
    // Touches no selection; Cancel changes nothing.
    void BackColor();

private:
    ViewPlace selectAllFirst(); // where the user was

    RichTextBox &m_box;
    CommonDialog &m_dialog;
    EditCommands &m_edit;
    std::function<void()> m_before;
};

} // namespace editing
