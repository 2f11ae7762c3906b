#pragma once
// Pagelark's own toolbar pictures: the icon theme's where one fits, else the
// drawing here. The common buttons' pictures are the shared ones.
#include "editing/commands/toolbar_icons.h"

namespace page_editor {

extern const editing::ToolbarPicture kFindPicture;
extern const editing::ToolbarPicture kReplacePicture;
extern const editing::ToolbarPicture kHeadingPictures[6]; // H1 to H6
extern const editing::ToolbarPicture kBoldPicture;
extern const editing::ToolbarPicture kItalicPicture;
extern const editing::ToolbarPicture kUnderlinePicture;
extern const editing::ToolbarPicture kTeletypePicture;
extern const editing::ToolbarPicture kTextColorPicture;
extern const editing::ToolbarPicture kAlignLeftPicture;
extern const editing::ToolbarPicture kAlignCenterPicture;
extern const editing::ToolbarPicture kAlignRightPicture;
extern const editing::ToolbarPicture kNumberedListPicture;
extern const editing::ToolbarPicture kRubyPicture;
extern const editing::ToolbarPicture kLayoutPicture;
extern const editing::ToolbarPicture kLineBreakPicture;
extern const editing::ToolbarPicture kRulePicture;
extern const editing::ToolbarPicture kTablePicture;
extern const editing::ToolbarPicture kOneLineBoxPicture;
extern const editing::ToolbarPicture kMultiLineBoxPicture;
extern const editing::ToolbarPicture kImagePicture;
extern const editing::ToolbarPicture kLinkPicture;
extern const editing::ToolbarPicture kMailPicture;
extern const editing::ToolbarPicture kJumpFromPicture;
extern const editing::ToolbarPicture kJumpToPicture;
extern const editing::ToolbarPicture kFlashPicture;
extern const editing::ToolbarPicture kBackPicture;
extern const editing::ToolbarPicture kForwardPicture;

// A swatch of a colour: the picture of a colour-code button.
QIcon colorSwatchIcon(const QColor &color);

} // namespace page_editor
