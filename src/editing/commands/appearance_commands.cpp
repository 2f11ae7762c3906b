/*
 * Changes the font, text colour and background colour of a text control to what the user picks in
 * a common dialog. Font and FontColor share a path: selectAllFirst notes the user's place and
 * selects the whole text, the dialog starts from the selection's values, OK writes the choice
 * back, and the place is restored either way. BackColor works on the control itself and skips that
 * path.
 */
#include "editing/commands/appearance_commands.h"

#include "editing/commands/edit_commands.h"
#include "editing/dialogs/common_dialog.h"
#include "editing/text/rich_text_box.h"
#include "editing/view/text_place.h"

namespace editing {

namespace {

// Starts on the given colour, without the custom-colour panel.
constexpr int kColorFlags = cdl::ColorPreventFullOpen | cdl::ColorRgbInit;

// A value the selection does not have as one leaves the dialog's previous one.
template <typename T, typename V> void presetIfUniform(T &setting, const std::optional<V> &value) {
    if (value)
        setting = *value;
}

} // namespace

AppearanceCommands::AppearanceCommands(RichTextBox &box, CommonDialog &dialog, EditCommands &edit,
                                       std::function<void()> beforeCharacterFormat)
    : m_box(box), m_dialog(dialog), m_edit(edit), m_before(std::move(beforeCharacterFormat)) {}

ViewPlace AppearanceCommands::selectAllFirst() {
    if (m_before)
        m_before();
    // Taken after the hook, which may move things, and before SelectAll, which replaces the
    // selection to be remembered.
    const ViewPlace place = viewPlace(m_box);
    m_edit.SelectAll();
    showViewPlace(m_box, place); // the view stays while the dialog is open
    return place;
}

void AppearanceCommands::Font() {
    const ViewPlace place = selectAllFirst();
    m_dialog.Flags = cdl::FontsPrinter;
    m_dialog.CancelError = true;
    presetIfUniform(m_dialog.FontName, m_box.SelFontName());
    presetIfUniform(m_dialog.FontSize, m_box.SelFontSize());
    presetIfUniform(m_dialog.FontBold, m_box.SelBold());
    presetIfUniform(m_dialog.FontItalic, m_box.SelItalic());
    if (m_dialog.ShowFont()) {
        // Lives to the end of the block, so the four setters below undo together.
        const RichTextBox::UndoStep step(m_box);
        m_box.setSelFontName(m_dialog.FontName);
        m_box.setSelFontSize(m_dialog.FontSize);
        m_box.setSelBold(m_dialog.FontBold);
        m_box.setSelItalic(m_dialog.FontItalic);
    }
    // Needed after Cancel too, since the selection was already changed before the dialog opened.
    restoreViewPlace(m_box, place);
}

void AppearanceCommands::FontColor() {
    const ViewPlace place = selectAllFirst();
    m_dialog.CancelError = true;
    m_dialog.Flags = kColorFlags;
    presetIfUniform(m_dialog.Color, m_box.SelColor());
    if (m_dialog.ShowColor())
        m_box.setSelColor(m_dialog.Color);
    restoreViewPlace(m_box, place);
}

void AppearanceCommands::BackColor() {
    m_dialog.CancelError = true;
    m_dialog.Flags = kColorFlags;
    m_dialog.Color = m_box.BackColor();
    if (m_dialog.ShowColor())
        m_box.setBackColor(m_dialog.Color);
}

} // namespace editing
