// Toolbar1: 44 buttons in one row, one table row each, built by the shared
// toolbar builder. The pictures are in toolbar_icon_drawings; the common ones
// are shared with the script editor.
#include "page_editor/commands.h"

#include "editing/commands/toolbar_buttons.h"
#include "page_editor/markup/markup_catalogue.h"
#include "page_editor/messages/messages.h"
#include "page_editor/toolbar_icon_drawings.h"

namespace page_editor {

namespace {

using editing::ToolbarPicture;

// No drawing of its own: a swatch of the colour code the menu item inserts.
constexpr ToolbarPicture kColorCode{nullptr, nullptr};

// clang-format off
const editing::ButtonRow kButtons[] = {
    {"new", kNewTip, "FileNew", editing::kNewPicture},
    {"open", kOpenTip, "FileOpen", editing::kOpenPicture},
    {"save", kSaveTip, "mnuSave", editing::kSavePicture},
    {"print", kPrintTip, "mnuPrint", editing::kPrintPicture},
    {"cut", kCutTip, "EditCut", editing::kCutPicture},
    {"copy", kCopyTip, "EditCopy", editing::kCopyPicture},
    {"paste", kPasteTip, "EditPaste", editing::kPastePicture},
    {"find", kFindTip, "mnuSearchFind", kFindPicture},
    {"replace", kReplaceTip, "mnuSearchReplace", kReplacePicture},
    {"H1", kHeading1Tip, "H1", kHeadingPictures[0]},
    {"H2", kHeading2Tip, "H2", kHeadingPictures[1]},
    {"H3", kHeading3Tip, "H3", kHeadingPictures[2]},
    {"H4", kHeading4Tip, "H4", kHeadingPictures[3]},
    {"H5", kHeading5Tip, "H5", kHeadingPictures[4]},
    {"H6", kHeading6Tip, "H6", kHeadingPictures[5]},
    {"Bold", kBoldTip, "fontB", kBoldPicture},
    {"Italic", kItalicTip, "fontItalic", kItalicPicture},
    {"UnderLine", kUnderlineTip, "fontUnder", kUnderlinePicture},
    {"TT", kTeletypeTip, "TagTT", kTeletypePicture},
    {"Col", kTextColorTip, "mnuColor", kTextColorPicture},
    {"left", kAlignLeftTip, "Pl", kAlignLeftPicture},
    {"center", kAlignCenterTip, "PC", kAlignCenterPicture},
    {"right", kAlignRightTip, "Pr", kAlignRightPicture},
    // The tooltip is the numbered-list item's caption, so the button runs it.
    {"kajogaki", kNumberedListTip, "KajoSuzi", kNumberedListPicture},
    {"rubi", kRubyTip, "TagRuby", kRubyPicture},
    // The layout dialog, as the tooltip says; no inline frame is inserted.
    {"InLineFrame", kLayoutTip, "GamenKosei", kLayoutPicture},
    {"kai", kLineBreakTip, "BR", kLineBreakPicture},
    {"horizon", kRuleTip, "BH", kRulePicture},
    {"hyo", kTableTip, "TagHyo", kTablePicture},
    {"1t", kOneLineBoxTip, "mnuText1", kOneLineBoxPicture},
    {"2t", kMultiLineBoxTip, "mnuTextMulti", kMultiLineBoxPicture},
    {"pic", kImageTip, "TagPic", kImagePicture},
    {"link", kLinkTip, "TagPage", kLinkPicture},
    {"mail", kMailTip, "TagMail", kMailPicture},
    {"moto", kJumpFromTip, "Href", kJumpFromPicture},
    {"saki", kJumpToTip, "Name", kJumpToPicture},
    {"flash", kFlashTip, "mnuFlash", kFlashPicture},
    {"red", kRedTip, "cRed", kColorCode},
    {"orange", kOrangeTip, "cOrange", kColorCode},
    {"yellow", kYellowTip, "cYellow", kColorCode},
    {"green", kGreenTip, "cGreen", kColorCode},
    {"blue", kBlueTip, "cBlue", kColorCode},
    // The preview's history, not the special characters named back and forward.
    {"back", kBackTip, "OpBack", kBackPicture},
    {"forward", kForwardTip, "OpForward", kForwardPicture},
};
// clang-format on

// A button without a drawing of its own: a swatch of the colour code its item inserts.
QIcon colorCodeIcon(const editing::ButtonRow &row) {
    const MarkupItem *item = findMarkupItem(QString::fromLatin1(row.menuItem));
    return colorSwatchIcon(QColor(item ? item->text : QString()));
}

} // namespace

void buildToolbar(QToolBar *bar, const editing::CommandActions &commands) {
    editing::addToolbarButtons(bar, kButtons, commands, kTextContext, &colorCodeIcon);
}

} // namespace page_editor
