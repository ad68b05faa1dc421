#include "charts/NxOpenToCompileScope.h"

namespace {

// Per thread: a build on a worker thread does not change how the user's own opens behave.
thread_local int t_depth = 0;

} // namespace

NxOpenToCompileScope::NxOpenToCompileScope() {
    ++t_depth;
}

NxOpenToCompileScope::~NxOpenToCompileScope() {
    --t_depth;
}

bool NxOpenToCompileScope::IsActive() {
    return t_depth > 0;
}
