#pragma once
// Texts of the window that a command shows.

namespace page_editor {

inline constexpr char kClosePrompt[] =
    "アプリケーションを終了する前に現在編集中のファイルを保存しますか？";
// Followed by a line for each settings file: its path and the reason.
inline constexpr char kSettingsWriteFailed[] = "設定ファイルの書き込みに失敗しました！";

} // namespace page_editor
