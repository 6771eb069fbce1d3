// The perk shop: three cards side by side in the middle, the counters and
// bars along the top corners, the exit at the bottom right.
#include <utility>
#include <vector>

#include "Screens.h"

namespace metagen {

namespace {

// Assembles the perk shop's screen as one JSON tree, from the inside out. The perk table feeds
// perkImage(), card() stacks those images into reel frames and adds the buy buttons, and
// perkShop() hangs three cards, the counters and the other controls on a canvas root. child()
// stores a value of its own, so a piece has to be finished before it is attached: a later change
// to the local variable would not reach the tree. Siblings are drawn in order, so what is attached
// later lies on top.
struct PerkLook {
    const char* name;
    const char* text;  // the label when the table has no text for the key
    const char* hex;
};

// The card images, one per perk, in the order the shop knows them.
const std::vector<PerkLook>& perks() {
    static const std::vector<PerkLook> all = {
        {"smallAidKit", "小急救包", "#D84A4A"},   {"bigAidKit", "大急救包", "#B52A2A"},
        {"smallArmor", "轻型护甲", "#4A7FD8"},    {"bigArmor", "重型护甲", "#2A55B5"},
        {"oneAmmo", "子弹 +1", "#D8B44A"},        {"threeAmmo", "子弹 +3", "#C8962A"},
        {"reload", "快速装填", "#4AB86A"},        {"smallAmnesty", "小赦免", "#8A5AD0"},
        {"bigAmnesty", "大赦免", "#6A3AB0"},      {"moreMoney", "更多金钱", "#E0A020"},
        {"secondLife", "第二条命", "#E060A0"},    {"explosivBullet", "爆炸子弹", "#E07030"},
        {"electroBullet", "电击子弹", "#30B8E0"}, {"twizeShot", "双重射击", "#A0C030"},
        {"buckShot", "霰弹", "#A07050"}};
    return all;
}

// The perk's key serves twice, as the object's name and as the end of its text tag: smallAidKit
// gives "#perk_smallAidKit". Renaming a table entry therefore changes both. Inside the 288-unit
// mask the inset of 14 leaves a picture 260 units square, as wide as the name strip.
Json perkImage(const PerkLook& p) {
    Json img = fill(p.name, 14);
    add(img, image(p.hex));
    Json icon = ui("Icon", kCentre, 0, 40, 110, 110);
    add(icon, disc("#FFFFFF", 0.85));
    child(img, icon);
    Json name = ui("Name", kCentre, 0, -70, 260, 60);
    add(name, text(p.text, 34));
    add(name, localised(std::string("#perk_") + p.name));
    child(img, name);
    return img;
}

Json card(int n) {
    // Card 2 is the middle one: n = 1, 2, 3 gives x = -380, 0, 380. Slots are 330 wide, which
    // leaves 50 units between neighbours.
    const double x = (n - 2) * 380.0;
    Json slot = ui("Slot_main_" + std::to_string(n), kCentre, x, -25, 330, 440);
    add(slot, image("#1C2533", 0.92));
    add(slot, animator("anim/PerkShop_card"));
    add(slot, {{"type", "ShowFingerShopUI"}});

    Json c = ui("Card", kCentre, 0, 50, 300, 300);
    add(c, image("#2E3B50"));
    Json mask = fill("Mask", 6);
    Json reel = fill("Perks");
    // The reel's frames lie on one spot; the last one drawn is the offer.
    for (int f = 1; f <= 4; ++f) {
        Json frame = fill("Frame_" + std::to_string(f));
        Json fon = fill("fon");
        add(fon, image("#253042"));
        child(frame, fon);
        // Each frame holds the whole table in table order, 15 images, so one card carries 60. A
        // new perk adds four more objects to each card.
        for (const PerkLook& p : perks()) child(frame, perkImage(p));
        child(reel, frame);
    }
    child(mask, reel);
    child(c, mask);
    child(slot, c);

    Json buttons = ui("Buttons", kCentre, 0, -160, 300, 90);
    // The handler goes out as a plain string, so a misspelt name still builds here. Any n other
    // than 1 or 2 gets the third slot's handler.
    const char* buy = n == 1 ? "buyFirstSlotMoney" : n == 2 ? "buySecondSlotMoney" : "buyThreeSlotMoney";
    Json money = fill("Slot_money_Button");
    add(money, image("#3FA34D", 1, true));
    add(money, button(buy));
    // Stretched, 60 units narrower than the button and moved 24 to the right: 54 units stay free
    // on the coin's side and 6 on the other.
    Json price = ui("Text", kStretch, 24, 0, -60, 0);
    add(price, text("0", 40));
    child(money, price);
    Json coin = ui("Coin", {0, 0.5, 0, 0.5}, 40, 0, 44, 44);
    add(coin, disc("#F5C542"));
    child(money, coin);
    // Attached after the price and the coin so that it dims both once shown. Its image keeps
    // raycastTarget false and takes no touches itself.
    Json overlay = fill("Overlay");
    overlay["active"] = false;
    add(overlay, image("#000000", 0.55));
    child(money, overlay);
    child(buttons, money);
    // The third slot alone has two more ways to pay. Both buttons fill the same rectangle as the
    // money button and start inactive, so at first just the money button shows.
    if (n == 3) {
        Json ad = textButton(inactive(fill("Slot_AD_Button")), "#C0702A",
                             button("buyThreeSlotAds"), label("看广告领取", 34, "#btn_watch_ad"));
        child(buttons, ad);
        Json free = textButton(inactive(fill("Slot_free_Button")), "#2A8FC0",
                               button("buyThreeSlotFree"), label("免费", 40, "#btn_free"));
        child(buttons, free);
    }
    child(slot, buttons);
    return slot;
}

}  // namespace

Json perkShop() {
    // The root has no anchors or size of its own. Matching the height makes the canvas 720 units
    // high, with a width of 1280 at 16:9 and 1680 at 21:9.
    Json root{{"name", "Canvas_shop"}, {"layer", 5}, {"transform", {{"type", "RectTransform"}}}};
    add(root, {{"type", "Canvas"}, {"sortingOrder", 10}});
    add(root, {{"type", "CanvasScaler"}, {"referenceResolution", {1280, 720}}, {"matchWidthOrHeight", 1}});
    add(root, {{"type", "ShopLobbyUI"}});

    Json back = fill("Background");
    add(back, image("#121A26", 0.85));
    child(root, back);

    Json title = ui("Title", kTop, 0, -52, 560, 80);
    add(title, text("神秘商店", 54, "#F5C542"));
    add(title, localised("#txt_perk_shop"));
    child(root, title);

    Json money = counter("MONEY_count", "Money_count_Text", 130, "#F5C542");
    // Centred on the counter's own icon, which is 48 wide, so this faint 70-unit disc shows around
    // it as a glow.
    Json buxes = ui("Buxes", {0, 0.5, 0, 0.5}, 34, 0, 70, 70);
    add(buxes, disc("#FFE38A", 0.35));
    child(money, buxes);
    child(root, money);
    child(root, counter("BULLET_count", "Bullet_count_Text", 350, "#D8B44A"));

    // Health over armour, as on the level's HUD.
    Json health = ui("Health", kTopLeft, 240, -108, 420, 36);
    add(health, {{"type", "HeroHealBar"}});
    Json bg = fill("Back");
    add(bg, image("#000000", 0.55));
    child(health, bg);
    // Orange and red share one rectangle and both start full. Red comes later and covers orange,
    // which shows just where the red fill is shorter.
    Json orange = ui("Mask_orange", kStretch, 0, 6, -8, -20);
    add(orange, filled("#F09030", 1));
    child(health, orange);
    Json red = ui("Mask_red", kStretch, 0, 6, -8, -20);
    add(red, filled("#D83030", 1));
    child(health, red);
    // Anchored to the bar's bottom edge, it takes up heights 3 to 13, below the health strips at
    // 16 to 32. It starts empty.
    Json armour = ui("Mask_armor", {0, 0, 1, 0}, 0, 8, -8, 10);
    add(armour, filled("#4A9FE8", 0));
    child(health, armour);
    child(root, health);

    Json stars = ui("Stars_bar", kTopRight, -200, -50, 300, 40);
    add(stars, image("#000000", 0.45));
    Json starMask = fill("Mask", 4);
    add(starMask, filled("#E8C040", 0));
    child(stars, starMask);
    Json starText = fill("Label");
    add(starText, text("通缉", 28));
    add(starText, localised("#txt_wanted"));
    child(stars, starText);
    child(root, stars);

    for (int n = 1; n <= 3; ++n) child(root, card(n));

    // Hidden at first. Its place is the lower right corner of the third card's buttons, and it
    // follows the cards in the list to be drawn over them.
    Json finger = ui("Finger", kCentre, 470, -240, 90, 90);
    finger["active"] = false;
    add(finger, disc("#FFFFFF", 0.9));
    Json tip = ui("Tip", kCentre, -20, 30, 36, 36);
    add(tip, disc("#F5C542"));
    child(finger, tip);
    child(root, finger);

    Json ads = ui("+300_Button", kBottomLeft, 150, 60, 240, 80);
    add(ads, image("#C0702A", 1, true));
    add(ads, button("getMoneyForAds"));
    Json adsText = ui("Text", kStretch, 20, 0, -40, 0);
    add(adsText, text("+300", 40));
    child(ads, adsText);
    Json adIcon = ui("AD", {0, 0.5, 0, 0.5}, 30, 0, 40, 40);
    add(adIcon, disc("#FFFFFF"));
    child(ads, adIcon);
    child(root, ads);

    Json exit = textButton(ui("EXIT_Button", kBottomRight, -150, 60, 240, 80), "#3FA34D",
                           button("goNext"), label("下一步", 40, "#btn_next"));
    child(root, exit);

    // The sound switches: round buttons that take touches.
    auto toggle = [](const std::string& name, double x, const std::string& method, const std::string& caption) {
        Json b = ui(name, kTopRight, x, -120, 70, 70);
        // disc() makes images that ignore touches, so the flag is set by hand before the face is
        // moved into the button.
        Json face = disc("#2E3B50", 1);
        face["raycastTarget"] = true;
        add(b, std::move(face));
        add(b, button(method));
        child(b, label(caption, 32));
        return b;
    };
    child(root, toggle("Music_Button", -60, "setMusic", "音"));
    child(root, toggle("Vibro_Button", -140, "setVibro", "震"));
    return root;
}

}  // namespace metagen
