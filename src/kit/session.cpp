// The kit's state, and the start and end of a run of it.
#include "kit/internal.h"

// Constant-initialised: nothing of it runs before main but registering its end.
constinit KitState kit_state;

void vcSetBackend(Backend* backend) {
    kit().backend = backend;
}

namespace {

// Everything of the last run goes; only the backend stays.
void reset_state() {
    Backend* backend = kit().backend;
    kit() = KitState{};
    kit().backend = backend;
}

}  // namespace

int vcStart(int) {
    KitState& k = kit();
    if (!k.backend) return -1;
    reset_state();
    vcRootWin();
    k.backend->start();
    k.started = true;
    return 0;
}

int vcEnd() {
    KitState& k = kit();
    bool started = k.started;
    reset_state();
    if (started && k.backend) k.backend->stop();
    return 0;
}

int vcSuspendConsole() {
    KitState& k = kit();
    if (!k.started) return -1;
    k.backend->suspend();
    return 0;
}

int vcResumeConsole() {
    KitState& k = kit();
    if (!k.started) return -1;
    k.backend->resume();
    k.backend->invalidate();
    kit_mark_dirty();
    vcUpdateVIO();
    return 0;
}
