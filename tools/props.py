#!/usr/bin/env python3
"""Writes the breakable props and explosives (assets/props/), their materials and screen
textures, and furnishes the six catalogue levels with them: a "Props" child of each level root,
right after its "Runtime", holding barrels, boxes and furniture a few metres ahead of every
enemy stand, and the bursting doors of the door stops. Run from anywhere:
python3 tools/props.py

Only the furnishing child and the doors it replaces change in a level file; the rest of the file
is left byte for byte as it was, so rerunning the script after editing it is safe.
"""

import json
import math
import os
import struct
import zlib

import authored_limits

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ASSETS = os.path.join(ROOT, "assets")

# name -> (colour, shader)
MATERIALS = {
    "cardboard": ([0.62, 0.47, 0.3, 1], "Diffuse"),
    "crate_wood": ([0.52, 0.36, 0.2, 1], "Diffuse"),
    "barrel_red": ([0.72, 0.1, 0.06, 1], "Diffuse"),
    "barrel_band": ([0.95, 0.78, 0.1, 1], "Diffuse"),
    "appliance_white": ([0.9, 0.9, 0.86, 1], "Diffuse"),
    "appliance_inside": ([0.55, 0.58, 0.6, 1], "Diffuse"),
    "shelf_glass": ([0.7, 0.85, 0.9, 1], "Diffuse"),
    "plastic_black": ([0.08, 0.08, 0.09, 1], "Diffuse"),
    "screen": ([1, 1, 1, 1], "Unlit"),
    "drum_glass": ([0.35, 0.45, 0.55, 1], "Diffuse"),
    "closet_wood": ([0.36, 0.22, 0.12, 1], "Diffuse"),
    "door_plank": ([0.44, 0.3, 0.18, 1], "Diffuse"),
    "tin_roof": ([0.5, 0.52, 0.55, 1], "Diffuse"),
    "bomb": ([0.15, 0.16, 0.14, 1], "Diffuse"),
    "bomb_light": ([1, 0.2, 0.1, 1], "Unlit"),
}

# The television's pictures: 16 x 16 RGB, written as PNG.
SCREEN_TEXTURES = ("tv_screen_off", "tv_screen_on", "tv_screen_broken")


def _png(path, pixels, size=16):
    raw = b"".join(b"\x00" + bytes(c for x in range(size) for c in pixels(x, y))
                   for y in range(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def _screen_pixel(kind):
    def off(x, y):
        return (18, 20, 22)

    def on(x, y):
        # A test card: colour bars over a lighter lower band.
        bars = [(230, 230, 230), (230, 220, 40), (40, 210, 220), (40, 200, 60),
                (210, 40, 200), (220, 40, 40), (40, 50, 220), (20, 20, 20)]
        r, g, b = bars[x // 2]
        return (r, g, b) if y < 11 else (r // 2 + 40, g // 2 + 40, b // 2 + 40)

    def broken(x, y):
        crack = abs(x - y) <= 0 or abs(x + y - 15) <= 0 or (y == 7 and 4 < x < 13)
        return (200, 205, 210) if crack else (10, 11, 12)

    return {"tv_screen_off": off, "tv_screen_on": on, "tv_screen_broken": broken}[kind]


def _mat(name):
    return {"asset": "materials/props/%s.json" % name}


def _mesh(primitive, *materials):
    return {"type": "MeshRenderer", "fields": {
        "primitive": primitive, "materials": [_mat(m) for m in materials]}}


def _box_collider(size=None, center=None, enabled=True):
    fields = {}
    if size:
        fields["size"] = size
    if center:
        fields["center"] = center
    collider = {"type": "BoxCollider"}
    if fields:
        collider["fields"] = fields
    if not enabled:
        collider["enabled"] = False
    return collider


def _body(mass, kinematic=False):
    fields = {"mass": mass}
    if kinematic:
        fields["isKinematic"] = True
    return {"type": "Rigidbody", "fields": fields}


def _piece(name, position, scale, material, primitive="Box", extra=None, collider=False):
    """A loose-to-be piece of a prop: drawn, its collider off until the prop breaks."""
    components = [_mesh(primitive, *([material] if isinstance(material, str) else material)),
                  _box_collider(enabled=collider)]
    components += extra or []
    return {"name": name, "position": position, "scale": scale, "components": components}


def _break_sound(clip, source_path="", volume=0.6, near=4, far=40):
    """The spatial source and the sound of a prop breaking, by its material."""
    return [{"type": "AudioSource", "fields": {
                "volume": volume, "spatial": True, "nearDistance": near, "farDistance": far}},
            {"type": "BreakSound", "fields": {"_source": {"path": source_path}, "_clip": clip}}]


def _blast_sound(source_path=""):
    """Explosions carry further and louder than breaking furniture."""
    return _break_sound("barrel_explosion", source_path, volume=0.6, near=6, far=60)


def _piece_object(push=1.5):
    return {"type": "PieceObject", "fields": {"Type": "Props", "_forcePush": push}}


# --- effects ---------------------------------------------------------------------------------

def explosion_json():
    def burst(name, colour, end, size, speed, life, count, gravity, radius):
        return {"name": name, "components": [{"type": "ParticleSystem", "fields": {
            "duration": 0.5, "loop": False, "playOnAwake": True, "startLifetime": life,
            "startSpeed": speed, "startSize": size, "startColor": colour,
            "colorOverLifetime": True, "endColor": end, "gravityModifier": gravity,
            "simulationSpace": "World", "maxParticles": count, "emissionRate": 0,
            "bursts": [{"time": 0, "count": count}], "shape": "Sphere", "shapeRadius": radius}}]}
    return {"template": {"name": "Explosion", "children": [
        burst("Flash", [1, 0.95, 0.7, 1], [1, 0.6, 0.1, 0], [0.9, 1.4], [1, 3], [0.15, 0.3],
              24, 0, 0.4),
        burst("Fire", [1, 0.55, 0.1, 1], [0.8, 0.15, 0.05, 0], [0.5, 0.9], [2, 6], [0.4, 0.8],
              70, -0.2, 0.6),
        burst("Smoke", [0.25, 0.24, 0.23, 0.9], [0.15, 0.15, 0.15, 0], [0.6, 1.2], [0.5, 2],
              [1.2, 2.2], 40, -0.1, 0.8),
        burst("Debris", [0.12, 0.1, 0.08, 1], [0.12, 0.1, 0.08, 0.6], [0.06, 0.14], [5, 11],
              [0.8, 1.4], 50, 1.2, 0.3),
    ]}}


def wave_json():
    return {"template": {"name": "ThrowingWave", "components": [{"type": "ParticleSystem",
        "fields": {"duration": 0.3, "loop": False, "playOnAwake": True,
                   "startLifetime": [0.5, 0.7], "startSpeed": [5, 7], "startSize": [0.3, 0.6],
                   "startColor": [0.75, 0.95, 0.6, 0.8], "colorOverLifetime": True,
                   "endColor": [0.4, 0.7, 0.3, 0], "gravityModifier": 0,
                   "simulationSpace": "World", "maxParticles": 90, "emissionRate": 0,
                   "bursts": [{"time": 0, "count": 90}], "shape": "Sphere",
                   "shapeRadius": 0.3}}]}}


EXPLOSION = {"asset": "props/explosion.json"}

# --- props -----------------------------------------------------------------------------------


def box_json(name, size, material, mass, push, volume):
    return {"template": {"name": name, "components": [
        _mesh("Box", material), _box_collider(), _body(mass),
        {"type": "Box", "fields": {"Type": "Box", "_forcePush": push}}] +
        _break_sound("wood_break", volume=volume)}}


def barrel_json():
    return {"template": {"name": "ExplosiveBarrel", "components": [
        _body(30),
        {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 0.9,
                                               "center": [0, 0.45, 0]}},
        {"type": "ExplosionBarrel", "fields": {
            "Type": "Props", "_explosionEff": EXPLOSION, "_positionOffsetEff": [0, 0.6, 0],
            "_explosionRadius": 4, "_explosionForce": 8}}] + _blast_sound(), "children": [
        {"name": "Drum", "position": [0, 0.45, 0], "scale": [0.6, 0.45, 0.6],
         "components": [_mesh("Cylinder", "barrel_red")]},
        {"name": "Band_Top", "position": [0, 0.72, 0], "scale": [0.62, 0.04, 0.62],
         "components": [_mesh("Cylinder", "barrel_band")]},
        {"name": "Band_Bottom", "position": [0, 0.18, 0], "scale": [0.62, 0.04, 0.62],
         "components": [_mesh("Cylinder", "barrel_band")]},
    ]}}


def fridge_json():
    w, h, d = 0.7, 1.8, 0.68
    t = 0.05
    pieces = [
        _piece("Back", [0, h / 2, -d / 2 + t / 2], [w, h, t], "appliance_white",
               extra=[_piece_object()]),
        _piece("Side_Left", [-w / 2 + t / 2, h / 2, 0], [t, h, d], "appliance_white",
               extra=[_piece_object()]),
        _piece("Side_Right", [w / 2 - t / 2, h / 2, 0], [t, h, d], "appliance_white",
               extra=[_piece_object()]),
        _piece("Top", [0, h - t / 2, 0], [w, t, d], "appliance_white", extra=[_piece_object()]),
        _piece("Bottom", [0, 0.05, 0], [w, 0.1, d], "plastic_black", extra=[_piece_object()]),
        _piece("Door", [0, h / 2, d / 2 + 0.03], [w, h - 0.02, 0.06], "appliance_white",
               extra=[_piece_object(2.5)]),
        _piece("Handle", [w / 2 - 0.08, h * 0.62, d / 2 + 0.08], [0.04, 0.4, 0.04],
               "plastic_black"),
    ]
    pieces += [_piece("Shelf_%d" % (i + 1), [0, 0.35 + i * 0.4, 0], [w - 2 * t, 0.02, d - t],
                      "shelf_glass", extra=[_piece_object()]) for i in range(3)]
    return {"template": {"name": "Fridge", "components": [
        _body(60), _box_collider([w, h, d + 0.1], [0, h / 2, 0.03]),
        {"type": "FridgeDestroy", "fields": {
            "Type": "Props", "_collider": {"path": ""},
            "_pieces": [{"path": p["name"]} for p in pieces]}}] + _break_sound("metal_break"),
        "children": pieces}}


def tv_json():
    pieces = [
        _piece("Screen", [0, 0.82, 0.1], [0.86, 0.52, 0.02], ["plastic_black", "screen"],
               extra=[_piece_object()]),
        _piece("Case_Front", [0, 0.82, 0.07], [0.94, 0.6, 0.04], "plastic_black",
               extra=[_piece_object()]),
        _piece("Case_Back", [0, 0.82, -0.08], [0.7, 0.45, 0.26], "plastic_black",
               extra=[_piece_object()]),
        _piece("Stand_Neck", [0, 0.43, -0.05], [0.08, 0.26, 0.06], "plastic_black",
               extra=[_piece_object()]),
        _piece("Stand_Base", [0, 0.015, 0], [0.45, 0.03, 0.26], "plastic_black",
               extra=[_piece_object()]),
        _piece("Cabinet", [0, 0.16, 0], [1.2, 0.32, 0.45], "closet_wood",
               extra=[_piece_object()]),
    ]
    pieces[3]["position"][1] = 0.45
    pieces[4]["position"][1] = 0.335
    return {"template": {"name": "Television", "components": [
        _body(25), _box_collider([1.2, 1.12, 0.45], [0, 0.56, 0]),
        {"type": "TVDestroy", "fields": {
            "Type": "Props", "_collider": {"path": ""}, "_startState": "On",
            "_pieces": [{"path": p["name"]} for p in pieces],
            "_piecesScreen": [{"path": "Screen"}],
            "_textureScreenOff": "tv_screen_off", "_textureScreenOn": "tv_screen_on",
            "_textureScreenBroken": "tv_screen_broken"}}] + _break_sound("glass_break"),
        "children": pieces}}


def washing_machine_json():
    w, h, d, t = 0.6, 0.85, 0.6, 0.04
    pieces = [
        _piece("Back", [0, h / 2, -d / 2 + t / 2], [w, h, t], "appliance_white",
               extra=[_piece_object()]),
        _piece("Side_Left", [-w / 2 + t / 2, h / 2, 0], [t, h, d], "appliance_white",
               extra=[_piece_object()]),
        _piece("Side_Right", [w / 2 - t / 2, h / 2, 0], [t, h, d], "appliance_white",
               extra=[_piece_object()]),
        _piece("Top", [0, h - t / 2, 0], [w, t, d], "appliance_white", extra=[_piece_object()]),
        _piece("Front", [0, h / 2, d / 2 - t / 2], [w, h, t], "appliance_white",
               extra=[_piece_object()]),
        _piece("Panel", [0, h - 0.08, d / 2 + 0.01], [w - 0.04, 0.1, 0.02], "plastic_black",
               extra=[_piece_object()]),
        _piece("Drum", [0, 0.4, 0], [0.46, 0.25, 0.46], "appliance_inside", "Cylinder",
               extra=[_piece_object()]),
    ]
    pieces[6]["rotation"] = [90, 0, 0]
    hatch = {"name": "Hatch", "position": [0, 0.4, d / 2 + 0.03], "components": [
        _box_collider([0.36, 0.36, 0.05]),
        {"type": "PartWashingMachine", "fields": {
            "Type": "Props", "_serviceable": {"path": "Hatch/Whole"},
            "_notFunctional": {"path": "Hatch/Broken"}}}] + _break_sound("glass_break", "Hatch",
                                                                          volume=0.5),
        "children": [
        {"name": "Whole", "rotation": [90, 0, 0], "scale": [0.34, 0.02, 0.34],
         "components": [_mesh("Cylinder", "drum_glass")]},
        {"name": "Broken", "active": False, "position": [0.05, -0.1, 0.03],
         "rotation": [70, 20, 10], "scale": [0.34, 0.02, 0.34], "components": [
             _mesh("Cylinder", "plastic_black"), _box_collider(), _body(0.5)]}]}
    return {"template": {"name": "WashingMachine", "components": [
        _body(40), _box_collider([w, h, d], [0, h / 2, 0]),
        {"type": "WashingMachineDestroy", "fields": {
            "Type": "Props", "_collider": {"path": ""},
            "_pieces": [{"path": p["name"]} for p in pieces]}}] + _break_sound("metal_break"),
        "children": pieces + [hatch]}}


def closet_json():
    w, h, d = 1.2, 2.0, 0.6
    body = [
        {"name": "Carcass_Back", "position": [0, h / 2, -d / 2 + 0.03], "scale": [w, h, 0.06],
         "components": [_mesh("Box", "closet_wood")]},
        {"name": "Carcass_Left", "position": [-w / 2 + 0.03, h / 2, 0], "scale": [0.06, h, d],
         "components": [_mesh("Box", "closet_wood")]},
        {"name": "Carcass_Right", "position": [w / 2 - 0.03, h / 2, 0], "scale": [0.06, h, d],
         "components": [_mesh("Box", "closet_wood")]},
        {"name": "Carcass_Top", "position": [0, h - 0.03, 0], "scale": [w, 0.06, d],
         "components": [_mesh("Box", "closet_wood")]},
        {"name": "Carcass_Bottom", "position": [0, 0.05, 0], "scale": [w, 0.1, d],
         "components": [_mesh("Box", "closet_wood")]},
    ]

    def door(side, sign):
        planks = []
        for i in range(5):
            planks.append({"name": "Plank_%d" % (i + 1),
                           "position": [sign * (0.06 + i * 0.108), h / 2, 0],
                           "scale": [0.1, h - 0.1, 0.03],
                           "components": [_mesh("Box", "door_plank"), _box_collider(),
                                          _piece_object(2)]})
        return {"name": "Door_" + side, "position": [sign * -w / 2, 0, d / 2 + 0.02],
                "children": planks}

    def swing(side, angle):
        return {"path": "Door_" + side, "rotation": [
            {"time": 0, "value": [0, 0, 0]}, {"time": 0.4, "value": [0, angle, 0]}]}

    clip = {"name": "OpenDoors", "length": 0.4, "loop": False,
            "curves": [swing("Left", -105), swing("Right", 105)]}
    plank_paths = lambda side: [{"path": "Door_%s/Plank_%d" % (side, i + 1)} for i in range(5)]
    return {"template": {"name": "WoodCloset", "components": [
        _box_collider([w, h, d], [0, h / 2, 0]),
        {"type": "LegacyAnimation", "fields": {"clips": [clip]}},
        {"type": "WoodClosetDestroy", "fields": {
            "Type": "Props", "_animOpenDoors": {"path": ""},
            "_piecesDoorLeft": plank_paths("Left"), "_piecesDoorRight": plank_paths("Right"),
            "_isDestroyWhenOpening": True, "OnDestroyPieceDoor": [
                {"target": "", "component": "WoodClosetDestroy", "operation": "OpenDoors"}]}}] +
        _break_sound("wood_break"),
        "children": body + [door("Left", 1), door("Right", -1)]}}


def table_json():
    """A wooden table that swaps to its broken halves, which fall in, sink and stop."""
    whole = {"name": "Whole", "children": [
        {"name": "Top", "position": [0, 0.74, 0], "scale": [1.4, 0.06, 0.8],
         "components": [_mesh("Box", "crate_wood")]}] + [
        {"name": "Leg_%d" % (i + 1), "position": [x, 0.36, z], "scale": [0.07, 0.72, 0.07],
         "components": [_mesh("Box", "crate_wood")]}
        for i, (x, z) in enumerate([(-0.6, -0.32), (0.6, -0.32), (-0.6, 0.32), (0.6, 0.32)])]}

    def broken_piece(name, position, rotation, scale):
        return {"name": name, "position": position, "rotation": rotation, "scale": scale,
                "components": [_mesh("Box", "crate_wood"), _box_collider(), _body(2),
                               {"type": "PieceObject", "fields": {
                                   "Type": "Props", "_deleteAfterDamage": True,
                                   "_colliders": [{"path": "Broken/" + name}]}}]}
    broken_parts = [
        broken_piece("Top_Left", [-0.36, 0.74, 0], [0, 0, 8], [0.7, 0.06, 0.8]),
        broken_piece("Top_Right", [0.36, 0.74, 0], [0, 0, -8], [0.7, 0.06, 0.8]),
    ] + [broken_piece("Leg_%d" % (i + 1), [x, 0.36, z], [0, 0, 0], [0.07, 0.72, 0.07])
         for i, (x, z) in enumerate([(-0.6, -0.32), (0.6, -0.32), (-0.6, 0.32), (0.6, 0.32)])]
    broken = {"name": "Broken", "active": False, "children": broken_parts}
    return {"template": {"name": "Table", "components": [
        _box_collider([1.4, 0.8, 0.8], [0, 0.4, 0]),
        {"type": "DestroyObject", "fields": {
            "Type": "DestroyObject", "_collider": {"path": ""},
            "_baseObject": {"path": "Whole"}, "_destroyObject": {"path": "Broken"},
            "_rbDestroyPieces": [{"path": "Broken/" + p["name"]} for p in broken_parts],
            "_powerScatter": 2.5, "_forceUp": [0.5, 1.2]}}] + _break_sound("wood_break"),
        "children": [whole, broken]}}


def shelter_json():
    """A tin canopy on a wooden post: shoot the post and the roof comes down."""
    sheets = []
    for i in range(4):
        sheets.append({"name": "Sheet_%d" % (i + 1), "position": [-1.5 + i, 2.6, 0],
                       "rotation": [0, 0, 4 if i % 2 else -4], "scale": [1.05, 0.05, 2.2],
                       "components": [_mesh("Box", "tin_roof"), _box_collider(),
                                      _body(8, kinematic=True)]})
    post_broken = {"name": "Broken", "active": False, "children": [
        {"name": "Stump", "position": [0, 0.4, 0], "scale": [0.14, 0.8, 0.14],
         "components": [_mesh("Box", "crate_wood"), _box_collider(), _body(3)]},
        {"name": "Shaft", "position": [0.1, 1.6, 0], "rotation": [0, 0, 12],
         "scale": [0.14, 1.6, 0.14],
         "components": [_mesh("Box", "crate_wood"), _box_collider(), _body(4)]}]}
    post = {"name": "Post", "position": [1.9, 0, 0], "components": [
        _box_collider([0.16, 2.6, 0.16], [0, 1.3, 0]),
        {"type": "DestroyObject", "fields": {
            "Type": "DestroyObject", "_collider": {"path": "Post"},
            "_baseObject": {"path": "Post/Whole"}, "_destroyObject": {"path": "Post/Broken"},
            "_rbDestroyPieces": [{"path": "Post/Broken/Stump"}, {"path": "Post/Broken/Shaft"}],
            "_powerScatter": 1.5, "OnDestroyObject": [
                {"target": "Roof", "component": "RoofDestroy", "operation": "DestroyRoof"}]}}] +
        _break_sound("wood_break", "Post", volume=0.5),
        "children": [{"name": "Whole", "children": [
            {"name": "Shaft", "position": [0, 1.3, 0], "scale": [0.14, 2.6, 0.14],
             "components": [_mesh("Box", "crate_wood")]}]}, post_broken]}
    roof = {"name": "Roof", "components": [{"type": "RoofDestroy", "fields": {
        "_rigidbodies": [{"path": "Roof/" + s["name"]} for s in sheets],
        "_colliders": [{"path": "Roof/" + s["name"]} for s in sheets],
        "delayEffect": 3}}] + _break_sound("metal_break", "Roof", volume=0.8), "children": sheets}
    back_posts = [{"name": "Wall_Post_%d" % (i + 1), "position": [-1.95, 1.3, z],
                   "scale": [0.14, 2.6, 0.14],
                   "components": [_mesh("Box", "crate_wood"), _box_collider()]}
                  for i, z in enumerate([-1, 1])]
    return {"template": {"name": "Shelter", "children": back_posts + [post, roof]}}


def door_object(name, position, rotation, size, target, prefix=""):
    """A door of planks that bursts toward `target` (a world point) when kicked."""
    width, height, depth = size
    count = max(2, int(round(width / 0.7)))
    plank = width / count
    planks = []
    for i in range(count):
        planks.append({"name": "Plank_%d" % (i + 1),
                       "position": [-width / 2 + plank * (i + 0.5), 0, 0],
                       "rotation": [0, 0, (i % 3 - 1) * 1.5],
                       "scale": [plank * 0.96, height, depth],
                       "components": [_mesh("Box", "door_plank"), _box_collider(),
                                      _body(6, kinematic=True)]})
    local_target = _to_local(position, rotation, target)
    door = {"name": name, "position": position, "components": [
        {"type": "DestructibleDoor", "fields": {
            "_force": 9, "_vfxExplosion": {"path": prefix + "Burst"},
            "_directionTarget": {"path": prefix + "Direction"},
            "_rbPieces": [{"path": prefix + p["name"]} for p in planks]}}],
        "children": planks + [
            {"name": "Direction", "position": local_target},
            {"name": "Burst", "active": False, "components": [{"type": "ParticleSystem",
             "fields": {"duration": 0.3, "loop": False, "playOnAwake": True,
                        "startLifetime": [0.6, 1.1], "startSpeed": [2, 6],
                        "startSize": [0.05, 0.14], "startColor": [0.55, 0.4, 0.25, 1],
                        "colorOverLifetime": True, "endColor": [0.4, 0.3, 0.2, 0],
                        "gravityModifier": 1, "simulationSpace": "World",
                        "maxParticles": 80, "emissionRate": 0,
                        "bursts": [{"time": 0, "count": 80}], "shape": "Sphere",
                        "shapeRadius": 0.8}}]}]}
    if rotation:
        door["rotation"] = rotation
    return door


def _to_local(position, rotation, point):
    yaw = math.radians((rotation or [0, 0, 0])[1])
    dx, dy, dz = (point[i] - position[i] for i in range(3))
    # Inverse of a turn about Y by `yaw` (x' = x cos + z sin, z' = -x sin + z cos).
    return [round(dx * math.cos(yaw) - dz * math.sin(yaw), 3), round(dy, 3),
            round(dx * math.sin(yaw) + dz * math.cos(yaw), 3)]


def bomb_object(path=""):
    """The bomb a zombie carries on its chest, at `path` in its file; its carrier is set by the
    caller."""
    return {"name": "Bomb", "position": [0, 0.05, 0.17], "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [0.34, 0.26, 0.14]}},
        {"type": "Bomb", "fields": {"Type": "Bomb", "_isTakingDamageFromZombies": False,
                                    "_explosionEff": EXPLOSION,
                                    "_positionOffsetEff": [0, 0.1, 0.1]}}] + _blast_sound(path),
        "children": [
            {"name": "Stick_%d" % (i + 1), "position": [-0.1 + i * 0.1, 0, 0],
             "scale": [0.08, 0.24, 0.08], "components": [_mesh("Cylinder", "barrel_red")]}
            for i in range(3)] + [
            {"name": "Strap", "scale": [0.34, 0.05, 0.1],
             "components": [_mesh("Box", "bomb")]},
            {"name": "Timer", "position": [0, 0.02, 0.05], "scale": [0.12, 0.08, 0.03],
             "components": [_mesh("Box", "bomb")]},
            {"name": "Light", "position": [0.03, 0.04, 0.07], "scale": [0.025, 0.025, 0.025],
             "components": [_mesh("Sphere", "bomb_light")]}]}


PROPS = {
    "box_small": lambda: box_json("BoxSmall", 0.55, "cardboard", 4, 3, 0.4),
    "box_crate": lambda: box_json("Crate", 0.8, "crate_wood", 12, 2, 0.6),
    "barrel": barrel_json,
    "fridge": fridge_json,
    "television": tv_json,
    "washing_machine": washing_machine_json,
    "closet": closet_json,
    "table": table_json,
    "shelter": shelter_json,
    "explosion": explosion_json,
    "throwing_wave": wave_json,
}
BOX_SIZES = {"box_small": 0.55, "box_crate": 0.8}
# The soft shadow each standing prop casts on the floor, by the radius of its footprint; it goes
# with the prop's collider when the prop breaks.
SHADOW_RADII = {"box_small": 0.45, "box_crate": 0.6, "barrel": 0.5, "fridge": 0.65,
                "television": 0.75, "washing_machine": 0.55, "closet": 0.85, "table": 0.85}
FLOOR_AND_DEFAULT_LAYERS = (1 << 14) | 1


def _with_shadow(name, data):
    if name in SHADOW_RADII:
        data["template"]["components"].append({"type": "BlobShadow", "fields": {
            "radius": SHADOW_RADII[name], "opacity": 0.8,
            "groundLayers": FLOOR_AND_DEFAULT_LAYERS}})
    return data


def _write_json(relative, data, compact=False):
    authored_limits.check_template(data, relative)
    path = os.path.join(ASSETS, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        if compact:
            out.write(json.dumps(data, separators=(",", ":")) + "\n")
        else:
            out.write(json.dumps(data, indent=1) + "\n")


# --- levels ----------------------------------------------------------------------------------

# Each level's stands get a set of props, placed relative to the stand: (prop, forward,
# lateral, yaw). Forward runs along the path from the stand, lateral to its right; the lateral
# is pulled in to fit between the walls.
BARREL_CHAIN_3 = [("barrel", 9, 1, 0), ("barrel", 10.4, 1.1, 30), ("barrel", 11.8, 0.95, 60)]
BARREL_CHAIN_2 = [("barrel", 10, -1, 0), ("barrel", 11.5, -0.95, 45)]
BOXES = [("box_crate", 7, -1, 10), ("box_small", 7.2, -0.75, 35), ("box_small", 8.1, -0.95, 5)]
FURNISHING = {
    1: {"Stand_Alley": BARREL_CHAIN_3 + BOXES + [("washing_machine", 13, -0.9, 180),
                                               ("shelter", 14, 0.8, -90)]},
    2: {"Stand_Street": BARREL_CHAIN_2 + BOXES + [("fridge", 13, 0.95, -90)],
        "Stand_Lane": BARREL_CHAIN_3 + [("closet", 12, -0.95, 90), ("box_crate", 8, 0.5, 0)],
        "Stand_Garages": BARREL_CHAIN_2 + BOXES + [("television", 13, 0.9, -90)]},
    3: {"Stand_Ward": BARREL_CHAIN_2 + [("television", 11, 0.9, -90), ("table", 8, -0.6, 0),
                                       ("closet", 13, -0.95, 90)],
        "Stand_Corridor": BARREL_CHAIN_3 + BOXES + [("washing_machine", 13.5, -0.9, 90)]},
    4: {"Stand_Gate": BOXES + BARREL_CHAIN_2,
        "Stand_Warehouse": BARREL_CHAIN_3 + BOXES + [("shelter", 12, -0.75, 90),
                                                   ("box_crate", 9, 0.3, 20)],
        "Stand_Loading": BARREL_CHAIN_2 + [("closet", 12, 0.95, -90), ("fridge", 13.5, -0.95, 90)]},
    5: {"Stand_Stairs": BARREL_CHAIN_2 + BOXES,
        "Stand_Platform": BARREL_CHAIN_3 + [("table", 8, -0.5, 0), ("television", 12, -0.9, 90)],
        "Stand_Tunnel": BARREL_CHAIN_3 + BOXES},
    6: {"Stand_Gate": BARREL_CHAIN_2 + BOXES + [("closet", 13, 0.95, -90)],
        "Stand_Chapel": BARREL_CHAIN_3 + [("table", 9, -0.4, 0), ("closet", 12, -0.95, 90)],
        "Stand_Crypt": BARREL_CHAIN_3 + BOXES + [("fridge", 12.5, -0.9, 90)]},
}
PROP_HEIGHT = {"box_small": 0.275, "box_crate": 0.4}


def _walls_half_width(level, stand):
    """Half the free width at a stand: the nearest wall to either side, less its thickness."""
    position = stand["position"]
    yaw = math.radians((stand.get("rotation") or [0, 0, 0])[1])
    forward = (math.sin(yaw), math.cos(yaw))
    right = (math.cos(yaw), -math.sin(yaw))
    nearest = 5.5
    def walk(node):
        nonlocal nearest
        if node["name"].startswith("Wall") and "position" in node:
            dx = node["position"][0] - position[0]
            dz = node["position"][2] - position[2]
            if -2 < dx * forward[0] + dz * forward[1] < 18:
                lateral = abs(dx * right[0] + dz * right[1])
                if lateral > 1.5:
                    nearest = min(nearest, lateral - 0.5)
        for child in node.get("children", []):
            walk(child)
    for child in level["children"]:
        if child["name"] == "Geometry":
            walk(child)
    return nearest


def _stand_props(level, stand, plan):
    half = _walls_half_width(level, stand) - 0.9
    position = stand["position"]
    yaw_degrees = (stand.get("rotation") or [0, 0, 0])[1]
    yaw = math.radians(yaw_degrees)
    forward = (math.sin(yaw), math.cos(yaw))
    right = (math.cos(yaw), -math.sin(yaw))
    objects = []
    counts = {}
    for prop, ahead, side, turn in plan:
        lateral = side * half
        x = position[0] + forward[0] * ahead + right[0] * lateral
        z = position[2] + forward[1] * ahead + right[1] * lateral
        counts[prop] = counts.get(prop, 0) + 1
        name = "%s_%s_%d" % (stand["name"], prop, counts[prop])
        entry = {"instance": "props/%s.json" % prop, "name": name,
                 "position": [round(x, 3), PROP_HEIGHT.get(prop, 0), round(z, 3)],
                 "rotation": [0, round(yaw_degrees + turn, 3), 0]}
        if prop in BOX_SIZES:
            entry["scale"] = [BOX_SIZES[prop]] * 3
        objects.append(entry)
    return objects


# Door stops: the door's name (the stop's link), where it stands, its turn, its size, and the
# point its planks fly toward (beyond the door, away from the player).
DOORS = {
    1: [("Gate", [15, 2, 172], None, [10, 4, 0.3], [15, 1, 180])],
    2: [("Fence_Gate", [-34.5, 1.1, 110], [0, 90, 0], [10, 2.2, 0.3], [-42, 1, 110])],
    3: [("Ward_Door", [0, 1.5, 59.5], None, [6, 3, 0.3], [0, 1, 67]),
        ("Stairwell_Door", [119, 1.5, 170.5], None, [6, 3, 0.3], [119, 1, 178])],
    4: [("Warehouse_Door", [0, 2, 119.5], None, [8, 4, 0.3], [0, 1, 127])],
    5: [("Turnstile_Gate", [0, 0.6, 85], None, [4, 1.2, 0.3], [0, 0.5, 92])],
    6: [("Chapel_Door", [0, 1.75, 140.5], None, [6, 3.5, 0.3], [0, 1, 148]),
        ("Crypt_Door", [96.5, 1.75, 166], [0, 90, 0], [8, 3.5, 0.3], [104, 1, 166])],
}


def _matching_brace(text, start):
    depth = 0
    in_string = False
    i = start
    while i < len(text):
        c = text[i]
        if in_string:
            if c == "\\":
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
        elif c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                return i
        i += 1
    raise ValueError("unbalanced braces")


def _object_span(text, name, after):
    """The span of the object whose first member is "name": `name`, searching from `after`."""
    key = '"name": "%s"' % name
    at = text.find(key, after)
    if at < 0:
        return None
    start = text.rfind("{", 0, at)
    return start, _matching_brace(text, start) + 1


def _remove_list_item(text, span):
    start, end = span
    tail = text[end:]
    stripped = tail.lstrip()
    if stripped.startswith(","):
        end += len(tail) - len(stripped) + 1
        line_start = text.rfind("\n", 0, start)
        return text[:line_start] + text[end:]
    comma = text.rfind(",", 0, start)
    return text[:comma] + text[end:]


def furnish(number):
    path = os.path.join(ASSETS, "levels", "level_%02d.json" % number)
    with open(path, encoding="utf-8") as source:
        text = source.read()
    level = json.loads(text)["template"]
    runtime = text.index('{"name": "Runtime"},')
    line_end = text.index("\n", runtime) + 1
    # A furnishing written by an earlier run goes first.
    if text[line_end:].lstrip().startswith('{"name": "Props", "children": [{"instance"'):
        next_line = text.index("\n", line_end) + 1
        text = text[:line_end] + text[next_line:]
    # The plain door objects of the authored props give way to the bursting ones.
    authored_props = _object_span(text, "Props", line_end)
    for name, *_ in DOORS.get(number, []):
        span = _object_span(text, name, authored_props[0])
        if span and span[0] < _object_span(text, "Props", line_end)[1]:
            text = _remove_list_item(text, span)
    stands = [c for c in next(c for c in level["children"] if c["name"] == "CheckPoints")
              ["children"] if c["components"][0]["type"] == "CheckPointEnemy"]
    children = []
    for stand in stands:
        plan = FURNISHING.get(number, {}).get(stand["name"])
        if plan:
            children += _stand_props(level, stand, plan)
    for name, position, rotation, size, target in DOORS.get(number, []):
        children.append(door_object(name, position, rotation, size, target,
                                    "Props/%s/" % name))
    props = {"name": "Props", "children": children}
    line = "      " + json.dumps(props, separators=(", ", ": ")) + ",\n"
    text = text[:line_end] + line + text[line_end:]
    authored_limits.check_template(json.loads(text), os.path.relpath(path, ASSETS))
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    return len(children)


def main():
    for name, (colour, shader) in MATERIALS.items():
        _write_json("materials/props/%s.json" % name, {"asset": "Material", "fields": {
            "shader": shader, "colors": [{"name": "_Color", "value": colour}]}})
    os.makedirs(os.path.join(ASSETS, "textures"), exist_ok=True)
    for texture in SCREEN_TEXTURES:
        _png(os.path.join(ASSETS, "textures", texture + ".png"), _screen_pixel(texture))
    for name, build in PROPS.items():
        _write_json("props/%s.json" % name, _with_shadow(name, build()))
    _write_json("props/door.json", {"template": door_object(
        "Door", [0, 1.5, 0], None, [3, 3, 0.25], [0, 1, 6])})
    _write_json("props/bomb.json", {"template": bomb_object()})
    for number in range(1, 7):
        print("level %d: %d props" % (number, furnish(number)))


if __name__ == "__main__":
    main()
