// The game's analytics sink writes one log line per event with every parameter.
#include "engine/core/Debug.h"
#include "game/core/LogAnalyticsSink.h"
#include "support/EngineTest.h"

namespace {

using SessionLogSink = test::EngineTest;

// The whole line is compared, so a parameter that is missing, reordered or printed in another form
// fails the test.
TEST_F(SessionLogSink, WritesEveryParameterInOrder) {
    LogAnalyticsSink sink;
    sink.send("level_finish",
              {{"level_number", 3}, {"level_name", std::string("level_3")}, {"result", std::string("win")},
               {"progress", std::string("100")}},
              true);
    // back() on an empty list is undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(eng::Debug::lines().empty());
    EXPECT_EQ(eng::Debug::lines().back(),
              "analytics level_finish level_number=3 level_name=level_3 result=win progress=100");
}

// A space, an empty text and an inner quote each force quoting, and inner quotes get a backslash.
TEST_F(SessionLogSink, TextsThatWouldSplitTheLineAreQuoted) {
    EXPECT_EQ(LogAnalyticsSink::formatLine("e", {{"a", std::string("two words")}, {"b", std::string()},
                                                {"c", std::string("say \"hi\"")}}),
              "analytics e a=\"two words\" b=\"\" c=\"say \\\"hi\\\"\"");
}

}  // namespace
