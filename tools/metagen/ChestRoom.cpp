// The chest room: six 3D chests in two rows on a stand, a tap area laid over
// each, the epic weapon being assembled across the top, the key bar along
// the bottom, and per chest a money popup and a weapon-part popup.
#include "Screens.h"

namespace metagen {

namespace {

// A chest's base in room coordinates. The model, tap area and both popups are all placed from this
// one entry, so moving a spot moves them together.
struct ChestSpot {
    double x, y, z;
};
// Front row low and near, back row on the stand behind it.
const ChestSpot kChests[6] = {{-1.6, -0.1, -1.2}, {0, -0.1, -1.2}, {1.6, -0.1, -1.2},
                              {-1.6, 0.55, 1.0},  {0, 0.55, 1.0},  {1.6, 0.55, 1.0}};

// n counts from 1 in the order of kChests, so numbers 1 to 3 are the front row and get the lighter
// wood.
Json chestModel(const ChestSpot& s, int n) {
    const char* wood = n <= 3 ? "#8B5A2B" : "#7A4A22";
    // The model takes room coordinates directly, although its parent, the tap area, is placed in
    // canvas units.
    Json model = object3d("Model", vec3(s.x, s.y, s.z), vec3(0, 0, 0));
    model["layer"] = 0;
    child(model, part("Body", "box", vec3(0, 0.275, 0), vec3(1.0, 0.55, 0.65), wood));
    child(model, part("Band_left", "box", vec3(-0.38, 0.28, 0), vec3(0.08, 0.57, 0.67), "#C9A227"));
    child(model, part("Band_right", "box", vec3(0.38, 0.28, 0), vec3(0.08, 0.57, 0.67), "#C9A227"));
    // Coins heaped to the rim: hidden under the closed lid, shining once it opens.
    child(model, part("Glow", "box", vec3(0, 0.575, -0.02), vec3(0.86, 0.05, 0.56), "#FFD54A"));
    child(model, part("Coins_1", "sphere", vec3(-0.18, 0.6, -0.08), vec3(0.22, 0.08, 0.22), "#FFE066"));
    // The heap tops out near 0.645 while the lid spans 0.55 to 0.73, so raising the coins much
    // further would push them through the closed lid.
    child(model, part("Coins_2", "sphere", vec3(0.16, 0.6, 0.05), vec3(0.26, 0.09, 0.24), "#FFE066"));
    // The lid turns about its back edge.
    Json cover = object3d("Cover", vec3(0, 0.55, 0.325));
    // The hinge lies at the body's top (0.55) and back edge (half of 0.65). The lid's parts are
    // therefore offset towards -z, so that turning the cover swings them up from the back instead
    // of spinning them about their middle.
    child(cover, part("Lid", "box", vec3(0, 0.09, -0.34), vec3(1.04, 0.18, 0.69), wood));
    child(cover, part("Lid_band", "box", vec3(0, 0.1, -0.34), vec3(0.2, 0.2, 0.71), "#C9A227"));
    child(cover, part("Lock", "box", vec3(0, 0.0, -0.7), vec3(0.16, 0.2, 0.06), "#E8C547"));
    child(model, cover);
    return model;
}

// n must be 1 to 6, since it indexes kChests without a check. The tap area comes from projecting a
// point 0.3 above the chest's base, about the middle of the closed chest, and its size is
// multiplied by the projection's scale so that it follows the chest's size on screen.
Json chest(int n) {
    const ChestSpot& s = kChests[n - 1];
    CanvasPoint c = project(s.x, s.y + 0.3, s.z);
    Json hit = ui("CHEST_" + std::to_string(n), kCentre, c.x, c.y, 1.15 * c.scale, 0.95 * c.scale);
    // Zero opacity: the image gives the tap area a surface without hiding the chest.
    add(hit, image("#FFFFFF", 0, true));
    Json b = button("clickToBox");
    // The handler receives the chest's number as text, counted from 1 like the CHEST_, MONEY_ and
    // PARTS_ names.
    b["onClick"][0]["argument"] = std::to_string(n);
    add(hit, b);
    add(hit, animator("anim/ChestRoom_chest"));
    add(hit, {{"type", "ChestOpening"}});
    child(hit, chestModel(s, n));
    return hit;
}

// Shares the chest's number but lives on the popup canvas, so its place is projected again, from a
// point 1.0 above the base. Unlike the tap area it keeps a fixed size for both rows. It starts
// inactive.
Json moneyPopup(int n) {
    const ChestSpot& s = kChests[n - 1];
    CanvasPoint c = project(s.x, s.y + 1.0, s.z);
    Json p = ui("MONEY_" + std::to_string(n), kCentre, c.x, c.y, 200, 80);
    p["active"] = false;
    add(p, image("#000000", 0.6));
    add(p, animator("anim/ChestRoom_money"));
    add(p, {{"type", "ChestMoneyPopap"}});
    Json coin = ui("Coin", {0, 0.5, 0, 0.5}, 36, 0, 50, 50);
    add(coin, disc("#F5C542"));
    child(p, coin);
    // Stretched to the parent less 60, so 140 of the 200 width, and moved 25 right to leave the
    // left end to the coin.
    Json money = ui("MONEY", kStretch, 25, 0, -60, 0);
    Json t = fill("Text_money");
    add(t, text("+0", 42, "#FFE38A"));
    child(money, t);
    child(p, money);
    return p;
}

Json partPopup(int n) {
    const ChestSpot& s = kChests[n - 1];
    CanvasPoint c = project(s.x, s.y + 0.9, s.z);
    Json p = ui("PARTS_" + std::to_string(n), kCentre, c.x, c.y, 150, 110);
    p["active"] = false;
    add(p, animator("anim/ChestRoom_part"));
    add(p, {{"type", "ChestPartWeaponPopup"}});
    Json back = fill("Back");
    add(back, disc("#FFE38A", 0.35));
    child(p, back);
    Json parts = fill("PARTS");
    Json list = fill("Parts");
    // All five rifles share one spot, so they overlap unless the others are hidden when one is
    // shown.
    for (int w = 1; w <= 5; ++w) child(list, rifle("e_" + std::to_string(w), 0, 0, 1.0, w, false));
    child(parts, list);
    child(p, parts);
    return p;
}

Json weaponPopup() {
    Json p = fill("POPAP_weapon");
    p["active"] = false;
    add(p, image("#000000", 0.7, true));
    add(p, animator("anim/ChestRoom_weapon"));
    add(p, {{"type", "ChestRoomPopapWeapon"}});
    Json panel = ui("Panel", kCentre, 0, 0, 760, 560);
    add(panel, image("#1C2533"));
    child(p, panel);
    Json title = ui("Title", kCentre, 0, 220, 700, 70);
    add(title, text("武器组装完成", 50, "#F5C542"));
    add(title, localised("#txt_weapon_done"));
    child(p, title);
    Json cam = ui("Render_cam_weapon", kCentre, 0, 90, 700, 180);
    Json y = fill("Container_Y");
    Json x = fill("Container_X");
    for (int w = 1; w <= 5; ++w) child(x, rifle("e_" + std::to_string(w), 0, 0, 1.2, w, false));
    child(y, x);
    child(cam, y);
    child(p, cam);
    Json icons = ui("Icons", kCentre, 0, -100, 640, 190);
    Json stats = fill("Stats");
    // Each row holds the name suffix, the built-in text and the localisation key. An empty key
    // means the row keeps its built-in text, as ammo does.
    const char* rows[4][3] = {{"damage", "伤害", "#txt_damage"}, {"zoom", "缩放", "#txt_zoom"},
                              {"weight", "重量", "#txt_weight"}, {"ammo", "弹药", ""}};
    for (int i = 0; i < 4; ++i) {
        // Rows go down in steps of 46: y 70, 24, -22 and -68.
        const double ry = 70 - i * 46.0;
        Json name = ui(std::string("Name_") + rows[i][0], kCentre, -230, ry, 160, 40);
        add(name, text(rows[i][1], 30));
        if (*rows[i][2]) add(name, localised(rows[i][2]));
        child(stats, name);
        Json bar = ui(std::string("BAR_") + rows[i][0], kCentre, 40, ry, 340, 26);
        add(bar, filled("#4AB86A", 0.5));
        // Wrapped in std::string because comparing two char pointers with == would compare
        // addresses, not letters.
        if (std::string(rows[i][0]) == "weight") {
            Json img = fill("Image", 6);
            add(img, image("#FFFFFF", 0.35));
            child(bar, img);
        }
        child(stats, bar);
        // Damage, zoom and weight get a number beside the bar; ammo, the last row, has the bar
        // alone.
        if (i < 3) {
            Json value = ui(std::string("TXT_") + rows[i][0], kCentre, 260, ry, 90, 40);
            add(value, text("0", 30));
            child(stats, value);
        }
    }
    child(icons, stats);
    child(p, icons);
    // The path given to the button must spell out this popup's place in the tree, from
    // Canvas_popaps through POPAPS, so renaming or moving any of the three means changing it too.
    Json claim = textButton(ui("Claim_Button", kCentre, 0, -230, 260, 76), "#3FA34D",
                            button("resume", "Canvas_popaps/POPAPS/POPAP_weapon"), label("领取", 40, "#btn_claim"));
    child(p, claim);
    return p;
}

Json key(int n) {
    // Keys sit at 40, 110 and 180 from the bar's left edge. At 60 wide they leave gaps of 10 and
    // end at 210, inside the 240 bar.
    Json k = ui("Key_" + std::to_string(n), {0, 0.5, 0, 0.5}, 40 + (n - 1) * 70.0, 0, 60, 60);
    add(k, disc("#E8C547"));
    Json bit = ui("Bit", kCentre, 0, -22, 14, 30);
    add(bit, image("#E8C547"));
    child(k, bit);
    return k;
}

}  // namespace

Json chestRoom() {
    Json root{{"name", "ChestRoom"}};
    add(root, {{"type", "ChestRoomController"}});
    add(root, {{"type", "ChestRoomSetting"},
               {"tweenWeaponPart", Json::array({Json::array({0, 0, 0, 2}), Json::array({1, 1, 0, 0})})}});

    // The room the chests stand in.
    Json room = object3d("Room", vec3(0, 0, 0));
    child(room, part("Floor", "box", vec3(0, -0.15, 0), vec3(24, 0.1, 12), "#3A2C22"));
    // The stand's top is at 0.545, just under the back row's base of 0.55, and the floor's top is
    // at -0.1, the front row's base. Moving either surface means changing kChests as well.
    child(room, part("Stand", "box", vec3(0, 0.22, 1.0), vec3(6, 0.65, 1.4), "#4E3A2A"));
    child(room, part("Wall", "box", vec3(0, 2.5, 3.0), vec3(26, 8, 0.2), "#2A2018"));
    child(room, part("Rug", "box", vec3(0, -0.09, -1.2), vec3(5.6, 0.02, 1.4), "#7A2A2A"));
    child(root, room);

    Json main = canvas("Canvas_chestroom", 10);
    Json window = fill("CHEST_window");
    add(window, animator("anim/ChestRoom_intro"));
    add(window, {{"type", "ChestAnim"}});

    Json title = ui("Title", kTop, 0, -45, 500, 70);
    add(title, text("宝箱室", 50, "#F5C542"));
    add(title, localised("#txt_chest_room"));
    child(window, title);

    Json rifles = ui("RIFLES", kTop, 0, -140, 520, 124);
    add(rifles, animator("anim/ChestRoom_rifles"));
    for (int w = 1; w <= 5; ++w) child(rifles, rifle("e_" + std::to_string(w), 0, 0, 1.0, w, true));
    child(window, rifles);
    Json parts = ui("Text_parts", kTop, 410, -140, 300, 44);
    add(parts, text("PARTS COLLECTED 0/6", 30));
    add(parts, localised("#txt_partsColl"));
    child(window, parts);
    // Lies over the rifle strip and is wider than it (640 against 520), with a dimming background.
    // It starts inactive.
    Json zag = ui("Zaglushka", kTop, 0, -150, 640, 100);
    zag["active"] = false;
    add(zag, image("#000000", 0.4));
    child(zag, label("所有武器已组装", 40, "#txt_all_weapons", "#F5C542"));
    child(window, zag);

    Json chests = fill("CHESTS");
    // The bounds here and in the popup loops below must match the six entries of kChests.
    for (int n = 1; n <= 6; ++n) child(chests, chest(n));
    child(window, chests);

    child(window, counter("MONEY_count", "Money_count_Text", 130, "#F5C542"));

    Json buttons = fill("BUTTONS");
    add(buttons, animator("anim/ChestRoom_buttons"));
    add(buttons, {{"type", "ChestRoomBtnAmin"}});
    Json keys = ui("Keys", kBottomLeft, 150, 60, 240, 80);
    add(keys, image("#000000", 0.45));
    for (int n = 1; n <= 3; ++n) child(keys, key(n));
    child(buttons, keys);
    // This button and Next both start inactive, so at first the bar shows only the keys.
    Json ad = textButton(inactive(ui("AD_keys_Button", kBottom, 0, 60, 280, 84)), "#C0702A",
                         button("adsKeyStart"), label("+3 钥匙", 40, "#btn_more_keys"));
    child(buttons, ad);
    Json next = textButton(inactive(ui("Next_Button", kBottomRight, -150, 60, 240, 84)), "#3FA34D",
                           button("goNext"), label("下一步", 40, "#btn_next"));
    child(buttons, next);
    child(window, buttons);
    child(main, window);
    child(root, main);

    Json popaps = canvas("Canvas_popaps", 20);
    Json list = fill("POPAPS");
    for (int n = 1; n <= 6; ++n) child(list, moneyPopup(n));
    for (int n = 1; n <= 6; ++n) child(list, partPopup(n));
    child(list, weaponPopup());
    child(popaps, list);
    child(root, popaps);
    child(root, canvas("Canvas_money", 30));
    return root;
}

}  // namespace metagen
