/*
 * Pays a prize into a counter label in parts, one for each coin that lands. setPart() splits the
 * amount, subscribes to the static onAnimEnd event and launches the coins; each landing raises
 * that event, and endPart() adds a share to the label. The event is shared by all popups, so each
 * one picks out its own arrivals by name. The subscription ends with the last part or with the
 * popup.
 */
#include "game/ui/meta/ChestMoneyPopap.h"

#include "engine/core/ContentLoader.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/props/CollectResourceFx.h"
#include "game/ui/meta/ChestRoomController.h"
#include "game/ui/meta/ChestRoomSetting.h"
#include "game/ui/meta/MetaScreen.h"

eng::Event<int, const std::string&> ChestMoneyPopap::onAnimEnd;

ENG_COMPONENT(ChestMoneyPopap) { t.method("moneyAnimEnd", &ChestMoneyPopap::moneyAnimEnd); }

void ChestMoneyPopap::awake() {
    _chestRoom = ChestRoomController::chestRoomController.get();
    _parent = eng::GameObject::find("Canvas_money");
    _nameMoney = gameObject().name();
}

void ChestMoneyPopap::onDestroy() {
    if (_subscribed) onAnimEnd.remove(this, &ChestMoneyPopap::endPart);
}

void ChestMoneyPopap::setPart(int money, eng::Ref<eng::Text> moneyText, const std::string& nameMoney) {
    _money = money;
    _nameMoney = nameMoney;
    _moneyText = moneyText;
    // Integer division: 100 over 7 parts gives 14, and the last arrival makes up the rest. A prize
    // below 7 gives 0 here, so it lands whole with the last coin.
    _moneyTemp = money / _partCount;
    // A second setPart() during a flight must not add the handler again, or each arrival would
    // count twice.
    if (!_subscribed) {
        onAnimEnd.add(this, &ChestMoneyPopap::endPart);
        _subscribed = true;
    }
    eng::GameObject* prefab = eng::Resources::loadPrefab("prefab/Engine/particles_money_fx");
    eng::GameObject* fx = prefab ? eng::instantiate(*prefab, _parent ? &_parent->transform() : nullptr) : nullptr;
    auto* flight = fx ? fx->getComponent<CollectResourceFx>() : nullptr;
    eng::GameObject* counterIcon = moneyText ? moneyText->gameObject().parentObject() : nullptr;
    counterIcon = counterIcon ? counterIcon->findChild("Image_end") : nullptr;
    if (!flight || !counterIcon) {
        // No effect to watch: the counter takes the whole prize at once.
        for (int n = 1; n <= _partCount; ++n) endPart(n, _nameMoney);
        return;
    }
    // The callback captures nothing and goes through the static event, so a coin landing after the
    // popup is destroyed does not call into it.
    flight->SpawnParticlesBlast2(_partCount, &transform(), &counterIcon->transform(),
                                 [](int arrived, const std::string& from) { onAnimEnd.raise(arrived, from); });
}

void ChestMoneyPopap::endPart(int arrived, const std::string& from) {
    if (from != _nameMoney || _money <= 0) return;
    // For a prize of 100, arrivals 1 to 6 add 14 each, 84 in all, and arrival 7 takes the
    // remaining 16.
    int add = arrived < _partCount ? _moneyTemp : _money;
    add = std::min(add, _money);
    _money -= add;
    if (eng::Text* label = _moneyText.get()) {
        // Adds to the number on the label instead of writing a total, so several flights can feed
        // one counter.
        label->text = std::to_string(MetaScreen::wholeNumber(label->text) + add);
        if (eng::GameObject* icon = label->gameObject().parentObject()) {
            if (eng::GameObject* end = icon->findChild("Image_end")) {
                float s = ChestRoomSetting::chestRoomSetting ? ChestRoomSetting::chestRoomSetting->scaleFactor : 1.2f;
                // Sets a fixed scale, so repeated arrivals do not enlarge the icon further.
                end->transform().setLocalScale(eng::Vec3(s, s, 1));
            }
        }
    }
    if (arrived >= _partCount || _money <= 0) {
        _money = 0;
        onAnimEnd.remove(this, &ChestMoneyPopap::endPart);
        _subscribed = false;
    }
}

void ChestMoneyPopap::moneyAnimEnd() { gameObject().setActive(false); }
