#pragma once
// Texts that more than one command shows.
#include "editing/files/settings_line.h"
#include <QDir>
#include <QString>
#include <QStringList>

namespace script_editor {

// Open, Save and reload.
inline constexpr char kReadFailed[] =
    "ファイルの読み取りに失敗しました！そのような名前のファイルは存在しない可能性があります！";
// Followed by a line with the path and the reason.
inline constexpr char kWriteFailed[] = "ファイルの書き込みに失敗しました！";

// Shown before a command that ends the program.
inline constexpr char kMustEndNotice[] =
    "処理を続行するにはプログラムを一度終了する必要があります！[ OK ]を押すと続けます...";

// One line of a failure message: the file and why it failed.
inline QString failureLine(const QString &path, const QString &reason) {
    return QStringLiteral("%1（%2）").arg(QDir::toNativeSeparators(path), reason);
}

// The message for settings files that could not be written, one line each.
inline QString settingsWriteFailure(const QStringList &failureLines) {
    return QString::fromUtf8(editing::kSettingsWriteFailed) + QStringLiteral("\r\n") +
           failureLines.join(QStringLiteral("\r\n"));
}

} // namespace script_editor
