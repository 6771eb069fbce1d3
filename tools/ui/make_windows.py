#!/usr/bin/env python3
"""Writes the lobby's two overlay windows and the stand-alone lobby scene:
content/prefab/Plasements/Chars_inwentory.prefab.json (the hero lobby, with
the level-skin shop inside it) and
content/prefab/Plasements/Weapon_inwentory.prefab.json (the weapon window).

The canvases scale to the height of a 1280x720 reference, so on screens from
16:9 to 21:9 the panels keep to the left and right edges and the model turns
in the middle. Each window draws its model with its own camera, far below the
level. content/scenes/lobby.scene.json is the small lobby screen the game
also carries. Deterministic: run it again and the files come out byte for byte.
"""
import json
import sys
from pathlib import Path

CONTENT = Path(__file__).resolve().parents[2] / "content"
OUT = CONTENT / "prefab" / "Plasements"

HEROES = [("H_1", "Marcus"), ("H_2", "Viktor"), ("H_3", "Lena"), ("H_4", "Diego"), ("H_5", "Kenji"), ("H_6", "Rosa")]
PERKS = ["prk_health", "prk_armor_s", "prk_armor_b", "prk_reload", "prk_bullet", "prk_hdHunter", "prk_explosive",
         "prk_buckshot", "prk_double", "prk_vampire", "prk_electric"]
# A short mark per perk for its icon.
PERK_MARK = {"prk_health": "血", "prk_armor_s": "甲", "prk_armor_b": "盾", "prk_reload": "装", "prk_bullet": "弹",
             "prk_hdHunter": "金", "prk_explosive": "爆", "prk_buckshot": "散", "prk_double": "双",
             "prk_vampire": "吸", "prk_electric": "电", "skin_2": "衣", "skin_3": "衣"}
PERK_COLOR = {"prk_health": [0.85, 0.25, 0.25, 1], "prk_armor_s": [0.3, 0.55, 0.9, 1],
              "prk_armor_b": [0.2, 0.4, 0.85, 1], "prk_reload": [0.95, 0.7, 0.2, 1],
              "prk_bullet": [0.8, 0.6, 0.3, 1], "prk_hdHunter": [1, 0.85, 0.2, 1],
              "prk_explosive": [0.95, 0.45, 0.15, 1], "prk_buckshot": [0.6, 0.45, 0.3, 1],
              "prk_double": [0.55, 0.8, 0.35, 1], "prk_vampire": [0.7, 0.15, 0.35, 1],
              "prk_electric": [0.4, 0.8, 1, 1], "skin_2": [0.75, 0.45, 0.9, 1], "skin_3": [0.9, 0.35, 0.8, 1]}
SKIN_COLORS = [[0.22, 0.24, 0.3, 1], [0.45, 0.33, 0.22, 1], [0.55, 0.55, 0.58, 1]]
LEVEL_SKIN_COLORS = [[0.22, 0.24, 0.3, 1], [0.45, 0.33, 0.22, 1], [0.55, 0.55, 0.58, 1], [0.2, 0.45, 0.25, 1],
                     [0.55, 0.15, 0.15, 1], [0.15, 0.15, 0.18, 1]]

PANEL = [0.08, 0.1, 0.14, 0.92]
FRAME = [0.16, 0.19, 0.25, 1]
OPEN = [0.25, 0.55, 0.3, 1]
CLOSED = [0.3, 0.3, 0.34, 1]
SELECT = [1, 0.8, 0.15, 1]
WHITE = [1, 1, 1, 1]
GOLD = [1, 0.85, 0.25, 1]
AD_RED = [0.9, 0.2, 0.15, 1]
COUNTER = [0, 0, 0, 0.55]


def rect(amin, amax, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": amin, "anchorMax": amax, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}


def fill():
    return rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])


def at(anchor, pos, size, pivot=None):
    return rect(anchor, anchor, pivot or anchor, pos, size)


def ui(name, transform, components=None, children=None, active=True):
    o = {"name": name, "layer": 5, "transform": transform, "components": components or [], "children": children or []}
    if not active:
        o["active"] = False
    return o


def image(color, raycast=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    # Panels, counters and solid buttons wear the atlas's rounded nine-slice shapes.
    if "sprite" not in extra and color[3] > 0.5 and (color == PANEL or color == COUNTER or raycast):
        c["sprite"] = "ui/icons/button" if raycast else "ui/icons/panel"
        c["imageType"] = "Sliced"
    c.update(extra)
    return c


def text(value, size, color=WHITE, align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}


def label(name, transform, value, size, key=None, color=WHITE, align="MiddleCenter", active=True):
    comps = [text(value, size, color, align)]
    if key:
        comps.append({"type": "LocalizationText", "tag": key})
    return ui(name, transform, comps, active=active)


def button(calls):
    return {"type": "Button", "onClick": [dict(target=t, method=m, **({"argument": str(a)} if a is not None else {}))
                                          for t, m, a in calls]}


def ad_badge():
    # The red corner mark of a rewarded button.
    return ui("AD_icon", at([1, 1], [-6, -6], [46, 28], [1, 1]), [image(AD_RED)],
              [label("AD", fill(), "AD", 18)])


def frames(size_active=None):
    return [ui("Frame_close", fill(), [image(CLOSED)]), ui("Frame_open", fill(), [image(OPEN)], active=False),
            ui("Frame_select", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [8, 8]), [image(SELECT)], active=False)]


def perk_icon(name, size=56, dim=False):
    color = [round(c * 0.4, 3) for c in PERK_COLOR[name][:3]] + [1] if dim else PERK_COLOR[name]
    return ui(name, at([0.5, 0.5], [0, 0], [size, size], [0.5, 0.5]),
              [image(color, sprite="ui/icons/disc")],
              [label("Mark", fill(), PERK_MARK[name], int(size * 0.5))], active=False)


def model_ref(path, name, position=None, rotation=None, scale=None, active=False):
    o = {"name": name, "prefab": path, "tag": "Untagged"}
    if position:
        o["position"] = position
    if rotation:
        o["rotation"] = rotation
    if scale:
        o["scale"] = scale
    if not active:
        o["active"] = False
    return o


def canvas(name, children, order):
    return {"name": name, "layer": 5, "transform": {"type": "RectTransform"},
            "components": [{"type": "Canvas", "sortingOrder": order},
                           {"type": "CanvasScaler", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1}],
            "children": children}


def render_camera(name, position, children, depth=0, active=True):
    o = {"name": name, "position": position,
         "components": [{"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 30, "depth": depth,
                         "clearFlags": "SolidColor", "backgroundColor": [0.12, 0.15, 0.21, 1]}],
         "children": children}
    if not active:
        o["active"] = False
    return o


def close_button(target, method):
    return ui("Button_close", at([1, 1], [-20, -20], [84, 84], [1, 1]), [image([0.75, 0.2, 0.2, 1], True),
                                                                          button([(target, method, None)])],
              [label("Text", fill(), "X", 44)])


def token_counter():
    return ui("TOKEN_count", at([1, 1], [-124, -24], [200, 76], [1, 1]), [image(COUNTER)],
              [ui("Icon", at([0, 0.5], [10, 0], [52, 52], [0, 0.5]), [image(WHITE, sprite="ui/icons/token")]),
               label("Token_count_Text", rect([0, 0], [1, 1], [0.5, 0.5], [30, 0], [-70, 0]), "0", 36, align="MiddleCenter")])


# ---- the hero lobby -------------------------------------------------------------------

def skin_slot(k):
    icons = [ui(f"{hid}_{k}", fill(), [image(SKIN_COLORS[k - 1])],
                [label("Initial", fill(), name[0], 30)], active=False) for hid, name in HEROES]
    return ui(f"Slot_skin_{k}", at([0, 1], [(k - 1) * 108, 0], [96, 96], [0, 1]),
              [image(FRAME, True), button([(".", "chencheHeroSkin", k)])],
              frames() + [ui("Mask", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-14, -14]), [image([0, 0, 0, 0])], [
                  ui("Icons", fill(), [], icons),
                  ui("Lock", fill(), [image([0.05, 0.05, 0.07, 0.85])], [label("Text", fill(), "LVL", 22, color=GOLD)],
                     active=False)])])


def perk_slot(n):
    col, row = (n - 1) % 3, (n - 1) // 3
    sides = []
    for side, tint in (("Open", [0.25, 0.45, 0.3, 1]), ("Close", [0.2, 0.2, 0.24, 1])):
        sides.append(ui(side, fill(), [image(tint)], [perk_icon(p, dim=side == "Close") for p in PERKS], active=False))
    return ui(f"Slot_perks_{n}", at([0, 1], [col * 84, -row * 84], [76, 76], [0, 1]),
              [image(FRAME, True), button([(".", "showHelpPerk", n)])], sides)


def upgrade_slot(i):
    perks = [perk_icon(p, 44) for p in PERKS + ["skin_2", "skin_3"]]
    return ui(f"Slot_upgrade_{i}", at([0, 0.5], [(i - 1) * 74, 0], [66, 66], [0, 0.5]),
              [image(SELECT if i == 3 else FRAME)],
              [ui("Perks", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-6, -6]), [image([0, 0, 0, 0])], perks,
                  active=False),
               ui("Numbers", fill(), [], [label("Text", fill(), str(i), 28)])])


def stat_row(name, key, fallback, y, value_name, value):
    return ui(name, at([0, 1], [0, y], [300, 40], [0, 1]), [], [
        label("Label", rect([0, 0], [0.6, 1], [0, 0.5], [0, 0], [0, 0]), fallback, 26, key, align="MiddleLeft"),
        label(value_name, rect([0.6, 0], [1, 1], [1, 0.5], [0, 0], [0, 0]), value, 28, color=GOLD,
              align="MiddleRight")])


def page(i):
    return ui(f"Page_{i}", at([0.5, 1], [(i - 3.5) * 40, -20], [26, 26], [0.5, 0.5]), [image([0.3, 0.3, 0.35, 1], sprite="ui/icons/disc")],
              [ui("Open", fill(), [image(WHITE, sprite="ui/icons/disc")], active=False),
               ui("Attention", at([1, 1], [4, 4], [14, 14], [0.5, 0.5]), [image(AD_RED, sprite="ui/icons/disc")],
                  active=False)])


def level_shop_slot(i):
    col, row = (i - 1) % 3, (i - 1) // 3
    return ui(f"Slot_shop_{i}", at([0, 1], [col * 128, -row * 128], [116, 116], [0, 1]),
              [image([0.2, 0.2, 0.24, 1], True), button([("Canvas_chars/SHOP_window/Slots", "click", i)])],
              [ui("Frame_select_1", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [8, 8]), [image(SELECT)], active=False),
               ui("Frame_select_2", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [8, 8]), [image([0.3, 0.8, 1, 1])],
                  active=False),
               ui("Back", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-8, -8]), [image([0.14, 0.14, 0.17, 1])]),
               ui("Open_icon", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-16, -16]), [], [
                   ui("Icon", fill(), [image(LEVEL_SKIN_COLORS[i - 1])], [label("Number", fill(), str(i), 36)])],
                  active=False),
               ad_badge()])


def skin_shop():
    # The level hero's six skins, opened from the hero lobby.
    slots = ui("Slots", at([0, 0.5], [60, 190], [380, 380], [0, 1]), [{"type": "ShopUI"}],
               [level_shop_slot(i) for i in range(1, 7)])
    buttons = ui("Skins_buttons", at([0, 0], [60, 60], [380, 100], [0, 0]), [], [
        ui("Button_unlock", fill(), [image([0.2, 0.6, 0.25, 1], True),
                                     button([("Canvas_chars/SHOP_window/Slots", "buyForAds", None)])],
           [label("Text", fill(), "解锁", 36, "#btn_unlock"), ad_badge()])], active=False)
    return ui("SHOP_window", fill(), [image([0, 0, 0, 0], True), {"type": "ShopContoller"}], [
        ui("Panel", at([0, 0.5], [40, 0], [420, 660], [0, 0.5]), [image(PANEL)]),
        label("Title", at([0, 1], [60, -40], [380, 60], [0, 1]), "皮肤商店", 40, "#txt_skin_shop", GOLD, "MiddleLeft"),
        slots, buttons,
        close_button("Canvas_chars/SHOP_window", "closeShop")], active=False)


def hero_lobby():
    ctrl = "."
    models = []
    for hid, _ in HEROES:
        n = hid[2:]
        for s in (1, 2, 3):
            models.append(model_ref(f"prefab/Characters/Level_characters/{hid}_{s}", f"{hid}_{s}"))
    cam = render_camera("Render_cam_chars", [0, -999.0, -4.2], [
        {"name": "Container_Y", "position": [0, -0.95, 4.2], "rotation": [0, 180, 0], "children": [
            {"name": "Container_X", "position": [0, -0.05, 0], "children": models}]},
        ])
    # The skin shop's preview hero turns slowly on the spot.
    preview = model_ref("prefab/Characters/Level_characters/H_1_1", "heroFillBoxUI", position=[0.9, -0.95, 4.2],
                        rotation=[0, 200, 0], active=True)
    preview["components"] = [{"type": "TwistObject", "directionRotation": "left", "_speedRotation": 0.5}]
    preview_cam = render_camera("CameraForFillBox", [0, -1099.0, -4.2], [preview], depth=1, active=False)

    skins = ui("Skins", at([0, 1], [40, -250], [312, 96], [0, 1]), [], [skin_slot(k) for k in (1, 2, 3)])
    perks_info = ui("Info", at([0, 1], [0, -176], [248, 70], [0, 1]), [image([0, 0, 0, 0.85])],
                    [label("Text_info", fill(), "", 24)], active=False)
    perks = ui("Perks", at([1, 1], [-40, -130], [248, 244], [1, 1]), [],
               [perk_slot(n) for n in range(1, 7)] + [perks_info])
    rows = [("HP", "#txt_health", "生命", "Text_HP", "100"), ("ARM", "#txt_armor", "护甲", "Text_ARM", "0%"),
            ("REL", "#txt_reload", "装填", "Text_REL", "1.2"), ("BULL", "#txt_bullets", "子弹", "Text_BULL", "0")]
    stats = ui("Stats", at([0, 0], [40, 40], [300, 220], [0, 0]),
               [image(PANEL, True), button([(ctrl, "showHelpParams", None)])],
               [label("Title", at([0, 1], [12, -6], [280, 36], [0, 1]), "属性", 26, "#txt_stats", GOLD, "MiddleLeft")]
               + [stat_row(name, key, fb, -48 - n * 40, value_name, value)
                  for n, (name, key, fb, value_name, value) in enumerate(rows)]
               + [ui("Info", at([0.5, 1], [0, 8], [300, 64], [0.5, 0]), [image([0, 0, 0, 0.85])],
                     [label("Text", fill(), "生命、护甲、装填时间与子弹数", 22, "#txt_stats_info")], active=False)])

    # The arrows flank the hero; the page dots run along the top of the choose panel.
    choose = ui("Btns_choose", at([0.5, 0], [0, 30], [520, 150], [0.5, 0]), [],
                [page(i) for i in range(1, 7)] + [
        ui("Button_choose", at([0.5, 0], [0, 0], [260, 80], [0.5, 0]),
           [image([0.2, 0.6, 0.25, 1], True), button([(ctrl, "chooseHeroBtn", None)])],
           [label("Text", fill(), "选择", 36, "#btn_select")], active=False),
        label("Text_choosen", at([0.5, 0], [0, 0], [260, 80], [0.5, 0]), "已选择", 36, "#btn_selected", GOLD,
              active=False),
        ui("Button_left", at([0.5, 0.5], [-230, 300], [80, 110]), [image([0, 0, 0, 0.5], True),
                                                                  button([(ctrl, "leftClickBtn", None)])],
           [label("Text", fill(), "<", 60)], active=False),
        ui("Button_right", at([0.5, 0.5], [230, 300], [80, 110]), [image([0, 0, 0, 0.5], True),
                                                                  button([(ctrl, "rightClickBtn", None)])],
           [label("Text", fill(), ">", 60)], active=False)])

    upgrades = ui("Upgrades", at([1, 0], [-40, 40], [420, 330], [1, 0]), [image(PANEL)], [
        label("Text_info", at([0.5, 1], [0, -8], [400, 40], [0.5, 1]), "下一级", 26, "#level", GOLD),
        ui("Slots", at([0.5, 1], [-181, -90], [362, 70], [0, 0.5]), [], [upgrade_slot(i) for i in range(1, 6)]),
        ui("UPGRADE_btn", at([0, 0], [10, 10], [196, 110], [0, 0]),
           [image([0.2, 0.6, 0.25, 1], True), button([(ctrl, "upgradeLvl", None)])],
           [label("Text", at([0.5, 1], [0, -6], [190, 50], [0.5, 1]), "升级", 34, "#btn_upgrade"),
            ui("Icon", at([0.5, 0], [-40, 12], [34, 34], [0.5, 0]), [image(WHITE, sprite="ui/icons/token")]),
            label("Text_token", at([0.5, 0], [20, 8], [90, 44], [0.5, 0]), "0", 32, color=GOLD)]),
        ui("AD_more_tokens", at([1, 0], [-10, 10], [196, 110], [1, 0]),
           [image([0.85, 0.45, 0.15, 1], True), button([(ctrl, "adsBtnToken", None)])],
           [label("Text", at([0.5, 1], [0, -6], [190, 50], [0.5, 1]), "更多代币", 30, "#btn_more_tokens"),
            ui("Icon", at([0.5, 0], [-40, 12], [34, 34], [0.5, 0]), [image(WHITE, sprite="ui/icons/token")]),
            label("Text_token", at([0.5, 0], [20, 8], [90, 44], [0.5, 0]), "+0", 32, color=GOLD),
            ad_badge()]),
        label("Text_last", at([0.5, 0], [0, 40], [400, 60], [0.5, 0]), "已满级", 40, "#txt_max_level", GOLD,
              active=False)])

    window = ui("CHARS_window", fill(), [], [
        ui("Drag_area", at([0.5, 0.5], [0, 20], [440, 520]), [image([0, 0, 0, 0], True),
            {"type": "PopapHeroTwistLobby", "_cont_y": "Render_cam_chars/Container_Y", "_camMain": "Render_cam_chars"}]),
        ui("Header", at([0, 1], [40, -24], [460, 210], [0, 1]), [image(PANEL)], [
            label("Title", at([0, 1], [16, -8], [300, 50], [0, 1]), "英雄", 40, "#txt_heroes", GOLD, "MiddleLeft"),
            label("Text_char", at([0, 1], [16, -62], [430, 56], [0, 1]), "马库斯", 44, "#cn_marcus", WHITE, "MiddleLeft"),
            label("Text_char_lvl", at([0, 1], [16, -118], [200, 40], [0, 1]), "等级 1", 30, "#txt_lvl", GOLD,
                  "MiddleLeft"),
            label("Text_char_name", at([0, 1], [16, -160], [430, 40], [0, 1]), "经典", 28, "#cn_classic", WHITE,
                  "MiddleLeft")]),
        skins, perks, stats, choose, upgrades, token_counter(),
        ui("Button_skins", at([0, 0], [360, 40], [180, 80], [0, 0]),
           [image([0.45, 0.3, 0.7, 1], True), button([(ctrl, "openSkinShop", None)])],
           [label("Text", fill(), "皮肤商店", 30, "#txt_skin_shop"),
            ui("Attention_shop", at([1, 1], [-8, -8], [26, 26], [0.5, 0.5]), [image(AD_RED, sprite="ui/icons/disc"),
                                                                               {"type": "CheckAttempt_shop"}])]),
        close_button(ctrl, "closeWindows")])
    lvl_up = {"name": "Lvl_UP", "layer": 5, "position": [0, 0, 0], "components": [
        {"type": "ParticleSystem", "loop": False, "duration": 0.4, "startLifetime": 0.8, "startSpeed": 180,
         "startSize": 14, "startColor": [1, 0.85, 0.2, 1], "emissionRate": 0, "burstCount": 24, "shape": "Sphere",
         "shapeRadius": 10, "playOnAwake": False}]}
    return {"name": "Chars_inwentory", "components": [{"type": "NewHeroLobbyController", "_heroHeal": 100,
                                                       "_heroDefence": 0, "_heroReload": 1.2, "_heroBullet": 0}],
            "children": [cam, preview_cam, canvas("Canvas_chars", [window, skin_shop(), lvl_up], 40)]}


# ---- the weapon window ----------------------------------------------------------------

def normal_slot(i):
    col, row = (i - 1) % 2, (i - 1) // 2
    return ui(f"Slot_{i}", at([0, 1], [col * 190, -row * 130], [178, 118], [0, 1]), [image(FRAME)], [
        ui("Frame_close", fill(), [image(CLOSED)], [label("Lock", fill(), "锁", 30)]),
        ui("Frame_open", fill(), [image(OPEN)], active=False),
        ui("Frame_select", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-0, 0]), [image(SELECT)], active=False),
        ui("Open_icon", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-12, -12]), [image([0.14, 0.16, 0.2, 1])],
           [label("Name", fill(), f"N-{i}", 34)], active=False),
        ui("Btn", fill(), [image([0, 0, 0, 0], True), button([(".", "swichNormalWeapon", i)])], active=False)])


def epic_slot(i):
    parts = [ui(f"Part_{k}", at([0, 0.5], [(k - 1) * 26, 0], [22, 22], [0, 0.5]), [image([0.95, 0.6, 0.2, 1])])
             for k in range(1, 7)]
    return ui(f"Slot_{i}", at([0, 1], [0, -(i - 1) * 104], [380, 96], [0, 1]), [image(FRAME)], [
        ui("Frame_close", fill(), [image(CLOSED)]),
        ui("Frame_open", fill(), [image([0.45, 0.25, 0.6, 1])], active=False),
        ui("Frame_select", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), [image(SELECT)], active=False),
        ui("Back", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-10, -10]), [image([0.14, 0.14, 0.18, 1])]),
        ui("weapon", at([0, 0.5], [14, 0], [190, 80], [0, 0.5]), [], [
            ui("Closed", at([0, 1], [0, 0], [190, 40], [0, 1]), [image([0.25, 0.25, 0.28, 1])]),
            label("Name", at([0, 1], [0, 0], [190, 40], [0, 1]), f"E-{i}", 26),
            ui("Open", at([0, 0], [0, 0], [190, 36], [0, 0]), [], parts)]),
        ui("Parts_text", at([1, 0.5], [-14, 0], [150, 70], [1, 0.5]), [], [
            ui("Image", at([0, 0.5], [0, 0], [30, 30], [0, 0.5]), [image([0.95, 0.6, 0.2, 1])]),
            label("Text", rect([0, 0], [1, 1], [0.5, 0.5], [18, 0], [-36, 0]), "零件 0/6", 24, "#txt_parts")]),
        ui("Btn_open", fill(), [image([0, 0, 0, 0], True), button([(".", "swichEpicWeapon", 6 + i)])], active=False),
        ui("Btn_close", fill(), [image([0, 0, 0, 0.25], False)])])


def stat_bar(name, key, fallback, y, weight=False):
    bar_children = [ui("Image", at([1, 0.5], [-90, 38], [22, 22], [0.5, 0.5]), [image(WHITE, sprite="ui/icons/disc")])] \
        if weight else []
    return [label(f"LBL_{name}", at([0, 1], [14, y], [140, 36], [0, 1]), fallback, 26, key, align="MiddleLeft"),
            label(f"TXT_{name}", at([1, 1], [-14, y], [100, 36], [1, 1]), "0", 28, None, GOLD, "MiddleRight")
            if name != "ammo" else ui("Pad", at([1, 1], [0, 0], [0, 0]), []),
            ui(f"BACK_{name}", at([0, 1], [14, y - 40], [300, 18], [0, 1]), [image([0.2, 0.2, 0.24, 1])]),
            ui(f"BAR_{name}", at([0, 1], [14, y - 40], [300, 18], [0, 1]),
               [image([0.95, 0.75, 0.2, 1], imageType="Filled", fillMethod="Horizontal", fillAmount=0.5)], bar_children)]


def weapon_window():
    ctrl = "."
    models = []
    for i in range(1, 7):
        models.append(model_ref(f"prefab/Rifles/Character_rifles/n_{i}", f"n_{i}", position=[0, 0, -0.26]))
    for i in range(1, 6):
        models.append(model_ref(f"prefab/Rifles/Character_rifles/e_{i}", f"e_{i}", position=[0, 0, -0.41]))
    cam = render_camera("Render_cam_weapons", [0, -1200.0, -3.2], [
        {"name": "Container_X", "position": [0, 0, 3.2], "rotation": [0, 90, 0], "children": [
            {"name": "Container_Y", "children": [
                {"name": "Models", "children": models}]}]}])
    normal = ui("Normal", at([0, 1], [40, -140], [380, 540], [0, 1]), [], [
        ui("Slots", at([0, 1], [0, 0], [380, 380], [0, 1]), [], [normal_slot(i) for i in range(1, 7)]),
        ui("AD_Random_Button", at([0, 1], [0, -396], [368, 96], [0, 1]),
           [image([0.85, 0.45, 0.15, 1], True), button([(ctrl, "buyRandomAds", None)])],
           [label("Text", fill(), "随机武器", 34, "#btn_random_weapon"), ad_badge()])])
    epic = ui("Epic", at([0, 1], [40, -140], [380, 540], [0, 1]), [], [
        ui("Mask", fill(), [], [ui("Scroll View", fill(), [], [ui("Viewport", fill(), [], [
            ui("Content", fill(), [], [epic_slot(i) for i in range(1, 6)])])])])], active=False)
    stats_children = []
    for n, (name, key, fb) in enumerate([("damage", "#txt_damage", "伤害"), ("zoom", "#txt_zoom", "变焦"),
                                         ("weight", "#txt_weight", "重量"), ("ammo", "#txt_ammo", "弹药")]):
        stats_children += stat_bar(name, key, fb, -54 - n * 76, weight=(name == "weight"))
    stats = ui("Stats", at([1, 0.5], [-40, -40], [330, 380], [1, 0.5]), [image(PANEL)],
               [label("Title", at([0, 1], [14, -8], [300, 40], [0, 1]), "属性", 28, "#txt_stats", GOLD, "MiddleLeft")]
               + stats_children)
    tabs = [ui("Tab_normal", at([0, 1], [40, -40], [184, 80], [0, 1]),
               [image([0.2, 0.45, 0.85, 1], True), button([(ctrl, "loadNormalSlot", None)])],
               [label("Text", fill(), "普通", 34, "#txt_normal")]),
            ui("Tab_epic", at([0, 1], [236, -40], [184, 80], [0, 1]),
               [image([0.5, 0.25, 0.7, 1], True), button([(ctrl, "loadEpicSlot", None)])],
               [label("Text", fill(), "史诗", 34, "#txt_epic")])]
    window = ui("WEAPONS_window", fill(), [], [
        ui("Slide_frame", at([0.5, 0.5], [0, 0], [480, 420]), [image([0, 0, 0, 0], True),
            {"type": "WeaponTabTwist", "_cont_x": "Render_cam_weapons/Container_X",
             "_cont_y": "Render_cam_weapons/Container_X/Container_Y", "_camMain": "Render_cam_weapons"}]),
        ui("Left_panel", at([0, 0.5], [24, 0], [412, 680], [0, 0.5]), [image(PANEL)]),
        label("Title", at([0.5, 1], [0, -30], [400, 60], [0.5, 1]), "武器", 44, "#txt_weapons", GOLD),
        *tabs, normal, epic, stats,
        ui("Button_twist", at([0.5, 0], [0, 40], [220, 70], [0.5, 0]),
           [image([0, 0, 0, 0.5], True), button([(ctrl, "Twist", None)])], [label("Text", fill(), "旋转", 32, "#btn_twist")]),
        close_button(ctrl, "closeWins")])
    return {"name": "Weapon_inwentory",
            "components": [{"type": "WeaponShopController",
                            "_normalSlot": "Canvas_weapons/WEAPONS_window/Normal",
                            "_epicSlot": "Canvas_weapons/WEAPONS_window/Epic",
                            "_renderContainer": "Render_cam_weapons/Container_X/Container_Y/Models"}],
            "children": [cam, canvas("Canvas_weapons", [window], 40)]}


# ---- the stand-alone lobby scene -------------------------------------------------------

def level_slot(i):
    return ui(f"Slot ({i})", at([0, 0.5], [(i - 1) * 64, 0], [56, 56], [0, 0.5]), [], [
        ui("Slot", fill(), [image([0.2, 0.2, 0.24, 1])], [label("Number", fill(), str(i), 24)]),
        ui("Gift", at([1, 1], [4, 4], [24, 24], [0.5, 0.5]), [image([0.95, 0.3, 0.6, 1], sprite="ui/icons/disc")],
           active=False)])


def lobby_scene():
    toggles = ui("Settings", at([1, 1], [-30, -30], [220, 230], [1, 1]), [image(PANEL)], [
        ui("SOUND_Btn", at([0.5, 1], [0, -16], [196, 60], [0.5, 1]),
           [image([0.2, 0.2, 0.25, 1], True), button([("Canvas_Lobby", "setMusic", None)])],
           [label("Text", fill(), "音乐", 30, "#txt_music")]),
        ui("VIBRO_Btn", at([0.5, 1], [0, -86], [196, 60], [0.5, 1]),
           [image([0.2, 0.2, 0.25, 1], True), button([("Canvas_Lobby", "setVibro", None)])],
           [label("Text", fill(), "振动", 30, "#txt_vibration")]),
        ui("PRIVACY_Btn", at([0.5, 1], [0, -156], [196, 60], [0.5, 1]),
           [image([0.2, 0.2, 0.25, 1], True), button([("Canvas_Lobby", "goToGDPR", None)])],
           [label("Text", fill(), "隐私政策", 28, "#txt_privacy")])])
    window = ui("LOBBY_window", fill(), [], [
        ui("MONEY_count", at([0, 1], [30, -30], [240, 70], [0, 1]), [image(COUNTER)], [
            ui("Icon", at([0, 0.5], [10, 0], [48, 48], [0, 0.5]), [image(WHITE, sprite="ui/icons/coin")]),
            label("Money_count_Text", rect([0, 0], [1, 1], [0.5, 0.5], [30, 0], [-70, 0]), "0", 34)]),
        ui("Level_bar", at([0.5, 1], [-380, -70], [760, 60], [0, 0.5]),
           [{"type": "LevelBarController"}], [level_slot(i) for i in range(1, 13)]),
        ui("SHOP_button", at([0, 0], [30, 30], [240, 100], [0, 0]), [image([0.45, 0.3, 0.7, 1], True)],
           [label("Text", fill(), "皮肤商店", 32, "#txt_skin_shop"),
            ui("Attention_shop", at([1, 1], [-8, -8], [30, 30], [0.5, 0.5]), [image(AD_RED, sprite="ui/icons/disc")],
               active=False)]),
        toggles])
    dev = ui("devPanel", at([0, 0], [300, 40], [220, 40], [0, 0]), [],
             [label("fps", fill(), "FPS: ", 24, None, [0.6, 1, 0.6, 1], "MiddleLeft")])
    shop = ui("SHOP_window", fill(), [image([0, 0, 0, 0])], [
        {"name": "CameraForFillBox", "position": [0, -1099.0, -4.2], "children": [
            model_ref("prefab/Characters/Level_characters/H_1_1", "heroFillBoxUI", position=[0, -0.95, 4.2],
                      rotation=[0, 180, 0], active=True)]}],
        active=False)
    fade = ui("Fade", fill(), [image([0, 0, 0, 1])])
    return {
        "settings": {"ambientMode": "Flat", "ambientLight": [0.55, 0.55, 0.6]},
        "objects": [
            {"name": "LobbyControll", "components": [{"type": "LobbyControll", "_fade": "Canvas_Lobby/Fade"}]},
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.0, -4.0],
             "components": [{"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 50,
                             "clearFlags": "SolidColor", "backgroundColor": [0.12, 0.15, 0.21, 1]}]},
            {"name": "Directional Light", "rotation": [40, -30, 0],
             "components": [{"type": "Light", "color": [1, 0.97, 0.9], "intensity": 1.1}]},
            {"name": "Hero_container", "rotation": [0, 180, 0], "children": [
                model_ref("prefab/Characters/Level_characters/H_1_1", "heroNew_UI", active=True)]},
            {"name": "Canvas_Lobby", "layer": 5, "transform": {"type": "RectTransform"},
             "components": [{"type": "Canvas", "sortingOrder": 10},
                            {"type": "CanvasScaler", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1},
                            {"type": "LobbyUI"}],
             "children": [window, dev, shop, fade]}]}


def write(name, obj):
    OUT.mkdir(parents=True, exist_ok=True)
    path = OUT / f"{name}.prefab.json"
    path.write_text(json.dumps(obj, ensure_ascii=False) + "\n", encoding="utf-8")
    return path


def main():
    for p in (write("Chars_inwentory", hero_lobby()), write("Weapon_inwentory", weapon_window())):
        print(p)
    scene = CONTENT / "scenes" / "lobby.scene.json"
    scene.write_text(json.dumps(lobby_scene(), ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
    print(scene)
    return 0


if __name__ == "__main__":
    sys.exit(main())
