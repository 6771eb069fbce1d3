/*
 * Lets a test read back the analytics events a game run sends. The fixture switches the platform
 * to a release build and installs a recording sink; the sink stores each event in order, and
 * named() and results() filter that list afterwards. Both settings are global, so TearDown undoes
 * them for the next test.
 */
#pragma once
// A game run with release behaviour, so that the level events reach the
// analytics sink, and a sink that keeps every event it is sent.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/Platform.h"
#include "game/core/AnalyticsSink.h"
#include "game/core/StaticFunction.h"
#include "support/EngineTest.h"

namespace test {

class RecordingSink : public AnalyticsSink {
public:
    struct Sent {
        std::string name;
        AnalyticsParams params;
        // Takes the first parameter with this key and writes an int in decimal. A missing key
        // gives "", the same as an empty value.
        std::string text(const std::string& key) const {
            for (const auto& p : params)
                if (p.key == key)
                    return std::holds_alternative<int>(p.value) ? std::to_string(std::get<int>(p.value))
                                                                : std::get<std::string>(p.value);
            return "";
        }
    };
    void send(const std::string& name, const AnalyticsParams& params, bool) override { sent.push_back({name, params}); }
    std::vector<Sent> named(const std::string& name) const {
        std::vector<Sent> out;
        std::copy_if(sent.begin(), sent.end(), std::back_inserter(out), [&](const Sent& s) { return s.name == name; });
        return out;
    }
    // The "result" of each level_finish so far, in order.
    std::vector<std::string> results() const {
        std::vector<std::string> out;
        for (const Sent& s : named("level_finish")) out.push_back(s.text("result"));
        return out;
    }
    std::vector<Sent> sent;
};

class ReleaseEventsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Platform::setDebugBuild(false);
        StaticFunction::setAnalyticsSink(sink_);
    }
    void TearDown() override {
        // Removed before the base teardown, so the sink is no longer installed while the world is
        // taken down.
        StaticFunction::setAnalyticsSink(nullptr);
        eng::Platform::setDebugBuild(true);
        EngineTest::TearDown();
    }
    // The test framework builds a new fixture for each test, so each starts with an empty list.
    std::shared_ptr<RecordingSink> sink_ = std::make_shared<RecordingSink>();
};

}  // namespace test
