#include "engine/core/Threads.h"

namespace eng {

// Built without pthreads (no cross-origin isolation is asked of the server).
bool Threads::available() { return false; }

}  // namespace eng
