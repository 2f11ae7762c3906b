// Toolbar1: 44 buttons in one row, one table row each, built by the shared
// toolbar builder. The pictures are in toolbar_icon_drawings; the common ones
// are shared with the script editor.
#include "page_editor/commands.h"

#include "editing/commands/toolbar_buttons.h"
#include "page_editor/markup/markup_catalogue.h"
#include "page_editor/toolbar_icon_drawings.h"

namespace page_editor {

namespace {

using editing::ToolbarPicture;

// No drawing of its own: a swatch of the colour code the menu item inserts.
constexpr ToolbarPicture kColorCode{nullptr, nullptr};

// clang-format off
const editing::ButtonRow kButtons[] = {
    {"new", "新規作成", "FileNew", editing::kNewPicture},
    {"open", "既存のファイルを開く", "FileOpen", editing::kOpenPicture},
    {"save", "上書き保存", "mnuSave", editing::kSavePicture},
    {"print", "ソースを印刷", "mnuPrint", editing::kPrintPicture},
    {"cut", "切り取り", "EditCut", editing::kCutPicture},
    {"copy", "コピー", "EditCopy", editing::kCopyPicture},
    {"paste", "貼り付け", "EditPaste", editing::kPastePicture},
    {"find", "検索", "mnuSearchFind", kFindPicture},
    {"replace", "置き換え", "mnuSearchReplace", kReplacePicture},
    {"H1", "見出し1(最大)", "H1", kHeadingPictures[0]},
    {"H2", "見出し2", "H2", kHeadingPictures[1]},
    {"H3", "見出し3", "H3", kHeadingPictures[2]},
    {"H4", "見出し4", "H4", kHeadingPictures[3]},
    {"H5", "見出し5", "H5", kHeadingPictures[4]},
    {"H6", "見出し6(最小)", "H6", kHeadingPictures[5]},
    {"Bold", "太字", "fontB", kBoldPicture},
    {"Italic", "斜体", "fontItalic", kItalicPicture},
    {"UnderLine", "下線", "fontUnder", kUnderlinePicture},
    {"TT", "等幅フォント", "TagTT", kTeletypePicture},
    {"Col", "部分的に文字色を変更", "mnuColor", kTextColorPicture},
    {"left", "左揃え", "Pl", kAlignLeftPicture},
    {"center", "中央揃え", "PC", kAlignCenterPicture},
    {"right", "右揃え", "Pr", kAlignRightPicture},
    // The tooltip is the numbered-list item's caption, so the button runs it.
    {"kajogaki", "箇条書き 数字[1. 2. 3.]", "KajoSuzi", kNumberedListPicture},
    {"rubi", "ルビをふる", "TagRuby", kRubyPicture},
    // The layout dialog, as the tooltip says; no inline frame is inserted.
    {"InLineFrame", "画面構成の設定...", "GamenKosei", kLayoutPicture},
    {"kai", "改行", "BR", kLineBreakPicture},
    {"horizon", "水平線の挿入", "BH", kRulePicture},
    {"hyo", "表の挿入", "TagHyo", kTablePicture},
    {"1t", "1行テキストボックス", "mnuText1", kOneLineBoxPicture},
    {"2t", "複数行テキストボックス", "mnuTextMulti", kMultiLineBoxPicture},
    {"pic", "画像を貼り付け", "TagPic", kImagePicture},
    {"link", "他のページへリンクを張る", "TagPage", kLinkPicture},
    {"mail", "メールリンク", "TagMail", kMailPicture},
    {"moto", "特定の場所にジャンプ - リンク元を記述", "Href", kJumpFromPicture},
    {"saki", "特定の場所にジャンプ - リンク先を記述", "Name", kJumpToPicture},
    {"flash", "フラッシュを貼り付け", "mnuFlash", kFlashPicture},
    {"red", "赤の色コードを挿入", "cRed", kColorCode},
    {"orange", "オレンジの色コードを挿入", "cOrange", kColorCode},
    {"yellow", "黄色の色コードを挿入", "cYellow", kColorCode},
    {"green", "緑の色コードを挿入", "cGreen", kColorCode},
    {"blue", "青の色コードを挿入", "cBlue", kColorCode},
    // The preview's history, not the special characters named back and forward.
    {"back", "ブラウザプレビュー操作[戻る]", "OpBack", kBackPicture},
    {"forward", "ブラウザプレビュー操作[進む]", "OpForward", kForwardPicture},
};
// clang-format on

// A button without a drawing of its own: a swatch of the colour code its item inserts.
QIcon colorCodeIcon(const editing::ButtonRow &row) {
    const MarkupItem *item = findMarkupItem(QString::fromLatin1(row.menuItem));
    return colorSwatchIcon(QColor(item ? item->text : QString()));
}

} // namespace

void buildToolbar(QToolBar *bar, const editing::CommandActions &commands) {
    editing::addToolbarButtons(bar, kButtons, commands, "page_editor", &colorCodeIcon);
}

} // namespace page_editor
