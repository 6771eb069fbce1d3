#pragma once
// Whether this build can start threads. The page is built without them: there
// a std::async meant to run on its own thread neither throws nor runs, it waits
// forever, so callers ask first and do the work in place.
namespace eng {

class Threads {
public:
    static bool available();
};

}  // namespace eng
