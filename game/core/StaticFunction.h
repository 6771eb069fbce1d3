#pragma once
// Functions several subsystems share: analytics, the bullet-ray hit rules,
// lookups into the configuration tables, the contract loop count and the
// progress-box table of the victory screen. Lookups outside a table answer
// 0, empty text or none; they never fail.
#include <memory>
#include <string>
#include <vector>

#include "game/core/AnalyticsSink.h"

namespace eng {
class Transform;
}
struct HeroLevelsConfigRow;

class StaticFunction {
public:
    // Index = level number; entry 0 is "null", entries 1 to 23 read
    // "level, reward kind, reward id, start %, end %".
    static const std::vector<std::string> LevelSettingFillBox;

    // ---- analytics ----------------------------------------------------------
    // Hands the event to the sink; developer builds (DevMenuEnable and a
    // debug build) send nothing.
    static void SendEvent(const std::string& event_name, const AnalyticsParams& dict, bool isLevelSend);
    static void sendLevelStart(int levelNumber, const std::string& levelName, const std::string& levelType,
                               int levelCount, int levelLoop, bool isLevelSend = true);
    // progress is a text for levels and the number 100 for the perk-shop level.
    static void sendLevelFinish(int levelNumber, const std::string& levelName, const std::string& result,
                                int timeSeconds, int levelCount, int levelLoop, const AnalyticsValue& progress,
                                const std::string& levelType, bool isLevelSend = true);
    static void sendSkinUnlock(int skinIndex);
    // The sink in use; nullptr puts the log sink back.
    static void setAnalyticsSink(std::shared_ptr<AnalyticsSink> sink);
    static AnalyticsSink& analyticsSink();

    // ---- contracts and levels ----------------------------------------------
    // The pass through the contracts the current contract belongs to (1 on the
    // first pass, and without a level controller).
    static int getLoopCount();
    static int getLoopCount(int contract);
    static bool isFirstLevel(int contract, int lvl);
    static std::string getLvlRevard(int contract, int lvl);
    // The pieces between separators; "" gives one empty piece.
    static std::vector<std::string> splitText(const std::string& text, char sep);
    static std::string getNextBossLvlReward(int contract);
    static std::string getIkonLvl(int contract, int lvl);
    static int getCurrLevelFilBoxProcent(int currLevel, const std::string& startOrEnd);

    // ---- heroes and perks ----------------------------------------------------
    static int getCostUpgrade(int currLvl, const std::string& hId);
    static int getTokenReward(int currLvl, const std::string& hId);
    static const HeroLevelsConfigRow* getHeroLevelConfigRow(const std::string& heroID);
    static std::string getPerkInfoText(const std::string& perkName);

    // ---- bullet rays ---------------------------------------------------------
    // The ray passes through the hit object as if it were not there.
    static bool isSkippedShot(const eng::Transform& tr);
    // The hit stops the bullet.
    static bool isBreakAfterShot(const eng::Transform& tr);

private:
    static std::string levelCell(int contract, int lvl);
};
