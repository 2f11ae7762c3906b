#pragma once
// While one lives, recovery files are written a few milliseconds after a
// change instead of the programs' 2 s: a test waits for the file, not for
// the clock. Declare it before the window, whose keeper takes the delay
// when it is made.
#include "editing/files/recovery_files.h"

class ShortRecoveryDelay {
public:
    static constexpr int kDelayMs = 20;
    ShortRecoveryDelay() { editing::RecoveryKeeper::setDelay(kDelayMs); }
    ~ShortRecoveryDelay() { editing::RecoveryKeeper::setDelay(editing::RecoveryKeeper::kDelayMs); }
    ShortRecoveryDelay(const ShortRecoveryDelay &) = delete;
    ShortRecoveryDelay &operator=(const ShortRecoveryDelay &) = delete;
};
