#pragma once
// What a test reads of the document session a window holds.
#include "editing/session/document_session.h"
#include <QObject>

// The session's load guard is on: a load is filling the text control, and no
// change of it is the user's. A window without a session counts as guarded,
// so that a check of the guard being off fails there.
inline bool loadGuardOn(const QObject &window) {
    const auto *session = window.findChild<editing::DocumentSession *>();
    return !session || session->loading();
}
