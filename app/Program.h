#pragma once
// The marksman program: options, then the frame loop headless or in a window.
#include <string>

struct ProgramOptions {
    bool headless = false;
    std::string scene;
    int frames = 0;
    double seconds = 0;
    unsigned long long seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    std::string logFile;
    std::string screenshot;
    bool autoplay = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool bakeNavMeshes = false;
};

class Program {
public:
    // Answers the process exit code.
    static int main(int argc, char** argv);
    static int run(const ProgramOptions& options);
    static const std::string kBootScene;

private:
    // Bakes the navigation mesh of every shipped scene into content/navmesh.
    static int bakeNavMeshes();
};
