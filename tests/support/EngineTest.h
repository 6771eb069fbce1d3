#pragma once
// Fixture for tests that drive the real engine headless: a fresh world,
// seeded random source, an empty log and a private data folder per test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Frames of 1/60 s.
    void frames(int n) { eng::World::get().stepFrames(n); }
    void seconds(float s) { eng::World::get().stepSeconds(s); }
    const std::string& dataDir() const { return dataDir_; }

private:
    std::string dataDir_;
};

// A fresh empty folder under the system's temporary folder.
std::string makeTempDir(const std::string& tag);
// The text of a file, or "" when it cannot be read.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// The "content: ..." lines logged so far: look-ups that missed in shipped content.
inline std::vector<std::string> contentMisses() {
    std::vector<std::string> out;
    for (const std::string& l : eng::Debug::lines())
        if (l.rfind("content: ", 0) == 0) out.push_back(l);
    return out;
}

}  // namespace test
