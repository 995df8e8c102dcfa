#!/usr/bin/env python3
"""Writes the first-person hands: one model template per weapon (assets/weapons/models/), the
animator controllers of the hands, of each weapon and of the kicking leg
(assets/weapons/animators/), the leg, the weapon showcase the win and weapon-receiving
screens switch on, and the power-up pause panel (assets/ui/select_power_up.json). The weapons
reuse the garage bench's shapes (tools/garage_template.py), four variants of every upgradable
part. Run from the repository root:

    python3 tools/hands_template.py

Camera space: +Z forward, +Y up, +X right; the models hang under the player's camera.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import garage_template as garage  # noqa: E402

OUT = "assets/weapons"
SHOT_VOLUME = 0.7
PARAMS = ["IsWalk", "IsAiming", "IsDeath"]
TRIGGERS = ["Investigate", "Fire", "Reload", "LegKick"]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(data, indent=1, ensure_ascii=False) + "\n")


MATERIALS = {
    "hands_skin": [0.88, 0.68, 0.55, 1],
    "hands_sleeve": [0.24, 0.3, 0.2, 1],
    "hands_glove": [0.16, 0.14, 0.12, 1],
    "leg_trousers": [0.22, 0.24, 0.3, 1],
    "leg_boot": [0.12, 0.1, 0.08, 1],
}


def write_materials():
    for name, colour in MATERIALS.items():
        write(os.path.join(OUT, "materials", name + ".json"),
              {"asset": "Material", "fields": {"shader": "Diffuse", "colors": [
                  {"name": "_Color", "value": colour}]}})


def material(name):
    if name in MATERIALS:
        return {"asset": "weapons/materials/%s.json" % name}
    return {"asset": "game/materials/%s.json" % name}


def box(name, mat, pos, scale, rot=None, primitive="Box"):
    node = {"name": name, "position": pos, "scale": scale,
            "components": [{"type": "MeshRenderer",
                            "fields": {"primitive": primitive, "materials": [material(mat)]}}]}
    if rot: node["rotation"] = rot
    return node


def group(name, children, pos=None, rot=None, scale=None, components=None, active=None):
    node = {"name": name}
    if pos: node["position"] = pos
    if rot: node["rotation"] = rot
    if scale: node["scale"] = scale
    if active is not None: node["active"] = active
    node["components"] = components or []
    node["children"] = children
    return node


# ---------------------------------------------------------------------------------------------
# Clips and controllers.
def keys(pairs):
    return [{"time": t, "value": v} for t, v in pairs]


def curve(path, position=None, rotation=None):
    c = {"path": path}
    if position: c["position"] = keys(position)
    if rotation: c["rotation"] = keys(rotation)
    return c


def clip(name, length, curves, loop=False):
    return {"name": name, "length": length, "loop": loop, "curves": curves}


def parameters():
    return ([{"name": n, "type": "Bool"} for n in PARAMS] +
            [{"name": n, "type": "Trigger"} for n in TRIGGERS] +
            [{"name": "SpeedAnimReload", "type": "Float", "defaultFloat": 1}])


def back_to_base(state, offset_aim=0.99):
    """Where a one-shot state goes when it ends: walking, aiming (already raised) or idle."""
    return [
        {"from": state, "to": "Walk", "hasExitTime": True, "exitTime": 1, "duration": 0.15,
         "conditions": [{"parameter": "IsWalk", "mode": "True"}]},
        {"from": state, "to": "Aim", "hasExitTime": True, "exitTime": 1, "duration": 0.1,
         "offset": offset_aim, "conditions": [{"parameter": "IsAiming", "mode": "True"}]},
        {"from": state, "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.2},
    ]


def rig_pose(name, length, frames, loop=False, extra=None):
    """A clip of the Rig (both arms and the weapon) through (time, position, rotation) frames."""
    curves = [curve("Rig", position=[(t, p) for t, p, _ in frames],
                    rotation=[(t, r) for t, _, r in frames])]
    return clip(name, length, curves + (extra or []), loop)


def hands_controller(w):
    idle, aim = w["idle"], w["aim"]
    # Raised, the weapon sits low on the right and turns in a little towards the aim: the aim
    # circle and the band of the screen under it stay free, so the player sees what he shoots.
    aim_rot = AIM_TURN
    # At rest the weapon turns a little inwards, showing its side.
    r0 = [-2, -9, -3]
    rel = lambda d: [r0[i] + d[i] for i in range(3)]
    down = [idle[0] - 0.02, idle[1] - 0.09, idle[2] - 0.04]
    reload_len = w["reload"]
    left = w["left_hand"]
    left_down = [left[0] - 0.03, left[1] - 0.12, left[2] - 0.1]
    return {"asset": "AnimatorController", "fields": {
        "parameters": parameters(),
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": rig_pose("HandsIdle", 3.0, [
                (0, idle, r0), (1.5, [idle[0], idle[1] + 0.005, idle[2]], rel([-1.5, 0, 0.5])),
                (3.0, idle, r0)], loop=True)},
            {"name": "Investigate", "clip": rig_pose("HandsInvestigate", 2.0, [
                (0, idle, r0),
                (0.5, [idle[0] - 0.04, idle[1] + 0.03, idle[2] - 0.03], rel([-8, -25, 18])),
                (1.2, [idle[0] - 0.04, idle[1] + 0.03, idle[2] - 0.03], rel([-6, -30, 22])),
                (2.0, idle, r0)])},
            {"name": "Walk", "clip": rig_pose("HandsWalk", 0.8, [
                (0, idle, r0), (0.2, [idle[0] + 0.008, idle[1] - 0.012, idle[2]], rel([2, 2, -1])),
                (0.4, idle, r0), (0.6, [idle[0] - 0.008, idle[1] - 0.012, idle[2]], rel([2, -2, 1])),
                (0.8, idle, r0)], loop=True)},
            {"name": "Aim", "clip": rig_pose("HandsAim", 0.2, [
                (0, idle, r0), (0.2, aim, aim_rot)])},
            {"name": "Fire", "clip": rig_pose("HandsFire", w["fire"], [
                (0, aim, aim_rot),
                (w["fire"] * 0.25, [aim[0], aim[1] + 0.01, aim[2] - w["kick"]],
                 [aim_rot[0] - w["lift"], aim_rot[1], aim_rot[2]]),
                (w["fire"], aim, aim_rot)])},
            {"name": "Reload", "speedParameter": "SpeedAnimReload", "clip": rig_pose(
                "HandsReload", reload_len, [
                    (0, idle, r0), (reload_len * 0.2, down, rel([20, 0, -35])),
                    (reload_len * 0.8, down, rel([20, 0, -35])), (reload_len, idle, r0)],
                extra=[curve("Rig/ArmLeft", position=[
                    (0, left), (reload_len * 0.3, left_down), (reload_len * 0.55, left_down),
                    (reload_len * 0.75, left), (reload_len, left)])])},
            {"name": "Death", "clip": rig_pose("HandsDeath", 0.8, [
                (0, idle, r0), (0.8, [idle[0], idle[1] - 0.45, idle[2] - 0.1], rel([50, 0, -20]))])},
            {"name": "LegKick", "clip": rig_pose("HandsLegKick", 0.6, [
                (0, idle, r0), (0.2, [idle[0] + 0.03, idle[1] + 0.04, idle[2] - 0.03], rel([-10, 10, 5])),
                (0.6, idle, r0)])},
        ],
        "transitions": [
            {"fromAnyState": True, "to": "Death", "duration": 0.1,
             "conditions": [{"parameter": "IsDeath", "mode": "True"}]},
            {"from": "Death", "to": "Idle", "duration": 0.3,
             "conditions": [{"parameter": "IsDeath", "mode": "False"}]},
            {"fromAnyState": True, "to": "Reload", "duration": 0.05,
             "conditions": [{"parameter": "Reload", "mode": "Trigger"}]},
            {"fromAnyState": True, "to": "Fire", "canTransitionToSelf": True,
             "conditions": [{"parameter": "Fire", "mode": "Trigger"}]},
            {"fromAnyState": True, "to": "LegKick", "duration": 0.05,
             "conditions": [{"parameter": "LegKick", "mode": "Trigger"}]},
            {"from": "Idle", "to": "Investigate", "duration": 0.2,
             "conditions": [{"parameter": "Investigate", "mode": "Trigger"}]},
            {"from": "Idle", "to": "Walk", "duration": 0.2,
             "conditions": [{"parameter": "IsWalk", "mode": "True"}]},
            {"from": "Idle", "to": "Aim", "conditions": [{"parameter": "IsAiming", "mode": "True"}]},
            {"from": "Walk", "to": "Aim", "conditions": [{"parameter": "IsAiming", "mode": "True"}]},
            {"from": "Walk", "to": "Idle", "duration": 0.25,
             "conditions": [{"parameter": "IsWalk", "mode": "False"}]},
            {"from": "Aim", "to": "Walk", "duration": 0.2,
             "conditions": [{"parameter": "IsWalk", "mode": "True"}]},
            {"from": "Aim", "to": "Idle", "duration": 0.25,
             "conditions": [{"parameter": "IsAiming", "mode": "False"}]},
        ] + back_to_base("Investigate") + back_to_base("Fire") + back_to_base("Reload") +
            back_to_base("LegKick"),
    }}


def gun_controller(w):
    rest, fire_back, reload_back = w["action"]
    reload_len = w["reload"]
    return {"asset": "AnimatorController", "fields": {
        "parameters": parameters(),
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": clip("GunIdle", 1.0, [curve("Action", position=[(0, rest)])],
                                          loop=True)},
            {"name": "Fire", "clip": clip("GunFire", w["fire"], [curve("Action", position=[
                (0, rest), (w["fire"] * 0.3, fire_back), (w["fire"], rest)])])},
            {"name": "Reload", "speedParameter": "SpeedAnimReload", "clip": clip(
                "GunReload", reload_len, [curve("Action", position=[
                    (0, rest), (reload_len * 0.35, rest), (reload_len * 0.5, reload_back),
                    (reload_len * 0.65, rest), (reload_len, rest)])])},
        ],
        "transitions": [
            {"fromAnyState": True, "to": "Reload",
             "conditions": [{"parameter": "Reload", "mode": "Trigger"}]},
            {"fromAnyState": True, "to": "Fire", "canTransitionToSelf": True,
             "conditions": [{"parameter": "Fire", "mode": "Trigger"}]},
            {"from": "Fire", "to": "Idle", "hasExitTime": True, "exitTime": 1},
            {"from": "Reload", "to": "Idle", "hasExitTime": True, "exitTime": 1},
        ]}}


def leg_controller():
    rest = [-0.08, -1.1, 0.2]
    up = [-0.08, -0.3, 0.45]
    return {"asset": "AnimatorController", "fields": {
        "parameters": [{"name": "LegKick", "type": "Trigger"}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": clip("LegIdle", 1.0, [
                curve("", position=[(0, rest)], rotation=[(0, [0, 0, 0])])], loop=True)},
            {"name": "Kick", "clip": clip("LegKick", 0.7, [curve(
                "", position=[(0, rest), (0.2, up), (0.35, up), (0.7, rest)],
                rotation=[(0, [0, 0, 0]), (0.2, [-80, 0, 0]), (0.35, [-80, 0, 0]),
                          (0.7, [0, 0, 0])])])},
        ],
        "transitions": [
            {"fromAnyState": True, "to": "Kick",
             "conditions": [{"parameter": "LegKick", "mode": "Trigger"}]},
            {"from": "Kick", "to": "Idle", "hasExitTime": True, "exitTime": 1},
        ]}}


# ---------------------------------------------------------------------------------------------
# Models.
def garage_parts(build):
    """The garage's showcase weapon: its parts and its part arrays by field name."""
    showcase = build()
    parts = [c for c in showcase["children"] if c["name"] != "LevelUpSparks"]
    fields = showcase["components"][0]["fields"]
    rename = {"_rifleShutters": "_rifleShutter", "_rifleShops": "_rifleShop"}
    arrays = {}
    for key, refs in fields.items():
        if not isinstance(refs, list) or key == "_updateEffects":
            continue
        arrays[rename.get(key, key)] = [r["path"].split("/")[-1] for r in refs]
    return parts, arrays


def arm(name, pos, forearm_rot, glove):
    """A hand at `pos` (Rig space) with its forearm reaching back out of view."""
    return group(name, [
        box("Palm", glove, [0, 0, 0], [0.05, 0.07, 0.09]),
        box("Thumb", glove, [0.028, 0.02, 0.03], [0.02, 0.02, 0.05]),
        group("Forearm", [
            box("Sleeve", "hands_sleeve", [0, 0, -0.2], [0.06, 0.065, 0.36]),
            box("Wrist", "hands_skin", [0, 0, -0.035], [0.05, 0.055, 0.04]),
        ], rot=forearm_rot),
    ], pos=pos)


AIM_TURN = [-3, -4, 0]

WEAPONS = [
    {"name": "shotgun", "label": "Shotgun", "build": garage.shotgun, "scale": 0.2,
     "idle": [0.07, -0.15, 0.55], "aim": [0.085, -0.115, 0.46], "muzzle": [0, 0.02, 1.05],
     "right_hand": [0.0, -0.07, -0.06], "left_hand": [-0.01, -0.05, 0.17],
     "action_part": ("Pump", "weapon_wood", [0, -0.1, 0.45], [0.14, 0.08, 0.35]),
     "action": ([0, 0, 0], [0, 0, -0.05], [0, 0, -0.18]),
     "fire": 0.35, "kick": 0.06, "lift": 14, "clip": "shotgun_shot", "showcase_scale": 1.4},
    {"name": "pistol", "label": "Pistol", "build": garage.pistol, "scale": 0.3,
     "idle": [0.07, -0.13, 0.45], "aim": [0.08, -0.105, 0.4], "muzzle": [0, 0.05, 0.45],
     "right_hand": [0.0, -0.08, -0.03], "left_hand": [-0.035, -0.09, -0.01],
     "action_part": ("Hammer", "weapon_steel", [0, 0.12, -0.14], [0.03, 0.06, 0.04]),
     "action": ([0, 0, 0], [0, 0, -0.04], [0, 0, -0.06]),
     "fire": 0.2, "kick": 0.03, "lift": 10, "clip": "pistol_shot", "showcase_scale": 2.8},
    {"name": "assault_rifle", "label": "AssaultRifle", "build": garage.assault_rifle, "scale": 0.2,
     "idle": [0.07, -0.15, 0.55], "aim": [0.085, -0.115, 0.46], "muzzle": [0, 0.02, 1.05],
     "right_hand": [0.0, -0.07, -0.05], "left_hand": [-0.01, -0.07, 0.2],
     "action_part": ("Bolt", "weapon_steel", [-0.08, 0.05, 0.05], [0.03, 0.04, 0.06]),
     "action": ([0, 0, 0], [0, 0, -0.05], [0, 0, -0.12]),
     "fire": 0.12, "kick": 0.02, "lift": 4, "clip": "rifle_shot", "showcase_scale": 1.4},
]


def muzzle_point(w):
    return {"name": "Muzzle", "position": w["muzzle"], "components": [
        {"type": "ParticleSystem", "fields": {
            "duration": 0.05, "loop": False, "playOnAwake": False, "startLifetime": 0.07,
            "startSpeed": 2.5, "startSize": 0.12, "startColor": [1, 0.85, 0.35, 1],
            "colorOverLifetime": True, "endColor": [1, 0.35, 0.05, 0], "simulationSpace": "Local",
            "maxParticles": 40, "emissionRate": 0, "bursts": [{"time": 0, "count": 14}],
            "shape": "Cone", "shapeAngle": 18, "shapeRadius": 0.03}},
        # Shots are the loudest sound of the fight, with headroom left for what sounds with them.
        {"type": "AudioSource", "fields": {"clip": w["clip"], "volume": SHOT_VOLUME,
                                           "playOnAwake": False, "group": "Effects"}}]}


def model(w):
    parts, arrays = garage_parts(w["build"])
    action_name, action_mat, action_pos, action_scale = w["action_part"]
    action = group("Action", [box(action_name, action_mat, action_pos, action_scale)])
    gun = group("Gun", parts + [action, muzzle_point(w)], scale=[w["scale"]] * 3, components=[
        {"type": "Animator", "fields": {"controller": {
            "asset": "weapons/animators/%s_gun.json" % w["name"]}}}])
    rig = group("Rig", [
        gun,
        arm("ArmRight", w["right_hand"], [-40, -20, 0], "hands_glove"),
        arm("ArmLeft", w["left_hand"], [-55, -4, 0], "hands_glove"),
    ], pos=w["idle"])
    fields = {"AnimatorHands": {"path": ""}, "AnimatorGun": {"path": "Rig/Gun"},
              "ExplosionFireFX": {"path": "Rig/Gun/Muzzle"},
              "ExplosionFireAS": {"path": "Rig/Gun/Muzzle"}}
    for key, names in arrays.items():
        fields[key] = [{"path": "Rig/Gun/" + n} for n in names]
    return {"template": group(w["label"] + "Hands", [rig], components=[
        {"type": "Animator", "fields": {"controller": {
            "asset": "weapons/animators/%s_hands.json" % w["name"]}}},
        {"type": "ObjectWeapon", "fields": fields}])}


def leg():
    return {"template": group("Leg", [
        box("Thigh", "leg_trousers", [0, 0.35, 0], [0.16, 0.5, 0.16]),
        box("Shin", "leg_trousers", [0, -0.1, 0.0], [0.14, 0.45, 0.14]),
        box("Boot", "leg_boot", [0, -0.36, 0.08], [0.17, 0.12, 0.32]),
    ], pos=[-0.08, -1.1, 0.2], components=[
        {"type": "Animator", "fields": {"controller": {
            "asset": "weapons/animators/leg_kick.json"}}}])}


def showcase():
    """The weapon on offer turning on a stand in front of its own camera, far from the levels."""
    models = []
    for w in WEAPONS:
        parts, _ = garage_parts(w["build"])
        # Every part's first variant: the weapon as it comes.
        shown = [p for p in parts if not p["name"][-1:].isdigit() or p["name"].endswith("0")]
        models.append(group(w["label"], shown, scale=[w["showcase_scale"]] * 3, components=[
            {"type": "Animator", "fields": {"controller": {
                "asset": "weapons/animators/showcase_turn.json"}}}]))
    money = group("Money", [
        box("Bag", "weapon_gold", [0, -0.1, 0], [0.8, 0.8, 0.8], primitive="Sphere"),
        box("Neck", "weapon_wood", [0, 0.35, 0], [0.3, 0.2, 0.3], primitive="Cylinder"),
    ], components=[{"type": "Animator", "fields": {"controller": {
        "asset": "weapons/animators/showcase_turn.json"}}}])
    return {"template": group("WeaponShowcase", [
        # It draws into the window the screen keeps for it (the weapon receiver fits it there),
        # over a backdrop of its own.
        {"name": "ShowcaseCamera", "position": [0, 0.2, -2.6], "rotation": [3, 0, 0],
         "components": [{"type": "Camera", "fields": {
             "fieldOfView": 24, "clearFlags": "SolidColor", "backgroundColor": [0.17, 0.2, 0.27, 1],
             "depth": 3, "nearClipPlane": 0.1, "farClipPlane": 20}}]},
        {"name": "ShowcaseLight", "rotation": [30, -40, 0], "components": [{"type": "Light", "fields": {
            "type": "Directional", "color": [1, 0.95, 0.85, 1], "intensity": 0.6}}]},
        group("Models", models + [money], pos=[0, 0.15, 0], scale=[0.55, 0.55, 0.55]),
    ], pos=[0, 300, 0])}


def power_up_panel():
    """The pause panel offering power-ups: three choices and a way back to the game."""
    def button(name, label, colour, y, operation, arg=None):
        call = {"target": "Panel", "component": "SelectPowerUp", "operation": operation}
        if arg is not None: call["arg"] = arg
        return {"name": name, "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                                 "sizeDelta": [760, 150], "anchoredPosition": [0, y]}},
            {"type": "Image", "fields": {"color": colour, "raycastTarget": True}},
            {"type": "Button", "fields": {"onClick": [call]}}],
            "children": [{"name": "Label", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
                {"type": "Text", "fields": {"text": label, "fontSize": 56, "color": [1, 1, 1, 1],
                                            "raycastTarget": False}}]}]}
    choices = ["DAMAGE UP", "FAST RELOAD", "STEADY AIM"]
    buttons = [button("Button%d" % i, text, [0.2, 0.45, 0.8, 1], 260 - 200 * i, "ActivePowerUp", i)
               for i, text in enumerate(choices)]
    buttons.append(button("ButtonClose", "CONTINUE", [0.2, 0.7, 0.3, 1], -340, "HidePanel"))
    return {"template": {"name": "PowerUpCanvas", "components": [
        {"type": "Canvas", "fields": {"sortOrder": 8, "referenceResolution": [1080, 1920],
                                      "matchWidthOrHeight": 0.5}}],
        "children": [{"name": "Panel", "active": False, "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
            {"type": "Image", "fields": {"color": [0.03, 0.04, 0.08, 0.85], "raycastTarget": True}},
            {"type": "SelectPowerUp", "fields": {
                "_buttons": [{"path": "Panel/Button%d" % i} for i in range(len(choices))]}}],
            "children": buttons}]}}


def showcase_turn():
    return {"asset": "AnimatorController", "fields": {
        "states": [{"name": "Turn", "clip": clip("ShowcaseTurn", 6.0, [curve(
            "", rotation=[(0, [0, 0, 0]), (3, [0, 180, 0]), (6, [0, 360, 0])])], loop=True)}]}}


def reload_clip_length(w):
    """The reload clip lasts the weapon's durationAnimReload; its speed stretches it to the
    reload time."""
    with open(os.path.join(OUT, w["name"] + ".json"), encoding="utf-8") as f:
        return json.load(f)["fields"]["_settingsBase"]["durationAnimReload"]


if __name__ == "__main__":
    write_materials()
    for w in WEAPONS:
        w["reload"] = reload_clip_length(w)
    for w in WEAPONS:
        write(os.path.join(OUT, "animators", w["name"] + "_hands.json"), hands_controller(w))
        write(os.path.join(OUT, "animators", w["name"] + "_gun.json"), gun_controller(w))
        write(os.path.join(OUT, "models", w["name"] + ".json"), model(w))
    write(os.path.join(OUT, "animators", "leg_kick.json"), leg_controller())
    write(os.path.join(OUT, "animators", "showcase_turn.json"), showcase_turn())
    write(os.path.join(OUT, "models", "leg.json"), leg())
    write(os.path.join(OUT, "models", "showcase.json"), showcase())
    write("assets/ui/select_power_up.json", power_up_panel())
