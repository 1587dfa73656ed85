#pragma once
// A backup's wait for another one under way, set for a test's length.

#include "platform/backup.h"

#include <utility>

struct WaitForOtherBackup {
    explicit WaitForOtherBackup(int ms) : old(std::exchange(backup::waitForOtherMs, ms)) {}
    ~WaitForOtherBackup() { backup::waitForOtherMs = old; }
    WaitForOtherBackup(const WaitForOtherBackup &) = delete;
    WaitForOtherBackup &operator=(const WaitForOtherBackup &) = delete;
    int old;
};
