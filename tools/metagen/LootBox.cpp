// The loot-box screen: one 3D box on a pedestal (three looks, one per box of
// the visit), the best prize at the top right, the counters at the top left,
// the open buttons at the bottom; the money and token popups either side of
// the box, and the won-hero popup framing a turning 3D hero.
#include <vector>

#include "Screens.h"

namespace metagen {

namespace {

// One row feeds both views of a hero: the flat icon in the best-prize panel and the 3D figure in
// the popup. The colours therefore match in both.
struct HeroLook {
    const char* id;
    const char* name;
    const char* coat;
    const char* skin;
    const char* hat;
};

// Built on the first call and kept for the rest of the run, so the returned reference, and the
// references callers take to its rows, stay valid.
const std::vector<HeroLook>& heroes() {
    static const std::vector<HeroLook> all = {{"H_1", "马库斯", "#4A5A6A", "#E0B090", "#2A2A2A"},
                                              {"H_2", "维克多", "#3F6B3A", "#D8A880", "#6B4A2A"},
                                              {"H_3", "莉娜", "#7A3A5A", "#F0C8A8", "#C03030"},
                                              {"H_4", "迭戈", "#A05A2A", "#B88058", "#E0C060"},
                                              {"H_5", "健二", "#2A3A6A", "#E8C8A0", "#101010"},
                                              {"H_6", "罗莎", "#8A2A2A", "#D0A078", "#2A6A4A"}};
    return all;
}

// The order matters: heroPopup() pairs these eleven names by position with its table of eleven
// colours. A new perk needs a colour at the same place, or the index wraps and reuses the first
// one.
const char* const kHeroPerks[] = {"prk_armor_b", "prk_armor_s", "prk_buckshot", "prk_bullet", "prk_double", "prk_electric",
                                  "prk_explosive", "prk_hdHunter", "prk_health", "prk_reload", "prk_vampire"};

// The figure stands with its feet at y 0 and is about 2 units tall. Capsules and cylinders are two
// units high before scaling, so a leg centred at 0.42 with y scale 0.42 runs from 0 to 0.84, and
// the top of the hat ends at 2.0. The object is named by the hero's id plus "_1", while the flat
// icon uses the id alone.
Json heroFigure(const HeroLook& h) {
    Json f = object3d(std::string(h.id) + "_1", vec3(0, 0, 0));
    child(f, part("Leg_left", "capsule", vec3(-0.14, 0.42, 0), vec3(0.2, 0.42, 0.2), "#2A2A30"));
    child(f, part("Leg_right", "capsule", vec3(0.14, 0.42, 0), vec3(0.2, 0.42, 0.2), "#2A2A30"));
    child(f, part("Body", "capsule", vec3(0, 1.1, 0), vec3(0.55, 0.45, 0.32), h.coat));
    child(f, part("Arm_left", "capsule", vec3(-0.36, 1.08, 0), vec3(0.16, 0.36, 0.16), h.coat));
    child(f, part("Arm_right", "capsule", vec3(0.36, 1.08, 0), vec3(0.16, 0.36, 0.16), h.coat));
    child(f, part("Head", "sphere", vec3(0, 1.62, 0), vec3(0.3, 0.34, 0.3), h.skin));
    child(f, part("Hat", "cylinder", vec3(0, 1.82, 0), vec3(0.36, 0.06, 0.36), h.hat));
    child(f, part("Hat_top", "cylinder", vec3(0, 1.9, 0), vec3(0.24, 0.1, 0.24), h.hat));
    child(f, part("Rifle", "box", vec3(0.42, 1.0, 0.12), vec3(0.06, 0.06, 0.8), "#3A2A1A"));
    return f;
}

// Body and cover are separate siblings, so the lid can be moved without the box. Each holds the
// same three looks, numbered alike, and a change of look has to switch Body_n and Cover_n
// together.
Json box3d() {
    static const char* bodies[3][2] = {{"#8B5A2B", "#C9A227"}, {"#5A6A8A", "#C8D0E0"}, {"#6A2A8A", "#F0C040"}};
    Json chest = fill("Chest");
    // The pedestal's top is at 0.3 and its centre at z 0.4, which is where the box rests.
    Json body = object3d("Chest_body", vec3(0, 0.3, 0.4));
    body["layer"] = 0;
    // The hinge is the back top edge of the box: 0.3 + 0.9 gives y 1.2, and 0.4 + half the depth
    // of 1.0 gives z 0.9. Resizing the box or moving the pedestal means working this out again.
    Json cover = object3d("Chest_cover", vec3(0, 1.2, 0.9));
    cover["layer"] = 0;
    for (int n = 1; n <= 3; ++n) {
        const char* wood = bodies[n - 1][0];
        const char* trim = bodies[n - 1][1];
        Json b = object3d("Body_" + std::to_string(n), vec3(0, 0, 0));
        child(b, part("Box", "box", vec3(0, 0.45, 0), vec3(1.6, 0.9, 1.0), wood));
        child(b, part("Band_left", "box", vec3(-0.6, 0.46, 0), vec3(0.12, 0.92, 1.02), trim));
        child(b, part("Band_right", "box", vec3(0.6, 0.46, 0), vec3(0.12, 0.92, 1.02), trim));
        child(b, part("Treasure", "box", vec3(0, 0.92, -0.02), vec3(1.4, 0.06, 0.86), "#FFD54A"));
        child(b, part("Gems", "sphere", vec3(0.2, 0.96, 0.05), vec3(0.3, 0.12, 0.3), "#5AD0F0"));
        // Only the first look starts visible, here and for the covers below.
        if (n > 1) b["active"] = false;
        child(body, b);
        Json c = object3d("Cover_" + std::to_string(n), vec3(0, 0, 0));
        // Set half a box depth in front of the hinge, so the lid covers the box when closed and
        // turns about its back edge.
        child(c, part("Lid", "box", vec3(0, 0.14, -0.5), vec3(1.66, 0.28, 1.06), wood));
        child(c, part("Lid_band", "box", vec3(0, 0.15, -0.5), vec3(0.3, 0.3, 1.08), trim));
        child(c, part("Lock", "box", vec3(0, 0.02, -1.05), vec3(0.24, 0.3, 0.08), trim));
        if (n > 1) c["active"] = false;
        child(cover, c);
    }
    child(chest, body);
    child(chest, cover);
    return chest;
}

Json bestPrize() {
    Json p = ui("Best_Prize", kTopRight, -170, -160, 300, 250);
    add(p, image("#000000", 0.5));
    // This local hides the label() helper for the rest of the function, which is why the text and
    // its localisation are added by hand.
    Json label = ui("Label", kTop, 0, -28, 280, 44);
    add(label, text("大奖", 34, "#F5C542"));
    add(label, localised("#txt_best_prize"));
    child(p, label);
    Json icon = ui("Icon", kCentre, 0, 0, 130, 130);
    Json mask = fill("Mask");
    Json rays = fill("Rays");
    add(rays, disc("#FFE38A", 0.35));
    child(mask, rays);
    // One icon for each hero, all stacked in the same place and all inactive. They are named by
    // the hero's id, so one can be found and switched on when that hero is the prize.
    for (const HeroLook& h : heroes()) {
        Json i = fill(h.id, 14);
        i["active"] = false;
        add(i, disc(h.coat));
        Json face = ui("Face", kCentre, 0, 8, 56, 56);
        add(face, disc(h.skin));
        child(i, face);
        Json hat = ui("Hat", kCentre, 0, 40, 70, 16);
        add(hat, image(h.hat));
        child(i, hat);
        child(mask, i);
    }
    child(icon, mask);
    // The alternative to a hero icon: a disc with a token count, in the same place and also
    // inactive at first.
    Json tokens = fill("Mask_token");
    tokens["active"] = false;
    add(tokens, disc("#5AD0F0"));
    Json count = fill("Text_Best_Prize_count");
    add(count, text("0", 44));
    child(tokens, count);
    child(icon, tokens);
    child(p, icon);
    Json percent = ui("Text_Percent", kBottom, 0, 28, 280, 44);
    add(percent, text("0%", 36));
    child(p, percent);
    Json arrow = ui("Arrow", {0, 0.5, 0, 0.5}, 30, 0, 30, 50);
    arrow["active"] = false;
    add(arrow, image("#4AB86A"));
    child(p, arrow);
    return p;
}

Json rewardPopup(const std::string& name, const std::string& textName, double x, const std::string& hex) {
    Json p = ui(name, kCentre, x, 60, 200, 90);
    Json back = fill("Image_3");
    add(back, image("#000000", 0.55));
    // Index 0 is the image added on the line above. Another component added before it would be the
    // one switched off instead. Only the background is disabled; the popup object itself stays
    // active.
    back["components"][0]["enabled"] = false;
    child(p, back);
    Json icon = ui("Icon", {0, 0.5, 0, 0.5}, 36, 0, 50, 50);
    add(icon, disc(hex));
    child(p, icon);
    Json t = ui(textName, kStretch, 25, 0, -60, 0);
    // The text starts empty, unlike the chest room's popup, which starts at "+0".
    add(t, text("", 40));
    child(p, t);
    return p;
}

// A marker with nothing to draw; only its name and position count.
Json anchorAt(const std::string& name, Anchor a, double x, double y) {
    Json o = ui(name, a, x, y, 10, 10);
    return o;
}

// Unlike the reward popups, this one is hung directly under Canvas_popaps and not in the POPAPS
// list. Both paths written in it, for the container and for the claim button, depend on that.
Json heroPopup() {
    Json p = fill("POPAP_characters");
    p["active"] = false;
    add(p, animator("anim/LootBox_hero"));
    add(p, {{"type", "LootBoxPopapController"}, {"conteynerY", "Canvas_popaps/POPAP_characters/Container_Y"}});
    // A frame round the middle, so the turning hero shows through it.
    Json top = ui("Frame_top", {0, 1, 1, 1}, 0, -70, 0, 140);
    add(top, image("#0A0F18", 0.9));
    Json title = fill("Title");
    add(title, text("新英雄", 56, "#F5C542"));
    add(title, localised("#txt_new_hero"));
    child(top, title);
    child(p, top);
    // The top frame is 140 high and this one 180. The drag area below is the full height less 320,
    // their sum, and is moved up by 20, half their difference, so it fills exactly the gap between
    // them. Change one height and both of those numbers must follow.
    Json bottom = ui("Frame_bottom", {0, 0, 1, 0}, 0, 90, 0, 180);
    add(bottom, image("#0A0F18", 0.9));
    child(p, bottom);
    // Between the frames a finger turns the hero; the claim button lies above it.
    Json drag = ui("Twist_area", kStretch, 0, 20, 0, -320);
    add(drag, image("#000000", 0, true));
    add(drag, {{"type", "PopapHeroTwist"}});
    child(p, drag);
    Json icons = ui("Icons", kBottom, 0, 130, 620, 80);
    Json perks = fill("Perks");
    // Slots are centred on the row at x -250 to 250 in steps of 100. Each one holds a full set of
    // perk icons, all inactive, so any slot can show any perk.
    for (int s = 1; s <= 6; ++s) {
        Json slot = ui("Slot_perks_" + std::to_string(s), kCentre, (s - 3.5) * 100, 0, 80, 80);
        add(slot, image("#2E3B50"));
        Json close = fill("Close", 8);
        // Restarts for each slot, so a perk has the same colour in all six.
        int i = 0;
        for (const char* perk : kHeroPerks) {
            Json icon = fill(perk);
            icon["active"] = false;
            static const char* colours[] = {"#2A55B5", "#4A7FD8", "#A07050", "#D8B44A", "#A0C030", "#30B8E0",
                                            "#E07030", "#E0A020", "#D84A4A", "#4AB86A", "#B03060"};
            add(icon, disc(colours[i++ % 11]));
            child(close, icon);
        }
        child(slot, close);
        child(perks, slot);
    }
    child(icons, perks);
    child(p, icons);
    // The button covers 10 to 80 from the bottom and the perk row 90 to 170, so the two stay apart
    // and inside the 180 frame.
    Json claim = textButton(ui("CLAIM_Button", kBottom, 0, 45, 260, 70), "#3FA34D",
                            button("clineHero", "Canvas_popaps/POPAP_characters"), label("领取", 40, "#btn_claim_hero"));
    child(p, claim);
    // The 3D stand in front of the box.
    // The stand starts unturned (a drag resets it so); the holder turns the heroes to face us.
    Json stand = object3d("Container_Y", vec3(0, 0.7, -2.2));
    stand["layer"] = 0;
    add(stand, {{"type", "TwistObject"}, {"directionRotation", "left"}, {"_speedRotation", 1.5}, {"axis", "y"}});
    Json holder = object3d("Container_X", vec3(0, 0, 0), vec3(0, 180, 0));
    // The heroes all stand on the same spot at the holder's origin, so turning the stand spins a
    // figure in place and does not swing it round a circle.
    for (const HeroLook& h : heroes()) child(holder, heroFigure(h));
    child(stand, holder);
    child(p, stand);
    return p;
}

}  // namespace

Json lootBox() {
    Json root{{"name", "LootBox"}};
    // The two text paths must match the tree built below: the canvas, the window, then the names
    // passed to counter(). A rename there has to be repeated here.
    add(root, {{"type", "LootBoxController"},
               {"_moneyText", "Canvas_prizes/CHEST_window/MONEY_count/Money_count_Text"},
               {"_tokenText", "Canvas_prizes/CHEST_window/TOKEN_count/Token_count_Text"}});
    add(root, {{"type", "LootBoxSetting"}});
    add(root, animator("anim/LootBox"));

    Json room = object3d("Room", vec3(0, 0, 0));
    child(room, part("Floor", "box", vec3(0, -0.15, 0), vec3(26, 0.1, 14), "#1E2A38"));
    child(room, part("Pedestal", "cylinder", vec3(0, 0.15, 0.4), vec3(2.6, 0.15, 2.0), "#34465C"));
    child(room, part("Wall", "box", vec3(0, 2.5, 3.5), vec3(28, 8, 0.2), "#16202C"));
    child(root, room);

    Json boxes = canvas("Canvas_boxes", 5);
    Json chests = fill("Chests");
    child(chests, box3d());
    child(boxes, chests);
    child(root, boxes);

    Json prizes = canvas("Canvas_prizes", 10);
    Json window = fill("CHEST_window");
    Json title = ui("Title", kTop, 0, -45, 500, 70);
    add(title, text("战利品箱", 50, "#F5C542"));
    add(title, localised("#txt_loot_box"));
    child(window, title);
    child(window, counter("MONEY_count", "Money_count_Text", 130, "#F5C542"));
    child(window, counter("TOKEN_count", "Token_count_Text", 350, "#5AD0F0"));
    child(window, bestPrize());
    Json buttons = fill("BUTTONS");
    Json btns = fill("Btns");
    Json open = textButton(ui("Open_Button", kBottom, 0, 70, 300, 90), "#3FA34D",
                           button("openFreeBtn"), label("打开", 44, "#btn_open"));
    child(btns, open);
    // Has the same anchor, place and size as the open button but starts inactive, so one can take
    // the other's place without the layout moving.
    Json ad = textButton(inactive(ui("AD_Open_Button", kBottom, 0, 70, 300, 90)), "#C0702A",
                         button("adsBtnClick"), label("看广告领取", 38, "#btn_watch_ad"));
    child(btns, ad);
    Json no = textButton(inactive(ui("Nothanks_Button", kBottomRight, -150, 60, 240, 70)), "#55606E",
                         button("loadNextLevel"), label("不，谢谢", 34, "#btn_no_thanks"));
    child(btns, no);
    child(buttons, btns);
    child(window, buttons);
    child(prizes, window);
    child(root, prizes);

    Json popaps = canvas("Canvas_popaps", 20);
    Json list = fill("POPAPS");
    // The reward popups' positions are repeated by the markers below: -340, 60 for money and 340,
    // 60 for tokens. The best-prize tokens at 0, 170 have their marker too. Move a popup and its
    // start marker together.
    child(list, rewardPopup("Money", "Text_money", -340, "#F5C542"));
    child(list, rewardPopup("Tokens", "Text_token", 340, "#5AD0F0"));
    Json skin = fill("Skin");
    Json best = ui("TokensBest", kCentre, 0, 170, 240, 90);
    best["active"] = false;
    add(best, image("#000000", 0.55));
    Json bestIcon = ui("Icon", {0, 0.5, 0, 0.5}, 36, 0, 50, 50);
    add(bestIcon, disc("#5AD0F0"));
    child(best, bestIcon);
    Json bestText = ui("Text_token", kStretch, 25, 0, -60, 0);
    add(bestText, text("0", 40));
    child(best, bestText);
    child(skin, best);
    child(list, skin);
    child(list, anchorAt("money_start", kCentre, -340, 60));
    child(list, anchorAt("token_start", kCentre, 340, 60));
    child(list, anchorAt("token_start_super_prize", kCentre, 0, 170));
    // Over the counters' icons, anchored as the counters are.
    child(list, anchorAt("money_end", kTopLeft, 64, -50));
    // The two end markers are 220 apart, the same as the counters at 130 and 350, which puts each
    // one 66 to the left of its counter's number.
    child(list, anchorAt("token_end", kTopLeft, 284, -50));
    child(popaps, list);
    child(popaps, heroPopup());
    child(root, popaps);
    return root;
}

}  // namespace metagen
