#pragma once
// Texts of the window that a command shows.

namespace page_editor {

inline constexpr char kClosePrompt[] =
    "アプリケーションを終了する前に現在編集中のファイルを保存しますか？";

} // namespace page_editor
