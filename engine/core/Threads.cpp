/*
 * Tells callers that this build can start threads of its own.
 */
#include "engine/core/Threads.h"

namespace eng {

bool Threads::available() { return true; }

}  // namespace eng
