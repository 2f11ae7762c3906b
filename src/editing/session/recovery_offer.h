#pragma once
// What the start offers back from copies that are no longer running: the
// state they left is outside input, so each question names its file, and
// only files with the names the program gives are ever removed.
#include "editing/files/recovery_files.h"
#include <functional>

class QWidget;

namespace editing {

struct RecoveryActions {
    // The text of a recovery file, into the window (not on disk).
    std::function<void(const RecoveredDocument &)> restore;
    // A file put back as it was before an interrupted write: opened as Open opens it.
    std::function<bool(const QString &path)> open;
};

// First tells of a state folder refused (a link in its place). Then, for
// each copy no longer running, removes the pages as opened that it kept, and
// asks:
// - for each write of a file in place that it did not finish, whether to put
//   the file back as it was before ("…への書き込みが途中で中断されました。…"):
//   Yes writes the old bytes back and opens the file; No leaves the file and
//   asks whether to delete the old bytes (default No: kept, asked again at
//   the next start);
// - for each recovery file, whether to restore it ("前回、…の保存されていない
//   編集内容があります。復元しますか？", with its file, size and time): Yes
//   restores it and asks no more (the rest waits for the next start); No
//   deletes it. One over the open limit is not read: the user may delete it
//   or keep it for later.
void offerRecovery(QWidget *owner, const RecoveryActions &actions);

} // namespace editing
