#!/usr/bin/env python3
"""Writes the blade of melee levels: its low-poly meshes (assets/meshes/blade/), its materials,
the hit and punch effects, and the blade template (assets/game/blade.json) the scene nests in
front of the player camera. The blade points along +Z from its grip at the origin. Run from the
repository root:

    python3 tools/blade_template.py
"""
import json
import math
import os


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(data, indent=1, ensure_ascii=False) + "\n")


def r(v):
    return round(v, 4)


class MeshBuilder:
    """Flat-shaded triangles: every face gets its own vertices and normal."""

    def __init__(self, name):
        self.name, self.positions, self.normals, self.uvs, self.indices = name, [], [], [], []

    def triangle(self, a, b, c):
        u = [b[i] - a[i] for i in range(3)]
        v = [c[i] - a[i] for i in range(3)]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        length = math.sqrt(sum(x * x for x in n)) or 1.0
        n = [x / length for x in n]
        base = len(self.positions)
        for p, uv in ((a, (0, 0)), (b, (1, 0)), (c, (0, 1))):
            self.positions.append([r(x) for x in p])
            self.normals.append([r(x) for x in n])
            self.uvs.append(list(uv))
        self.indices += [base, base + 1, base + 2]

    def quad(self, a, b, c, d):
        self.triangle(a, b, c)
        self.triangle(a, c, d)

    def box(self, lo, hi):
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        p = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
             (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
        for f in ((0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (3, 7, 6, 2), (0, 4, 7, 3), (1, 2, 6, 5)):
            self.quad(*(p[i] for i in f))

    def asset(self):
        return {"asset": "Mesh", "fields": {"name": self.name, "positions": self.positions,
                                            "normals": self.normals, "uvs": self.uvs,
                                            "indices": self.indices}}


LENGTH = 1.5       # blade, from the guard to the tip: long enough to cut a zombie at arm's length
WIDTH = 0.075      # half width at the guard
EDGE = 0.012       # half thickness at the spine


def blade_mesh():
    m = MeshBuilder("SwordBlade")
    z0, z1, tip = 0.03, LENGTH * 0.86, LENGTH
    # A diamond cross-section, narrowing a little to the point where the tip begins.
    def ring(z, w):
        return [(w, 0, z), (0, EDGE, z), (-w, 0, z), (0, -EDGE, z)]
    a, b = ring(z0, WIDTH), ring(z1, WIDTH * 0.8)
    for i in range(4):
        j = (i + 1) % 4
        m.quad(a[i], a[j], b[j], b[i])
    point = (0, 0, tip)
    for i in range(4):
        m.triangle(b[i], b[(i + 1) % 4], point)
    m.quad(a[3], a[2], a[1], a[0])
    return m


def guard_mesh():
    m = MeshBuilder("SwordGuard")
    m.box((-0.16, -0.03, -0.02), (0.16, 0.03, 0.03))
    return m


def grip_mesh():
    m = MeshBuilder("SwordGrip")
    m.box((-0.022, -0.022, -0.24), (0.022, 0.022, -0.02))
    m.box((-0.04, -0.04, -0.29), (0.04, 0.04, -0.24))
    return m


def ribbon_mesh(name, length, width):
    """The trail: a thin fan behind the blade's edge, fading back along -X."""
    m = MeshBuilder(name)
    m.quad((0, 0, 0.1), (0, 0, length), (-width, 0, length * 0.9), (-width * 0.6, 0, 0.2))
    m.quad((-width * 0.6, 0, 0.2), (-width, 0, length * 0.9), (0, 0, length), (0, 0, 0.1))
    return m


MATERIALS = {
    "blade_steel": ("Diffuse", [0.82, 0.85, 0.9, 1]),
    "blade_guard": ("Diffuse", [0.55, 0.42, 0.15, 1]),
    "blade_grip": ("Diffuse", [0.25, 0.14, 0.08, 1]),
    "blade_trail_white": ("UnlitAdditive", [0.55, 0.65, 0.8, 0.6]),
    "blade_trail_fire": ("UnlitAdditive", [0.9, 0.45, 0.15, 0.6]),
    "blade_trail_ghost": ("UnlitAdditive", [0.35, 0.9, 0.55, 0.6]),
    "blade_after_image": ("UnlitAdditive", [0.5, 0.6, 0.8, 0.5]),
}


def material_asset(shader, colour):
    fields = {"shader": shader, "colors": [{"name": "_Color", "value": colour}]}
    if shader.startswith("Unlit"):
        fields["floats"] = [{"name": "_Alpha", "value": 1.0}]
    return {"asset": "Material", "fields": fields}


def burst(name, colour, end, count, speed, size, gravity):
    return {"template": {"name": name, "components": [{"type": "ParticleSystem", "fields": {
        "duration": 0.4, "loop": False, "playOnAwake": True, "startLifetime": 0.6,
        "startSpeed": speed, "startSize": size, "startColor": colour, "colorOverLifetime": True,
        "endColor": end, "gravityModifier": gravity, "simulationSpace": "World",
        "maxParticles": count, "emissionRate": 0, "bursts": [{"time": 0, "count": count}],
        "shape": "Sphere", "shapeRadius": 0.05}}]}}


def renderer(mesh, material):
    return {"type": "MeshRenderer", "fields": {
        "mesh": {"asset": "meshes/blade/%s.json" % mesh},
        "materials": [{"asset": "game/materials/%s.json" % material}], "castShadows": False}}


# How the blade is held. The grip sits just in front of the camera and a little below the finger,
# the tip points through the finger's spot at zombie depth, so the blade crosses a zombie that
# attacks from arm's length (1.2 m) wherever the finger is on it: its head with the finger near
# the screen's centre, its hips near the bottom. Every press puts the blade under the finger, and
# it follows with little smoothing, so it does not lag behind a swipe.
SWORD_DATA = {
    "PosZNear": 0.55, "PosZFar": 2.4, "SwordOffsetNear": [0, -0.25, 0],
    "MaxDistance2D": 400, "SmoothTime": 0.03, "AngleSmoothTime": 0.05,
    "TurnBlade": True, "RepositionOnInputDown": True,
}


def blade_template():
    skins = ["TrailWhite", "TrailFire", "TrailGhost"]
    trail_materials = ["blade_trail_white", "blade_trail_fire", "blade_trail_ghost"]
    return {"template": {
        "name": "Blade", "layer": "Ignore Raycast",
        "position": [0.35, -0.42, 1.25], "rotation": [-35, -12, 20],
        "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
            {"type": "MeleeCombatController", "fields": {
                "_swordData": SWORD_DATA,
                "_pointContact": {"path": "PointContact"},
                "_transform": {"path": ""},
                "_mesh": {"path": "Mesh"},
                "_rootTrail": {"path": "Trail"},
                "_colliders": [{"path": "Collider"}],
                "_psHitZombie": [{"asset": "game/effects/blade_hit_blood.json"},
                                 {"asset": "game/effects/blade_hit_dark.json"}],
                "_psPunchEfects": [{"asset": "game/effects/blade_punch_spark.json"},
                                   {"asset": "game/effects/blade_punch_flash.json"}]}},
            {"type": "MeshTrail", "fields": {
                "_positionToSpawn": {"path": "Mesh"},
                "_meshRenderers": [{"path": "Mesh/Blade"}, {"path": "Mesh/Guard"},
                                   {"path": "Mesh/Grip"}],
                "_mat": {"asset": "game/materials/blade_after_image.json"}}},
        ],
        "children": [
            {"name": "Mesh", "children": [
                {"name": "Blade", "layer": "Ignore Raycast",
                 "components": [renderer("sword_blade", "blade_steel")]},
                {"name": "Guard", "layer": "Ignore Raycast",
                 "components": [renderer("sword_guard", "blade_guard")]},
                {"name": "Grip", "layer": "Ignore Raycast",
                 "components": [renderer("sword_grip", "blade_grip")]},
            ]},
            {"name": "Trail",
             "components": [{"type": "TrailSkinsController", "fields": {
                 "_skins": [{"path": "Trail/" + s} for s in skins]}},
                 {"type": "TrailFade", "fields": {"_tip": {"path": "Collider"}}}],
             "children": [
                 {"name": s, "layer": "Ignore Raycast", "active": i == 0,
                  "components": [renderer("trail_ribbon", m)]}
                 for i, (s, m) in enumerate(zip(skins, trail_materials))]},
            {"name": "Collider", "layer": "Ignore Raycast",
             "position": [0, 0, LENGTH * 0.5],
             "components": [{"type": "BoxCollider", "fields": {
                 "size": [WIDTH * 2.2, 0.06, LENGTH]}}]},
            {"name": "PointContact"},
        ]}}


if __name__ == "__main__":
    for mesh in (blade_mesh(), guard_mesh(), grip_mesh()):
        name = {"SwordBlade": "sword_blade", "SwordGuard": "sword_guard", "SwordGrip": "sword_grip"}
        write("assets/meshes/blade/%s.json" % name[mesh.name], mesh.asset())
    write("assets/meshes/blade/trail_ribbon.json", ribbon_mesh("TrailRibbon", LENGTH, 0.35).asset())
    for name, (shader, colour) in MATERIALS.items():
        write("assets/game/materials/%s.json" % name, material_asset(shader, colour))
    write("assets/game/effects/blade_hit_blood.json",
          burst("BladeHitBlood", [0.55, 0.02, 0.02, 1], [0.3, 0, 0, 0], 40, 3.0, 0.06, 1.0))
    write("assets/game/effects/blade_hit_dark.json",
          burst("BladeHitDark", [0.3, 0.05, 0.05, 1], [0.15, 0.02, 0.02, 0], 30, 2.2, 0.08, 1.2))
    write("assets/game/effects/blade_punch_spark.json",
          burst("BladePunchSpark", [1, 0.9, 0.5, 1], [1, 0.5, 0.1, 0], 25, 4.0, 0.03, 0.3))
    write("assets/game/effects/blade_punch_flash.json",
          burst("BladePunchFlash", [1, 1, 1, 1], [0.6, 0.8, 1, 0], 15, 1.5, 0.12, 0.0))
    write("assets/game/blade.json", blade_template())
