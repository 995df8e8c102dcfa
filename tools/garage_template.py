#!/usr/bin/env python3
"""Writes the garage's authored data: assets/game/garage.json (the workshop, its character, the
bench with one showcase weapon per weapon type and the upgrade screen) and the animator
controllers under assets/game/animators/. Run from the repository root:

    python3 tools/garage_template.py
"""
import json
import os

OUT = "assets/game"


def write(path, data):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(data, indent=1, ensure_ascii=False) + "\n")


def mat(name):
    return {"asset": "game/materials/%s.json" % name}


def mesh(name, primitive, material, pos=None, scale=None, rot=None, active=None, extra=None):
    node = {"name": name}
    if pos: node["position"] = pos
    if rot: node["rotation"] = rot
    if scale: node["scale"] = scale
    if active is not None: node["active"] = active
    node["components"] = [{"type": "MeshRenderer",
                           "fields": {"primitive": primitive, "materials": [mat(material)]}}]
    if extra: node["components"] += extra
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


def ref(path):
    return {"path": path}


# ---------------------------------------------------------------------------------------------
# Materials the garage adds to those of the room.
MATERIALS = {
    "mechanic_skin": [0.86, 0.67, 0.52, 1],
    "mechanic_overalls": [0.18, 0.3, 0.55, 1],
    "mechanic_cap": [0.8, 0.2, 0.15, 1],
    "mechanic_boots": [0.15, 0.12, 0.1, 1],
    "weapon_gold": [0.95, 0.75, 0.25, 1],
    "weapon_red": [0.85, 0.15, 0.12, 1],
    "weapon_lens": [0.3, 0.75, 0.95, 1],
    "weapon_carbon": [0.12, 0.13, 0.15, 1],
}


def write_materials():
    for name, colour in MATERIALS.items():
        write(os.path.join(OUT, "materials", name + ".json"),
              {"asset": "Material", "fields": {"shader": "Diffuse", "colors": [
                  {"name": "_Color", "value": colour},
                  {"name": "_EmissionColor", "value": [0, 0, 0, 1]}]}})


# ---------------------------------------------------------------------------------------------
# Animators.
def clip(name, length, curves, loop=False):
    return {"name": name, "length": length, "loop": loop, "curves": curves}


def curve(path="", position=None, rotation=None, scale=None):
    c = {"path": path}
    if position: c["position"] = [{"time": t, "value": v} for t, v in position]
    if rotation: c["rotation"] = [{"time": t, "value": v} for t, v in rotation]
    if scale: c["scale"] = [{"time": t, "value": v} for t, v in scale]
    return c


def bool_switch(idle, work):
    """Two states switched by the bool IsWork."""
    return [
        {"from": idle, "to": work, "conditions": [{"parameter": "IsWork", "mode": "True"}],
         "duration": 0.25},
        {"from": work, "to": idle, "conditions": [{"parameter": "IsWork", "mode": "False"}],
         "duration": 0.3},
    ]


CAMERA_IDLE = ([0, 5.2, -6.6], [36, 0, 0])
CAMERA_WORK = ([0.9, 3.1, -2.5], [30, -4, 0])


def camera_controller():
    return {"asset": "AnimatorController", "fields": {
        "parameters": [{"name": "IsWork", "type": "Bool"}],
        "states": [
            {"name": "Idle", "clip": clip("GarageCameraIdle", 4.0, [curve(
                position=[(0, CAMERA_IDLE[0]), (2, [0.15, 5.25, -6.6]), (4, CAMERA_IDLE[0])],
                rotation=[(0, CAMERA_IDLE[1]), (4, CAMERA_IDLE[1])])], loop=True)},
            {"name": "Work", "clip": clip("GarageCameraWork", 0.8, [curve(
                position=[(0, CAMERA_IDLE[0]), (0.8, CAMERA_WORK[0])],
                rotation=[(0, CAMERA_IDLE[1]), (0.8, CAMERA_WORK[1])])])},
        ],
        "transitions": bool_switch("Idle", "Work"),
        "defaultState": "Idle"}}


MECHANIC_HOME = [2.3, 0, 2.4]
MECHANIC_BENCH = [1.5, 0, 0.9]


def mechanic_controller():
    arm_rest = [0, 0, 0]
    hammer = [(0.6, [-20, 0, 0]), (0.75, [-110, 0, 0]), (0.9, [-40, 0, 0]), (1.05, [-110, 0, 0]),
              (1.2, [-40, 0, 0]), (1.35, [-110, 0, 0]), (1.5, [-60, 0, 0])]
    return {"asset": "AnimatorController", "fields": {
        "parameters": [{"name": "IsWork", "type": "Bool"}],
        "states": [
            {"name": "Idle", "clip": clip("MechanicIdle", 2.0, [
                curve(position=[(0, MECHANIC_HOME), (2, MECHANIC_HOME)],
                      rotation=[(0, [0, -120, 0]), (2, [0, -120, 0])]),
                curve("Body", scale=[(0, [1, 1, 1]), (1, [1.03, 0.98, 1.03]), (2, [1, 1, 1])]),
                curve("ArmRight", rotation=[(0, arm_rest), (1, [-8, 0, 0]), (2, arm_rest)]),
                curve("ArmLeft", rotation=[(0, arm_rest), (1, [8, 0, 0]), (2, arm_rest)]),
            ], loop=True)},
            {"name": "Work", "clip": clip("MechanicWork", 1.5, [
                curve(position=[(0, MECHANIC_HOME), (0.55, MECHANIC_BENCH)],
                      rotation=[(0, [0, -120, 0]), (0.3, [0, -150, 0]), (0.6, [0, -125, 0])]),
                curve("LegLeft", rotation=[(0, [0, 0, 0]), (0.15, [30, 0, 0]), (0.3, [-30, 0, 0]),
                                           (0.45, [30, 0, 0]), (0.6, [0, 0, 0])]),
                curve("LegRight", rotation=[(0, [0, 0, 0]), (0.15, [-30, 0, 0]), (0.3, [30, 0, 0]),
                                            (0.45, [-30, 0, 0]), (0.6, [0, 0, 0])]),
                curve("ArmRight", rotation=[(0, arm_rest)] + hammer),
                curve("ArmLeft", rotation=[(0, arm_rest), (0.6, [-45, 0, 0]), (1.5, [-45, 0, 0])]),
            ])},
        ],
        "transitions": bool_switch("Idle", "Work"),
        "defaultState": "Idle"}}


def upgrade_screen_controller():
    return {"asset": "AnimatorController", "fields": {
        "parameters": [{"name": "Show", "type": "Trigger"}, {"name": "Hide", "type": "Trigger"}],
        "states": [
            {"name": "Hidden", "clip": clip("UpgradeScreenHidden", 0.1, [
                curve(scale=[(0, [0, 0, 1]), (0.1, [0, 0, 1])])])},
            {"name": "Show", "clip": clip("UpgradeScreenShow", 0.35, [
                curve(scale=[(0, [0.6, 0.6, 1]), (0.22, [1.04, 1.04, 1]), (0.35, [1, 1, 1])])])},
            {"name": "Hide", "clip": clip("UpgradeScreenHide", 0.2, [
                curve(scale=[(0, [1, 1, 1]), (0.2, [0, 0, 1])])])},
        ],
        "transitions": [
            {"fromAnyState": True, "to": "Show", "conditions": [{"parameter": "Show", "mode": "Trigger"}]},
            {"fromAnyState": True, "to": "Hide", "conditions": [{"parameter": "Hide", "mode": "Trigger"}]},
        ],
        "defaultState": "Hidden"}}


def write_animators():
    folder = os.path.join(OUT, "animators")
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "garage_camera.json"), camera_controller())
    write(os.path.join(folder, "garage_mechanic.json"), mechanic_controller())
    write(os.path.join(folder, "upgrade_screen.json"), upgrade_screen_controller())


def animator(name):
    return {"type": "Animator", "fields": {"controller": {"asset": "game/animators/%s.json" % name}}}


# ---------------------------------------------------------------------------------------------
# The workshop character: a simple jointed figure.
def mechanic():
    def limb(name, pos, length, material, width=0.16):
        return group(name, [mesh("Mesh", "Box", material, pos=[0, -length / 2, 0],
                                 scale=[width, length, width])], pos=pos)
    return group("Mechanic", [
        group("Body", [
            mesh("Torso", "Box", "mechanic_overalls", pos=[0, 1.25, 0], scale=[0.55, 0.7, 0.32]),
            mesh("Head", "Sphere", "mechanic_skin", pos=[0, 1.82, 0], scale=[0.36, 0.4, 0.36]),
            mesh("Cap", "Cylinder", "mechanic_cap", pos=[0, 2.0, 0.04], scale=[0.38, 0.06, 0.4]),
            mesh("Visor", "Box", "mechanic_cap", pos=[0, 1.97, 0.22], scale=[0.3, 0.03, 0.16]),
        ]),
        limb("ArmLeft", [-0.36, 1.55, 0], 0.62, "mechanic_skin", 0.13),
        group("ArmRight", [
            mesh("Mesh", "Box", "mechanic_skin", pos=[0, -0.31, 0], scale=[0.13, 0.62, 0.13]),
            mesh("Wrench", "Box", "weapon_steel", pos=[0, -0.66, 0.12], scale=[0.06, 0.06, 0.34]),
        ], pos=[0.36, 1.55, 0]),
        limb("LegLeft", [-0.14, 0.9, 0], 0.9, "mechanic_overalls", 0.2),
        limb("LegRight", [0.14, 0.9, 0], 0.9, "mechanic_overalls", 0.2),
        mesh("BootLeft", "Box", "mechanic_boots", pos=[-0.14, 0.05, 0.05], scale=[0.22, 0.1, 0.32]),
        mesh("BootRight", "Box", "mechanic_boots", pos=[0.14, 0.05, 0.05], scale=[0.22, 0.1, 0.32]),
    ], pos=MECHANIC_HOME, rot=[0, -120, 0], components=[animator("garage_mechanic")])


# ---------------------------------------------------------------------------------------------
# Showcase weapons: for every upgradable part four variants, one per completed level (0 .. 3).
def variants(prefix, make):
    return [make(prefix + str(level), level) for level in range(4)]


def level_material(level, base):
    return [base, "weapon_steel", "weapon_carbon", "weapon_gold"][level]


def sights(prefix, z):
    def make(name, level):
        if level == 0:
            return part(name, [
                mesh("Rear", "Box", "weapon_dark", pos=[0, 0, -0.03], scale=[0.05, 0.035, 0.02]),
                mesh("Notch", "Box", "weapon_carbon", pos=[0, 0.01, -0.03], scale=[0.015, 0.02, 0.025]),
                mesh("Post", "Box", "weapon_dark", pos=[0, 0, 0.03], scale=[0.015, 0.04, 0.015])],
                [0, 0.1, z])
        if level == 1:
            return part(name, [
                mesh("Base", "Box", "weapon_dark", pos=[0, -0.02, 0], scale=[0.05, 0.02, 0.1]),
                mesh("Frame", "Box", "weapon_red", pos=[0, 0.015, 0], scale=[0.05, 0.05, 0.03]),
                mesh("Glass", "Box", "weapon_lens", pos=[0, 0.02, 0.005], scale=[0.035, 0.03, 0.01])],
                [0, 0.12, z])
        if level == 2:
            return part(name, [
                mesh("Housing", "Box", "weapon_carbon", pos=[0, 0, 0], scale=[0.1, 0.1, 0.16]),
                mesh("Mount", "Box", "weapon_dark", pos=[0, -0.06, 0], scale=[0.06, 0.03, 0.1]),
                mesh("Dot", "Sphere", "weapon_red", pos=[0, 0, 0.06], scale=[0.04, 0.04, 0.04])],
                [0, 0.14, z])
        return part(name, [
            mesh("Tube", "Cylinder", "weapon_gold", rot=[90, 0, 0], scale=[0.09, 0.22, 0.09]),
            mesh("Bell", "Cylinder", "weapon_gold", pos=[0, 0, 0.2], rot=[90, 0, 0],
                 scale=[0.12, 0.04, 0.12]),
            mesh("Mount", "Box", "weapon_dark", pos=[0, -0.07, 0], scale=[0.05, 0.05, 0.12]),
            mesh("Lens", "Sphere", "weapon_lens", pos=[0, 0, 0.24], scale=[0.08, 0.08, 0.03])],
            [0, 0.17, z])
    return variants(prefix, make)


def tube(name, material, pos, radius, length):
    """A cylinder lying along the weapon (+Z)."""
    return mesh(name, "Cylinder", material, pos=pos, rot=[90, 0, 0],
                scale=[radius * 2, length / 2, radius * 2])


def part(name, children, pos):
    """One variant of an upgradable part: its meshes under a node of its own unit scale, which
    the bench's punch swells and brings back."""
    return group(name, children, pos=pos)


def tip(z):
    """Where the shot leaves a barrel variant: the hands' muzzle flash moves there."""
    return {"name": "Tip", "position": [0, 0, round(z, 4)]}


def shotgun_barrel(name, level):
    steel = level_material(level, "weapon_dark")
    length = 1.2 + 0.12 * level
    radius = 0.055 + 0.006 * level
    meshes = [tube("Tube", steel, [0, 0, 0], radius, length),
              tube("Magazine", "weapon_dark", [0, -0.1, -0.1], radius * 0.8, length * 0.7),
              mesh("Bead", "Sphere", "weapon_gold", pos=[0, radius + 0.01, length / 2 - 0.04],
                   scale=[0.03, 0.03, 0.03])]
    if level >= 1:
        meshes.append(mesh("Rib", "Box", "weapon_steel", pos=[0, radius + 0.005, 0],
                           scale=[0.04, 0.02, length * 0.9]))
    if level >= 2:
        meshes += [tube("Shield", "weapon_carbon", [0, 0.01, -0.05], radius + 0.015, length * 0.45),
                   tube("Brake", "weapon_dark", [0, 0, length / 2 + 0.05], radius + 0.02, 0.12)]
    if level == 3:
        meshes.append(tube("Ring", "weapon_red", [0, 0, length / 2 - 0.1], radius + 0.012, 0.04))
    meshes.append(tip(length / 2 + (0.11 if level >= 2 else 0.0)))
    return part(name, meshes, [0, 0, 0.35 + 0.06 * level])


def stock(name, level, colour, pos, size):
    w, h, l = size
    meshes = [mesh("Butt", "Box", colour, pos=[0, -0.02, -0.05], rot=[8, 0, 0], scale=[w, h, l]),
              mesh("Pad", "Box", "weapon_dark", pos=[0, -0.04, -l / 2 - 0.06], rot=[8, 0, 0],
                   scale=[w * 1.05, h * 1.1, 0.05])]
    if level >= 2:
        meshes.append(mesh("Cheek", "Box", "weapon_carbon", pos=[0, h / 2, -0.05],
                           scale=[w * 0.8, 0.05, l * 0.6]))
    if level == 3:
        meshes.append(mesh("Inlay", "Box", "weapon_red", pos=[w / 2 + 0.002, 0, -0.05],
                           scale=[0.01, h * 0.4, l * 0.5]))
    return part(name, meshes, pos)


def shotgun():
    barrels = variants("Barrel", shotgun_barrel)
    stocks = variants("Stock", lambda n, l: stock(
        n, l, ["weapon_wood", "weapon_wood", "weapon_carbon", "weapon_gold"][l], [0, -0.05, -0.55],
        (0.14, 0.22 + 0.02 * l, 0.6 + 0.05 * l)))
    scopes = sights("Scope", 0.25)
    receiver = mesh("Receiver", "Box", "weapon_dark", pos=[0, 0, -0.15], scale=[0.15, 0.2, 0.4])
    return weapon("Shotgun", [receiver] + barrels + stocks + scopes,
                  {"_muzzle": barrels, "_butts": stocks, "_scope": scopes})


def pistol_slide(name, level):
    metal = level_material(level, "weapon_steel")
    length = 0.45 + 0.08 * level
    meshes = [mesh("Slide", "Box", metal, scale=[0.1, 0.12, length]),
              tube("Barrel", "weapon_dark", [0, -0.01, length / 2 + 0.01], 0.025, 0.05),
              mesh("Front", "Box", "weapon_dark", pos=[0, 0.07, length / 2 - 0.03],
                   scale=[0.02, 0.025, 0.02])]
    meshes += [mesh("Serration%d" % i, "Box", "weapon_dark",
                    pos=[0, 0.01, -length / 2 + 0.04 + 0.03 * i], scale=[0.105, 0.08, 0.012])
               for i in range(3)]
    if level >= 2:
        meshes.append(tube("Compensator", "weapon_carbon", [0, 0, length / 2 + 0.06], 0.045, 0.1))
    if level == 3:
        meshes.append(mesh("Stripe", "Box", "weapon_red", pos=[0, 0.061, 0],
                           scale=[0.03, 0.005, length * 0.7]))
    meshes.append(tip(length / 2 + (0.11 if level >= 2 else 0.035)))
    return part(name, meshes, [0, 0.05, 0.1 + 0.03 * level])


def pistol_grip(name, level):
    colour = ["weapon_dark", "weapon_wood", "weapon_carbon", "weapon_gold"][level]
    width = 0.09 + 0.01 * level
    meshes = [mesh("Handle", "Box", colour, scale=[width, 0.28, 0.12]),
              mesh("Base", "Box", "weapon_dark", pos=[0, -0.15, 0], scale=[width + 0.01, 0.03, 0.13]),
              mesh("Guard", "Box", "weapon_dark", pos=[0, 0.1, 0.1], rot=[-15, 0, 0],
                   scale=[0.03, 0.02, 0.12])]
    if level >= 1:
        meshes += [mesh("Panel%s" % side, "Box", "weapon_wood" if level == 1 else colour,
                        pos=[sign * (width / 2 + 0.004), -0.01, 0], scale=[0.008, 0.2, 0.09])
                   for side, sign in (("Left", -1), ("Right", 1))]
    return part(name, meshes, [0, -0.12, -0.05])


def pistol_drum(name, level):
    metal = level_material(level, "weapon_dark")
    radius = 0.065 + 0.0075 * level
    meshes = [tube("Cylinder", metal, [0, 0, 0], radius, 0.13)]
    meshes += [tube("Chamber%d" % i, "weapon_carbon",
                    [radius * 0.55 * x, radius * 0.55 * y, 0.066], radius * 0.2, 0.005)
               for i, (x, y) in enumerate([(1, 0), (-1, 0), (0.5, 0.87), (-0.5, 0.87),
                                           (0.5, -0.87), (-0.5, -0.87)])]
    return part(name, meshes, [0, 0.02, -0.02])


def pistol():
    slides = variants("Slide", pistol_slide)
    grips = variants("Grip", lambda n, l: dict(pistol_grip(n, l), rotation=[15, 0, 0]))
    drums = variants("Drum", pistol_drum)
    scopes = sights("Scope", 0.1)
    return weapon("Pistol", slides + grips + drums + scopes,
                  {"_muzzle": slides, "_butts": grips, "_revolverDrums": drums, "_scope": scopes})


def rifle_barrel(name, level):
    metal = level_material(level, "weapon_dark")
    length = 0.45 + 0.1 * level
    meshes = [tube("Tube", metal, [0, 0, 0], 0.03, length),
              mesh("Sight", "Box", "weapon_dark", pos=[0, 0.07, length / 2 - 0.06],
                   scale=[0.02, 0.08, 0.02]),
              tube("Flash", "weapon_dark", [0, 0, length / 2 + 0.04], 0.04, 0.08)]
    if level >= 1:
        meshes.append(mesh("Guard", "Box", "weapon_carbon" if level >= 2 else "weapon_wood",
                           pos=[0, 0, -length / 2 + 0.12], scale=[0.11, 0.11, 0.24]))
    if level == 3:
        meshes.append(tube("Suppressor", "weapon_gold", [0, 0, length / 2 + 0.14], 0.05, 0.22))
    meshes.append(tip(length / 2 + (0.25 if level == 3 else 0.08)))
    return part(name, meshes, [0, 0.02, 0.75 + 0.05 * level])


def rifle_shutter(name, level):
    metal = level_material(level, "weapon_steel")
    return part(name, [mesh("Bolt", "Box", metal, scale=[0.03, 0.05, 0.12 + 0.03 * level]),
                       mesh("Handle", "Sphere", "weapon_dark", pos=[0.025, 0, -0.04],
                            scale=[0.035, 0.035, 0.035])], [0.08, 0.05, 0.1])


def rifle_magazine(name, level):
    metal = level_material(level, "weapon_steel")
    height = 0.3 + 0.05 * level
    meshes = [mesh("Box", "Box", metal, scale=[0.08, height, 0.14]),
              mesh("Floor", "Box", "weapon_dark", pos=[0, -height / 2 - 0.01, 0],
                   scale=[0.09, 0.025, 0.15]),
              mesh("Rib", "Box", "weapon_dark", pos=[0, 0, 0.072], scale=[0.06, height * 0.8, 0.01])]
    return part(name, meshes, [0, -0.2 - 0.02 * level, 0.2])


def assault_rifle():
    bodies = variants("Barrel", rifle_barrel)
    stocks = variants("Stock", lambda n, l: stock(
        n, l, ["weapon_dark", "weapon_wood", "weapon_carbon", "weapon_gold"][l], [0, -0.03, -0.62],
        (0.12, 0.2, 0.4 + 0.05 * l)))
    shutters = variants("Shutter", rifle_shutter)
    magazines = variants("Magazine", lambda n, l: dict(rifle_magazine(n, l), rotation=[12, 0, 0]))
    scopes = sights("Scope", 0.1)
    body = mesh("Body", "Box", "weapon_dark", pos=[0, 0, 0.1], scale=[0.14, 0.18, 1.1])
    carry = mesh("Rail", "Box", "weapon_carbon", pos=[0, 0.1, 0.05], scale=[0.06, 0.02, 0.5])
    return weapon("AssaultRifle", [body, carry] + bodies + stocks + shutters + magazines + scopes,
                  {"_muzzle": bodies, "_butts": stocks, "_rifleShutters": shutters,
                   "_rifleShops": magazines, "_scope": scopes})


def weapon(name, parts, arrays):
    path = "Bench/" + name + "/"
    fields = {key: [ref(path + part["name"]) for part in value] for key, value in arrays.items()}
    fields.update({"_updateEffects": [ref(path + "LevelUpSparks")], "_isPunchEffect": True,
                   "_isLighteningEffect": True})
    sparks = {"name": "LevelUpSparks", "position": [0, 0.1, 0], "components": [{
        "type": "ParticleSystem", "fields": {
            "duration": 0.6, "loop": False, "playOnAwake": False, "startLifetime": 0.9,
            "startSpeed": 2.4, "startSize": 0.07, "startColor": [1, 0.85, 0.3, 1],
            "colorOverLifetime": True, "endColor": [1, 0.4, 0.1, 0], "gravityModifier": 0.6,
            "simulationSpace": "World", "maxParticles": 120, "emissionRate": 0,
            "bursts": [{"time": 0, "count": 60}], "shape": "Sphere", "shapeRadius": 0.3}}]}
    return group(name, parts + [sparks], pos=[0, 1.15, 0], rot=[0, 60, 0], scale=[1.2, 1.2, 1.2],
                 components=[{"type": "WeaponGarage", "fields": fields}], active=False)


def room():
    return group("Room", [
        mesh("Floor", "Box", "garage_floor", pos=[0, -0.5, 2], scale=[12, 1, 12]),
        mesh("BackWall", "Box", "garage_wall", pos=[0, 3, 7], scale=[12, 7, 0.5]),
        mesh("LeftWall", "Box", "garage_wall", pos=[-6, 3, 2], scale=[0.5, 7, 12]),
        mesh("RightWall", "Box", "garage_wall", pos=[6, 3, 2], scale=[0.5, 7, 12]),
        mesh("Shelf", "Box", "garage_bench", pos=[-3.5, 1.5, 6], scale=[3, 0.2, 1]),
        mesh("ShelfLow", "Box", "garage_bench", pos=[-3.5, 0.6, 6], scale=[3, 0.2, 1]),
        mesh("Toolbox", "Box", "weapon_red", pos=[-4.2, 1.8, 6], scale=[0.8, 0.4, 0.5]),
        mesh("Can", "Cylinder", "weapon_steel", pos=[-2.9, 1.85, 6], scale=[0.3, 0.5, 0.3]),
        mesh("Barrel", "Cylinder", "weapon_steel", pos=[4, 0.6, 5], scale=[1, 1.2, 1]),
        mesh("Tyre", "Cylinder", "weapon_carbon", pos=[4.3, 0.15, 3.2], scale=[1.2, 0.3, 1.2]),
        mesh("Lamp", "Box", "weapon_gold", pos=[0, 4.2, 1], scale=[1.6, 0.08, 0.3]),
    ])


def bench():
    return group("Bench", [
        mesh("Table", "Box", "garage_bench", pos=[0, 0.45, 0], scale=[3, 0.9, 1.4]),
        mesh("Vice", "Box", "weapon_steel", pos=[1.2, 0.98, -0.4], scale=[0.3, 0.16, 0.3]),
        shotgun(), pistol(), assault_rifle(),
    ], pos=[0, 0, 1])


# ---------------------------------------------------------------------------------------------
# The upgrade screen.
WHITE = [1, 1, 1, 1]
PANEL = "UpgradeCanvas/Panel/"


def rt(amin, amax=None, size=(0, 0), pos=None, pivot=None):
    f = {"anchorMin": list(amin), "anchorMax": list(amax or amin), "sizeDelta": list(size)}
    if pos: f["anchoredPosition"] = list(pos)
    if pivot: f["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": f}


def ui(name, comps, children=None, active=None):
    node = {"name": name, "components": comps}
    if active is not None: node["active"] = active
    if children: node["children"] = children
    return node


def image(colour, raycast=False, **fields):
    f = {"color": colour, "raycastTarget": raycast}
    f.update(fields)
    return {"type": "Image", "fields": f}


def text(value, size, colour=WHITE, **fields):
    f = {"text": value, "fontSize": size, "color": colour, "raycastTarget": False}
    f.update(fields)
    return {"type": "Text", "fields": f}


def label(value, size, colour=WHITE, name="Label"):
    return ui(name, [rt((0, 0), (1, 1)), text(value, size, colour)])


def button(name, path, transform, colour, calls, children, active=None):
    on = [{"target": path, "component": "ButtonClickHandler", "operation": "Click"}] + calls
    return ui(name, [transform, image(colour, True), {"type": "ButtonClickHandler"},
                     {"type": "Button", "fields": {"onClick": on}}], children, active)


def call(target, component, operation):
    return {"target": target, "component": component, "operation": operation}


PARAMS = [("DAMAGE", "DAMAGE"), ("RELOAD", "RELOAD"), ("ACCURACY", "ACCURACY")]
CELL_OFF = [0.25, 0.25, 0.3, 1]
CELL_ON = [1, 0.78, 0.2, 1]


def spread_cells(prefix, count, width, gap, height, span):
    """Cells as fractions of a row `span` wide, so that they keep their places at that width and
    narrow with the row on a narrower screen."""
    left = (span - (count * width + (count - 1) * gap)) / 2
    found = []
    for i in range(count):
        low = (left + i * (width + gap)) / span
        high = (left + i * (width + gap) + width) / span
        found.append(ui("Cell%d" % i, [rt((low, 0.5), (high, 0.5), size=(0, height)),
                                       image(CELL_OFF),
                                       {"type": "UISlot", "fields": {
                                           "_image": {"path": prefix + "Cell%d" % i},
                                           "_colorInactive": CELL_OFF, "_colorActive": CELL_ON}}]))
    return found


def across(y, height, margin, y_anchor=0.5):
    """A row across its parent less `margin` on each side, at `y` from the `y_anchor` line: at
    the 1080-wide 9:16 screen the panels are 1000 wide, on a taller phone they narrow with it
    instead of running off its sides."""
    return rt((0, y_anchor), (1, y_anchor), size=(-2 * margin, height), pos=(0, y))


# The weapon's panels stand on the continue button: anchored low, they keep their places on a
# 9:16 screen and stay clear of the button when a notch and a home bar shorten the screen.
PANELS_ANCHOR = 0.15
# The middle of a 9:16 screen, measured from that anchor.
ABOVE_PANELS = (0.5 - PANELS_ANCHOR) * 1920


def panel_row(y_from_middle, height, margin):
    """A row of the weapon's panels, placed as `y_from_middle` of the 1920-high 9:16 screen."""
    return across(y_from_middle + (0.5 - PANELS_ANCHOR) * 1920, height, margin, PANELS_ANCHOR)


def between(left, right, height, y_anchor=0.5, y=0):
    """Stretched from `left` units past the parent's left edge to `right` units short of its
    right edge."""
    return rt((0, y_anchor), (1, y_anchor), size=(-(left + right), height),
              pos=((left - right) / 2, y))


def info_line(index, param):
    path = PANEL + "InfoPanel/Line%d/" % index
    y = 25 - index * 82
    return ui("Line%d" % index, [
        across(y, 70, 20),
        {"type": "InformationLine", "fields": {
            "_plusValue": {"path": path + "Plus"}, "_progressValue": {"path": path + "Value"},
            "_oneStepProgress": {"path": path + "Plus/Step"},
            "_imageCurrent": {"path": path + "Bar/Current"}, "_imageNext": {"path": path + "Bar/Next"},
            "_paramType": param}}], [
        ui("Name", [rt((0, 0.5), size=(260, 70), pos=(130, 0)), text(param, 38, [0.85, 0.85, 0.9, 1])]),
        ui("Bar", [between(300, 240, 30), image([0.15, 0.15, 0.18, 1])], [
            ui("Next", [rt((0, 0), (1, 1)), image([0.4, 0.85, 0.4, 1], imageType="Filled",
                                                   fillMethod="Horizontal", fillAmount=0)]),
            ui("Current", [rt((0, 0), (1, 1)), image([1, 0.78, 0.2, 1], imageType="Filled",
                                                      fillMethod="Horizontal", fillAmount=0)]),
        ]),
        ui("Value", [rt((1, 0.5), size=(120, 70), pos=(-170, 0)), text("0", 44)]),
        ui("Plus", [rt((1, 0.5), size=(110, 70), pos=(-55, 0))], [
            ui("Step", [rt((0, 0), (1, 1)), text("+0", 40, [0.45, 0.95, 0.45, 1])])]),
    ])


def info_panel():
    path = PANEL + "InfoPanel/"
    return ui("InfoPanel", [
        panel_row(-80, 360, 40), image([0.08, 0.08, 0.1, 0.85]),
        {"type": "UIInfoPanel", "fields": {
            "_nameWeapon": {"path": path + "Name"}, "_levelWeapon": {"path": path + "Level/Value"},
            "_informationLines": [{"path": path + "Line%d" % i} for i in range(3)]}}], [
        ui("Name", [between(20, 290, 90, y_anchor=1, y=-55), text("", 60, [1, 0.92, 0.6, 1])]),
        ui("Level", [rt((1, 1), size=(260, 90), pos=(-150, -55))], [
            ui("Caption", [rt((0, 0), (0.5, 1)), text("LV", 44, [0.85, 0.85, 0.9, 1])]),
            ui("Value", [rt((0.5, 0), (1, 1)), text("1", 56)]),
        ]),
    ] + [info_line(i, p) for i, (p, _) in enumerate(PARAMS)])


def full_progress():
    path = PANEL + "FullProgress/"
    return ui("FullProgress", [
        panel_row(-330, 120, 40),
        {"type": "UIFullProgressPanel", "fields": {
            "_textCurrentLevel": {"path": path + "CurrentLevel/Value"},
            "_textNextLevel": {"path": path + "NextLevel/Value"},
            "_progressBar": [{"path": path + "Bar/Cell%d" % i} for i in range(15)],
            "_rootProgressBar": {"path": path + "Bar"},
            "_rootCurrentLevel": {"path": path + "CurrentLevel"}}}], [
        ui("CurrentLevel", [rt((0, 0.5), size=(140, 110), pos=(70, 0)), image([0.2, 0.45, 0.85, 1])], [
            ui("Value", [rt((0, 0), (1, 1)), text("1", 60)])]),
        ui("Bar", [between(150, 150, 50)], spread_cells(path + "Bar/", 15, 40, 6, 40, 700)),
        ui("NextLevel", [rt((1, 0.5), size=(140, 110), pos=(-70, 0)), image([0.55, 0.3, 0.8, 1])], [
            ui("Value", [rt((0, 0), (1, 1)), text("2", 60)])]),
    ])


def parameter_slot(index, param):
    path = PANEL + "Slots/Slot%d/" % index
    y = 120 - index * 125
    return ui("Slot%d" % index, [
        across(y, 115, 0), image([0.1, 0.1, 0.13, 0.9]),
        {"type": "ParameterSlot", "fields": {
            "_upgradeScreen": {"path": "UpgradeCanvas"},
            "_progressBar": [{"path": path + "Steps/Cell%d" % i} for i in range(5)],
            "_textButton": {"path": path + "ButtonBuy/Price"},
            "_buttonAd": {"path": path + "ButtonAd"}, "_patch": {"path": path + "Patch"},
            "_paramType": param, "_button": {"path": path + "ButtonBuy"},
            "_imageButton": {"path": path + "ButtonBuy"},
            "_colorInactiveButton": [0.45, 0.45, 0.45, 1], "_colorActiveButton": [0.2, 0.72, 0.3, 1]}}], [
        ui("Name", [rt((0, 0.5), size=(280, 100), pos=(150, 0)), text(param, 40)]),
        ui("Steps", [between(315, 355, 60)], spread_cells(path + "Steps/", 5, 56, 8, 44, 330)),
        button("ButtonBuy", path + "ButtonBuy", rt((1, 0.5), size=(250, 95), pos=(-135, 0)),
               [0.2, 0.72, 0.3, 1], [call(path[:-1], "ParameterSlot", "ButtonClick")], [
                   ui("Coin", [rt((0, 0.5), size=(44, 44), pos=(36, 0)), image([1, 0.8, 0.2, 1])]),
                   ui("Price", [rt((0, 0), (1, 1), pos=(22, 0)), text("0", 46)])]),
        button("ButtonAd", path + "ButtonAd", rt((1, 0.5), size=(250, 95), pos=(-135, 0)),
               [0.85, 0.45, 0.1, 1], [call(path[:-1], "ParameterSlot", "ButtonClickAd")], [
                   label("AD  +1", 44)], active=False),
        ui("Patch", [rt((1, 1), size=(110, 46), pos=(-70, -8)), image([0.85, 0.15, 0.12, 1])], [
            label("MAX", 30)], active=False),
    ])


def upgrade_screen():
    garage = call("", "Garage", "")
    left = dict(garage, operation="ButtonWeaponChangeLeft")
    right = dict(garage, operation="ButtonWeaponChangeRight")
    receive = dict(garage, operation="TouchReceiveButton")
    # A swipe over the weapon on the bench turns to the next weapon, like the arrows.
    swipe = ui("SwipeArea", [rt((0, 0.62), (1, 0.9)), image([0, 0, 0, 0], True),
                             {"type": "SwipePanel", "fields": {
                                 "OnSwipeLeft": [right], "OnSwipeRight": [left]}}])
    # The panel keeps to the safe area; the animator only scales it.
    panel = ui("Panel", [rt((0, 0), (1, 1)), {"type": "SafeArea"}, animator("upgrade_screen")], [
        swipe,
        ui("Title", [rt((0.5, 1), size=(800, 120), pos=(0, -215)), text("GARAGE", 96, [1, 0.9, 0.6, 1])]),
        ui("Coins", [rt((1, 1), size=(300, 100), pos=(-175, -100)), image([0.1, 0.1, 0.12, 0.8]),
                     {"type": "UIStatsCoins", "fields": {"_textMoney": {"path": PANEL + "Coins/Value"}}}], [
            ui("Coin", [rt((0, 0.5), size=(60, 60), pos=(50, 0)), image([1, 0.8, 0.2, 1])]),
            ui("Value", [rt((0, 0), (1, 1), size=(-60, 0), pos=(30, 0)), text("0", 56)])]),
        button("ButtonGetMoney", PANEL + "ButtonGetMoney", rt((0, 1), size=(300, 100), pos=(175, -100)),
               [0.85, 0.45, 0.1, 1], [call(PANEL + "ButtonGetMoney", "ButtonGetMoney", "ClickButton")], [
                   ui("Caption", [rt((0, 0), (0.4, 1)), text("AD", 40)]),
                   ui("Amount", [rt((0.4, 0), (1, 1)), text("+300", 48, [1, 0.9, 0.4, 1])])]),
        # The offer of a weapon not yet received sits just above the information panel and the
        # arrows above the offer, all standing on the continue button as the panels do.
        button("ButtonLeft", PANEL + "ButtonLeft", rt((0, PANELS_ANCHOR), size=(150, 150), pos=(100, ABOVE_PANELS + 340)),
               [0.15, 0.15, 0.2, 0.85], [left], [label("<", 100)]),
        button("ButtonRight", PANEL + "ButtonRight", rt((1, PANELS_ANCHOR), size=(150, 150), pos=(-100, ABOVE_PANELS + 340)),
               [0.15, 0.15, 0.2, 0.85], [right], [label(">", 100)]),
        ui("ReceivePanel", [rt((0.5, PANELS_ANCHOR), size=(900, 150), pos=(0, ABOVE_PANELS + 180))], [
            ui("Caption", [rt((0, 0.5), size=(420, 150), pos=(210, 0)), text("TRY IT, OR KEEP IT:", 40)]),
            button("ButtonReceive", PANEL + "ReceivePanel/ButtonReceive",
                   rt((1, 0.5), size=(440, 130), pos=(-220, 0)), [0.85, 0.45, 0.1, 1], [receive],
                   [label("GET FOR AD", 52)]),
        ], active=False),
        info_panel(),
        full_progress(),
        ui("Slots", [panel_row(-580, 380, 40)],
           [parameter_slot(i, p) for i, (p, _) in enumerate(PARAMS)]),
        button("ButtonContinue", PANEL + "ButtonContinue", rt((0.5, 0), size=(520, 130), pos=(0, 90)),
               [0.2, 0.7, 0.3, 1], [call("UpgradeCanvas", "UpgradeScreen", "TapToContinueButton")],
               [label("CONTINUE", 72)]),
    ])
    return ui("UpgradeCanvas", [
        {"type": "Canvas", "fields": {"sortOrder": 5, "referenceResolution": [1080, 1920],
                                      "matchWidthOrHeight": 0.5}},
        {"type": "UpgradeScreen", "fields": {
            "_animator": {"path": PANEL[:-1]},
            "_uiInfoPanel": {"path": PANEL + "InfoPanel"},
            "_uiFullProgress": {"path": PANEL + "FullProgress"},
            "_getMoneyButton": {"path": PANEL + "ButtonGetMoney"},
            "_parameterSlots": [{"path": PANEL + "Slots/Slot%d" % i} for i in range(3)],
            "_buttonLeft": {"path": PANEL + "ButtonLeft"}, "_buttonRight": {"path": PANEL + "ButtonRight"},
            "_receivePanel": {"path": PANEL + "ReceivePanel"}, "_countRewardMoneyButton": 300}},
    ], [panel])


def money_button_fields(template):
    """ButtonGetMoney's own fields: the amount text under the button."""
    panel = template["children"][0]
    for child in panel["children"]:
        if child["name"] == "ButtonGetMoney":
            child["components"].append({"type": "ButtonGetMoney", "fields": {
                "_textMoney": {"path": PANEL + "ButtonGetMoney/Amount"}}})
    return template


def garage():
    return {"template": {
        "name": "Garage", "position": [0, -200, 0],
        "components": [{"type": "Garage", "fields": {
            "_upgradeScreen": {"path": "UpgradeCanvas"},
            "_receiveButton": {"path": PANEL + "ReceivePanel/ButtonReceive"},
            "_animatorMan": {"path": "Mechanic"}, "_animatorCamera": {"path": "GarageCamera"},
            "_allWeaponModels": [{"path": "Bench/" + n} for n in ("Shotgun", "Pistol", "AssaultRifle")]}}],
        "children": [
            {"name": "GarageCamera", "position": CAMERA_IDLE[0], "rotation": CAMERA_IDLE[1],
             "components": [{"type": "Camera", "fields": {
                 "fieldOfView": 50, "backgroundColor": [0.12, 0.1, 0.09, 1], "depth": 1}},
                 animator("garage_camera")]},
            {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "fields": {
                "type": "Directional", "color": [1, 0.92, 0.8, 1], "intensity": 1.1}}]},
            room(), bench(), mechanic(), money_button_fields(upgrade_screen()),
        ]}}


if __name__ == "__main__":
    write_materials()
    write_animators()
    write(os.path.join(OUT, "garage.json"), garage())
