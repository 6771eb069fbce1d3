#pragma once
// A chest's money popup: shows the amount, then flies seven coins from the
// popup into the money counter, which counts up with each arrival so that
// it ends exactly at the prize.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class ChestRoomController;

class ChestMoneyPopap : public eng::Component {
public:
    // Arrivals of every money flight: arrival number and source name.
    static eng::Event<int, const std::string&> onAnimEnd;

    eng::Ref<ChestRoomController> _chestRoom;
    eng::Ref<eng::GameObject> _parent;
    int _partCount = 7;
    std::string _nameMoney;
    int _money = 0;
    int _moneyTemp = 0;

    void setPart(int money, eng::Ref<eng::Text> moneyText, const std::string& nameMoney);
    void moneyAnimEnd();

    void awake() override;
    void onDestroy() override;

private:
    void endPart(int arrived, const std::string& from);

    eng::Ref<eng::Text> _moneyText;
    bool _subscribed = false;
};
