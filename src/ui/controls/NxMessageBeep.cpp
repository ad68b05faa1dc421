/*
 * Hands each beep to the stored hook while one is set and otherwise sounds the application's own
 * beep, ignoring the type.
 */
#include "ui/controls/NxMessageBeep.h"

#include <QApplication>

namespace {

std::function<void(uint32_t)>& BeepHook() {
    static std::function<void(uint32_t)> hook;
    return hook;
}

} // namespace

void NxMessageBeep(uint32_t type) {
    if (BeepHook()) {
        BeepHook()(type);
        return;
    }
    QApplication::beep();
}

void NxSetBeepHook(std::function<void(uint32_t type)> hook) {
    BeepHook() = std::move(hook);
}
