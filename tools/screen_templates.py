#!/usr/bin/env python3
"""Writes the authored screens created on demand under assets/ui/: the win screen with its six
reward cells, the weapon-receiving screen and the tutorial hint; the in-level HUD and the menu's
level strip the scene nests; the damage numbers, the critical-hit texts and their flying images
with the achievement presets (assets/settings/achievements/). Run from the repository root:

    python3 tools/screen_templates.py
"""
import json
import os

OUT = "assets/ui"
WHITE = [1, 1, 1, 1]
GOLD = [1, 0.82, 0.25, 1]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(data, indent=1, ensure_ascii=False) + "\n")


def rt(amin, amax=None, size=(0, 0), pos=None):
    f = {"anchorMin": list(amin), "anchorMax": list(amax or amin), "sizeDelta": list(size)}
    if pos: f["anchoredPosition"] = list(pos)
    return {"type": "RectTransform", "fields": f}


def full():
    return rt((0, 0), (1, 1))


def safe_area(children):
    """The screen minus the notch and the home bar: a screen's buttons and texts go in here,
    its backdrops beside it."""
    return ui("Safe", [full(), {"type": "SafeArea"}], children)


def screen_cover():
    """Keeps a backdrop or flash under the notch and the home bar inside a safe-area group."""
    return {"type": "ScreenCover"}


def ui(name, comps, children=None, active=None):
    node = {"name": name, "components": comps}
    if active is not None: node["active"] = active
    if children: node["children"] = children
    return node


def image(colour, raycast=False, **fields):
    f = {"color": colour, "raycastTarget": raycast}
    f.update(fields)
    return {"type": "Image", "fields": f}


def text(value, size, colour=WHITE):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "color": colour,
                                       "raycastTarget": False}}


def label(value, size, colour=WHITE, name="Label"):
    return ui(name, [full(), text(value, size, colour)])


def button(name, path, transform, colour, calls, children):
    on = [{"target": path, "component": "ButtonClickHandler", "operation": "Click"}] + calls
    return ui(name, [transform, image(colour, True), {"type": "ButtonClickHandler"},
                     {"type": "Button", "fields": {"onClick": on}}], children)


def slider(name, path, transform, colour):
    return ui(name, [transform, image([0.15, 0.15, 0.2, 1]),
                     {"type": "Slider", "fields": {"interactable": False, "transition": "None",
                                                   "fillRect": {"path": path + "/Fill"},
                                                   "minValue": 0, "maxValue": 1, "value": 0}}], [
        ui("Fill", [full(), image(colour)])])


# ---------------------------------------------------------------------------------------------
# Reward cells.
CELLS = {
    "level_bonus": ("LEVEL", [0.2, 0.55, 0.9, 1]),
    "boss_bonus": ("BOSS", [0.8, 0.25, 0.2, 1]),
    "head_shot": ("HEAD", [0.9, 0.6, 0.15, 1]),
    "body_blast": ("BODY", [0.55, 0.3, 0.8, 1]),
    "arm_shot": ("ARM", [0.2, 0.7, 0.45, 1]),
    "leg_shot": ("LEG", [0.3, 0.6, 0.7, 1]),
}


def cell(kind, colour):
    return {"template": ui("Cell" + kind.title(), [
        rt((0.5, 0.5), size=(280, 170)), image([0.1, 0.1, 0.14, 0.9]),
        {"type": "UIStateCell", "fields": {
            "_transform": {"path": ""}, "_transformSum": {"path": "Sum"},
            "_textAmountAchievements": {"path": "Amount"}, "_textReward": {"path": "Sum/Value"}}}], [
        ui("Badge", [rt((0, 1), (1, 1), size=(0, 60), pos=(0, -30)), image(colour)], [label(kind, 34)]),
        ui("Amount", [rt((0, 0), (0.45, 1), pos=(0, -30)), text("x0", 46)]),
        ui("Sum", [rt((0.45, 0), (1, 1), pos=(0, -30))], [
            ui("Coin", [rt((0, 0.5), size=(36, 36), pos=(20, 0)), image(WHITE, sprite="ui/coin")]),
            ui("Value", [rt((0, 0), (1, 1), pos=(18, 0)), text("+0", 46, GOLD)])]),
    ])}


def write_cells():
    for name, (kind, colour) in CELLS.items():
        write(os.path.join(OUT, "cells", name + ".json"), cell(kind, colour))


def cell_asset(name):
    return {"asset": "ui/cells/%s.json" % name}


# ---------------------------------------------------------------------------------------------
# Where the weapon showcase shows through the receiving screen, as anchors of the screen.
SHOWCASE_WINDOW = ((0.15, 0.47), (0.85, 0.69))
BACKDROP = [0.05, 0.05, 0.1, 0.85]


def backdrop_around(window, colour=BACKDROP):
    (left, bottom), (right, top) = window
    bands = {"Below": ((0, 0), (1, bottom)), "Above": ((0, top), (1, 1)),
             "Left": ((0, bottom), (left, top)), "Right": ((right, bottom), (1, top))}
    return [ui(name, [rt(amin, amax), image(colour)]) for name, (amin, amax) in bands.items()]


# Where the weapon showcase turns the weapon being opened on the win screen, as anchors of the
# screen, under the weapon's name and over its progress bar.
WIN_SHOWCASE_WINDOW = ((0.2, 0.305), (0.8, 0.445))
WIN_BACKDROP = [0.02, 0.1, 0.18, 0.88]


def win_screen():
    progress = "Safe/WeaponProgress"
    # The backdrop darkens the level all around the showcase's window; its fill closes the
    # window while no weapon turns there.
    backdrop = ui("Backdrop", [full()], backdrop_around(WIN_SHOWCASE_WINDOW, WIN_BACKDROP) + [
        ui("WindowFill", [rt(*WIN_SHOWCASE_WINDOW), image(WIN_BACKDROP)])])
    return {"template": ui("WinScreen", [
        full(), {"type": "FadeGroup", "fields": {"alpha": 0}},
        {"type": "WinScreen", "fields": {
            "_gridLayoutGroupStatsPanel": {"path": "Safe/Achievements"},
            "_bagMoneyPanel": {"path": "Safe/BagMoney"},
            "_prefabBonusBoss": cell_asset("boss_bonus"), "_prefabLevelBonus": cell_asset("level_bonus"),
            "_prefabHeadShot": cell_asset("head_shot"), "_prefabBodyBlast": cell_asset("body_blast"),
            "_prefabArmShot": cell_asset("arm_shot"), "_prefabLegShot": cell_asset("leg_shot"),
            "_titleLevelCompleted": {"path": "Safe/Title"}, "_background": {"path": ""},
            "_rectTransformTitle": {"path": "Safe/Title"},
            "_rectTransformBagMoneyPanel": {"path": "Safe/BagMoney"},
            "_rectTransformAchievementPanel": {"path": "Safe/Achievements"},
            "_rectTransformButtonContinue": {"path": "Safe/ContinueHint"},
            "_uiProgressWeaponPanel": {"path": progress},
            "_showcaseWindowFill": {"path": "Backdrop/WindowFill"},
            "_targetBagMoney": {"path": "Safe/BagMoney/Bag"}, "_durationCollectRewards": 0.3}}], [
        backdrop,
        safe_area([
            ui("Title", [rt((0.5, 0.84), size=(900, 180)), text("", 96, [1, 0.95, 0.6, 1])]),
            ui("BagMoney", [rt((0.5, 0.64), size=(420, 300)),
                            {"type": "BagMoneyPanel", "fields": {
                                "_imageBagMoney": {"path": "Safe/BagMoney/Bag"},
                                "_rootSum": {"path": "Safe/BagMoney/Sum"},
                                "_textCoins": {"path": "Safe/BagMoney/Sum/Value"}}}], [
                ui("Bag", [rt((0.5, 0.6), size=(220, 200)), image([0.72, 0.5, 0.2, 1])], [
                    ui("Neck", [rt((0.5, 1), size=(110, 50), pos=(0, 10)), image([0.6, 0.4, 0.15, 1])]),
                    label("$", 120, [1, 0.9, 0.4, 1])]),
                ui("Sum", [rt((0.5, 0.1), size=(400, 100))], [
                    ui("Value", [full(), text("0", 84)])]),
            ]),
            ui("Achievements", [rt((0.5, 0.38), size=(900, 380)),
                                {"type": "GridLayoutGroup", "fields": {
                                    "cellSize": [280, 170], "spacing": [30, 30], "columns": 3}}]),
            # The weapon's name above the showcase's window and its progress below it.
            ui("WeaponProgress", [full(),
                          {"type": "UIProgressWeaponPanel", "fields": {
                              "_rectTransformTitle": {"path": progress + "/Title"},
                              "_rectTransformImageWeaponPanel": {"path": "ImageWeapon"},
                              "_rectTransformProgressPanel": {"path": progress + "/Progress"},
                              "_textTitle": {"path": progress + "/Title"},
                              "_slider": {"path": progress + "/Progress/Bar"},
                              "_textSlider": {"path": progress + "/Progress/Percent"}}}], [
                ui("Title", [rt((0.5, WIN_SHOWCASE_WINDOW[1][1]), size=(900, 120), pos=(0, 76.8)),
                             text("", 80, GOLD)]),
                ui("Progress", [rt((0.5, WIN_SHOWCASE_WINDOW[0][1]), size=(800, 160), pos=(0, -114.4))], [
                    slider("Bar", progress + "/Progress/Bar", rt((0.5, 0.65), size=(760, 56)), GOLD),
                    ui("Percent", [rt((0.5, 0.15), size=(400, 70)), text("0%", 56)])]),
            ]),
            ui("ContinueHint", [rt((0.5, 0.1), size=(700, 90)), text("", 44, [0.8, 0.85, 0.9, 1])]),
        ]),
        # The showcase's window: the weapon's own camera draws the turning weapon into it. It
        # keeps to the backdrop's frame, so that the backdrop's hole and the window stay one.
        ui("ImageWeapon", [rt(*WIN_SHOWCASE_WINDOW)], [
            ui("Caption", [rt((0.5, 0), size=(640, 60), pos=(0, 30)),
                           text("NEW WEAPON", 40, [0.8, 0.85, 0.9, 1])])]),
    ])}


def weapon_receiving_screen():
    return {"template": ui("WeaponRreceivingScreen", [
        full(), {"type": "FadeGroup"},
        {"type": "WeaponRreceivingScreen", "fields": {
            "_root": {"path": ""}, "_background": {"path": "Background"},
            "_rectTransformTitle": {"path": "Safe/Title"},
            "_rectTransformImageWeaponPanel": {"path": "ImageWeapon"},
            "_rectTransformButtonsPanel": {"path": "Safe/ButtonsPanel"},
            "_rectTransformProgressPanel": {"path": "Safe/Progress"},
            "_rectTransformButtonContinue": {"path": "Safe/ButtonContinue"},
            "_textTitle": {"path": "Safe/Title/Value"}}}], [
        # The backdrop darkens the level around a clear window where the weapon showcase turns;
        # its own image is invisible and only keeps taps from reaching the level.
        ui("Background", [full(), {"type": "FadeGroup", "fields": {"alpha": 0}},
                          image([0, 0, 0, 0], True)], backdrop_around(SHOWCASE_WINDOW)),
        # The showcase's window: the weapon's own camera draws the turning weapon into it.
        ui("ImageWeapon", [rt(*SHOWCASE_WINDOW)]),
        safe_area([
            ui("Title", [rt((0.5, 0.82), size=(900, 220))], [
                ui("Caption", [rt((0.5, 1), size=(900, 80), pos=(0, -40)),
                               text("NEW WEAPON", 50, [0.8, 0.85, 0.9, 1])]),
                ui("Value", [rt((0.5, 0.35), size=(900, 140)), text("", 100, GOLD)])]),
            ui("Progress", [rt((0.5, 0.45), size=(800, 100))], [
                ui("Caption", [full(), text("WATCH AN AD TO EQUIP IT NOW", 38,
                                            [0.85, 0.85, 0.9, 1])])]),
            ui("ButtonsPanel", [rt((0.5, 0.33), size=(640, 190))], [
                button("ButtonReceive", "Safe/ButtonsPanel/ButtonReceive", full(), [0.2, 0.75, 0.3, 1],
                       [{"target": "", "component": "WeaponRreceivingScreen",
                         "operation": "ReceiveButtonClick"}],
                       [ui("AdMark", [rt((0, 1), size=(110, 56), pos=(60, 0)), image([1, 0.85, 0.1, 1])],
                           [label("AD", 36, [0.1, 0.08, 0.02, 1])]),
                        label("TAKE IT NOW", 64)])]),
            button("ButtonContinue", "Safe/ButtonContinue", rt((0.5, 0.18), size=(480, 130)),
                   [0.55, 0.55, 0.6, 1], [{"target": "", "component": "WeaponRreceivingScreen",
                                            "operation": "ContinueButtonClick"}], [label("NO, THANKS", 56)]),
        ]),
    ])}


def tutorial_screen():
    return {"template": ui("TutorialScreen", [
        full(), {"type": "FadeGroup", "fields": {"alpha": 0, "blocksRaycasts": False}},
        {"type": "TutorialScreen", "fields": {"_canvasGroup": {"path": ""}}}], [
        # In the sky band above the street: the zombies walk below the horizon, which runs at
        # about the camera's height through the aim, so the band never hides them.
        safe_area([
            ui("Hint", [rt((0.5, 0.7), size=(900, 220)), image([0, 0, 0, 0.55])], [
                ui("Finger", [rt((0.5, 0.78), size=(80, 80)), image(WHITE, sprite="ui/hand_tap")]),
                ui("Text", [rt((0.5, 0.3), size=(880, 110)),
                            text("DRAG TO AIM, RELEASE TO SHOOT", 46)])])]),
    ])}


# ---------------------------------------------------------------------------------------------
# In-level HUD, nested in the scene's game screen group.
RED = [0.85, 0.12, 0.1, 1]


def hud():
    return {"template": ui("Hud", [full()], [
        ui("ScreenGlow", [full(), screen_cover(),
                          {"type": "FadeGroup", "fields": {"alpha": 0, "blocksRaycasts": False}},
                          image([0.9, 0.05, 0.02, 0.45]),
                          {"type": "ScreenGlow", "fields": {"_canvasGroup": {"path": "ScreenGlow"}}}],
           active=False),
        # The top of the screen holds, from the edge down: the frame rate, the level's progress,
        # the coins and then the health bar, each in a row of its own.
        ui("HpBar", [rt((0.5, 1), size=(620, 56), pos=(0, -300)),
                     {"type": "FadeGroup", "fields": {"alpha": 0, "blocksRaycasts": False}},
                     {"type": "HpBar", "fields": {"_canvasGroup": {"path": "HpBar"},
                                                  "_slider": {"path": "HpBar/Slider"}}}], [
            ui("Frame", [rt((0, 0), (1, 1), size=(8, 8)), image([0, 0, 0, 0.7])]),
            ui("Slider", [full(), image([0.25, 0.75, 0.3, 1]),
                          {"type": "Slider", "fields": {"interactable": False, "transition": "None",
                                                        "fillRect": {"path": "HpBar/Slider/Fill"},
                                                        "direction": "RightToLeft",
                                                        "minValue": 0, "maxValue": 1, "value": 0}}], [
                ui("Fill", [full(), image(RED)])]),
            ui("Label", [rt((0, 0.5), size=(100, 56), pos=(-60, 0)), text("HP", 40)])]),
        ui("Ammo", [rt((1, 0), size=(300, 120), pos=(-170, 110)),
                    {"type": "FadeGroup", "fields": {"blocksRaycasts": False}}], [
            ui("Back", [full(), image([0, 0, 0, 0.45])]),
            ui("Shell", [rt((0, 0.5), size=(34, 70), pos=(45, 0)), image([0.85, 0.6, 0.2, 1])]),
            ui("Counter", [rt((0, 0), (1, 1), size=(-50, 0), pos=(25, 0)), text("0/0", 70)])]),
        ui("Coins", [rt((1, 1), size=(260, 80), pos=(-160, -200)),
                     {"type": "UIStatsCoins", "fields": {"_textMoney": {"path": "Coins/Value"}}}], [
            ui("Coin", [rt((0, 0.5), size=(56, 56), pos=(36, 0)), image(WHITE, sprite="ui/coin")]),
            ui("Value", [rt((0, 0), (1, 1), size=(-60, 0), pos=(30, 0)), text("0", 56, GOLD)])]),
        ui("Fps", [rt((1, 1), size=(140, 44), pos=(-90, -34)), text("", 32, [1, 1, 1, 0.6]),
                   {"type": "TextAverageFps", "fields": {"_text": {"path": "Fps"}}}]),
    ])}


def level_strip():
    cells, paths = [], []
    count = 5
    for k in range(count):
        name = "Cell%d" % k
        base = "Cells/" + name
        paths.append({"path": base})
        cells.append(ui(name, [rt((0, 0.5), size=(110, 70), pos=(75 + k * 130, 0)),
                               {"type": "UICellProgressBar", "fields": {
                                   "_imageCell": {"path": base + "/Cell"},
                                   "_imageArrow": {"path": base + "/Arrow"},
                                   "_imageBoss": {"path": base + "/Boss"},
                                   "_imageWeapon": {"path": base + "/Weapon"},
                                   "_imageMeleeCombat": {"path": base + "/Melee"}}}], [
            ui("Cell", [full(), image([0.35, 0.35, 0.4, 1])]),
            ui("Arrow", [rt((0.5, 0), size=(30, 20), pos=(0, -18)), image([1, 1, 1, 0.8])]),
            ui("Boss", [rt((0.5, 0.5), size=(44, 44)), image([0.8, 0.15, 0.1, 1])], [label("B", 34)], active=False),
            ui("Weapon", [rt((0.5, 0.5), size=(44, 44)), image([0.2, 0.5, 0.9, 1])], [label("W", 34)], active=False),
            ui("Melee", [rt((0.5, 0.5), size=(44, 44)), image([0.75, 0.75, 0.8, 1])], [label("M", 34)], active=False)]))
    # The end icons sit inside the strip's box, so a narrow screen does not cut them.
    return {"template": ui("LevelProgress", [
        rt((0.5, 0.71), size=(840, 110)),
        {"type": "UILevelProgress", "fields": {
            "_imageCurrentLevel": {"path": "Current"}, "_imageNextLevel": {"path": "Next"},
            "_uiCells": paths}}], [
        ui("Current", [rt((0, 0.5), size=(90, 90), pos=(45, 0)), image([0.4, 0.55, 0.3, 1])]),
        ui("Cells", [rt((0.5, 0.5), size=(660, 110))], cells),
        ui("Next", [rt((1, 0.5), size=(90, 90), pos=(-45, 0)), image([0.3, 0.35, 0.55, 1])]),
    ])}


# ---------------------------------------------------------------------------------------------
# Hit feedback: numbers rise from the hit limb; a critical hit pops its text and flies its
# picture to the coin counter.
REGIONS = {
    "default": ([1, 1, 1, 1], 60),
    "hips": ([1, 0.92, 0.75, 1], 60),
    "chest": ([1, 0.8, 0.35, 1], 64),
    "head": ([1, 0.3, 0.2, 1], 80),
    "arm": ([0.95, 0.95, 0.95, 1], 56),
    "leg": ([0.85, 0.9, 1, 1], 56),
}


def outlined_text(value, size, colour):
    return [ui("Shadow", [rt((0, 0), (1, 1), pos=(4, -4)), text(value, size, [0, 0, 0, 0.75])]),
            ui("Value", [full(), text(value, size, colour)])]


def damage_number(colour, size):
    return {"template": ui("DamageNumber", [
        rt((0, 0), size=(260, 110)), {"type": "FadeGroup", "fields": {"blocksRaycasts": False}},
        {"type": "FloatingNumber", "fields": {"numberText": {"path": "Value"}, "riseDistance": 140,
                                              "lifetime": 0.9, "fadeStart": 0.45}}],
        outlined_text("0", size, colour))}


def critical_text():
    return {"template": ui("CriticalHitText", [
        rt((0.5, 0.5), size=(800, 160), pos=(0, 380)),
        {"type": "FadeGroup", "fields": {"blocksRaycasts": False}},
        {"type": "FloatingNumber", "fields": {"leftText": {"path": "Text/Value"}, "riseDistance": 90,
                                              "lifetime": 1.2, "fadeStart": 0.6}}], [
        ui("Text", [full()], outlined_text("", 96, [1, 0.85, 0.2, 1]))])}


ACHIEVEMENTS = [
    ("head", "CriticalHitInHead", "critical_hit_in_head", [1, 0.3, 0.2, 1], "HEAD"),
    ("body", "CriticalHitInBody", "critical_hit_in_body", [0.75, 0.45, 1, 1], "BODY"),
    ("arm", "CriticalHitInRightArm", "critical_hit_in_arm", [0.3, 0.85, 0.5, 1], "ARM"),
    ("leg", "CriticalHitInRightLeg", "critical_hit_in_leg", [0.35, 0.75, 0.95, 1], "LEG"),
]


def achievement_image(colour, caption):
    return {"template": ui("AchievementImage", [
        rt((0.5, 0.5), size=(150, 150)),
        image(colour),
        {"type": "AchievementMover", "fields": {
            "lookAt": "None",
            "onPathCompleted": [{"target": "", "component": "UIAchievement", "operation": "Die"}]}},
        {"type": "UIAchievement", "fields": {"_rectTransform": {"path": ""}, "_image": {"path": ""},
                                             "_mover": {"path": ""}}}], [
        ui("Rim", [rt((0, 0), (1, 1), size=(-20, -20)), image([0, 0, 0, 0.35])]),
        label(caption, 40)])}


def write_hit_feedback():
    for region, (colour, size) in REGIONS.items():
        write(os.path.join(OUT, "damage_numbers", region + ".json"), damage_number(colour, size))
    write(os.path.join(OUT, "damage_numbers", "critical_text.json"), critical_text())
    for name, kind, message, colour, caption in ACHIEVEMENTS:
        path = "achievements/%s.json" % name
        write(os.path.join(OUT, path), achievement_image(colour, caption))
        write(os.path.join("assets/settings/achievements", name + ".json"),
              {"asset": "AchievementPreset", "fields": {
                  "type": kind, "id_message": message, "prefab": {"asset": "ui/" + path},
                  "sprite": ""}})


if __name__ == "__main__":
    write_cells()
    write(os.path.join(OUT, "win_screen.json"), win_screen())
    write(os.path.join(OUT, "weapon_receiving_screen.json"), weapon_receiving_screen())
    write(os.path.join(OUT, "tutorial_screen.json"), tutorial_screen())
    write(os.path.join(OUT, "hud.json"), hud())
    write(os.path.join(OUT, "level_strip.json"), level_strip())
    write_hit_feedback()
