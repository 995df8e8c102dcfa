#!/usr/bin/env python3
"""Fills the zombie groups of the catalogue levels (assets/levels/level_0*.json).

Every enemy stand gets the group of GROUPS below: the zombies become children of an "Enemies"
object (one child per stand) appended as the last child of the level root, and the stand's
`_presetEnemies` lists them. A zombie is placed by how far ahead along the path it stands and how
far to the side, so it is in front of the player when the stand is reached; the script checks that
it stands on a floor and clear of the walls, and fails naming the level and the zombie otherwise.

Only those two places of each file are rewritten, as text, so everything else in a level stays
byte for byte as it is. Running the script again gives the same files.

Run from the repository root: python3 tools/level_enemies.py
"""

import json
import math
import pathlib
import re
import sys

import authored_limits

LEVELS = pathlib.Path("assets/levels")

# Template file names under assets/enemies/ by kind.
TEMPLATES = {
    "walker": "zombie_walker",
    "runner": "zombie_runner",
    "shot_walk": "zombie_shot_to_walk",
    "shot_run": "zombie_shot_to_run",
    "roof": "zombie_roof",
    "roof_run": "zombie_roof_run",
    "hanging": "zombie_hanging",
    "melee": "zombie_melee",
    "boss": "zombie_boss",
    "bomber": "zombie_bomber",
    "thrower": "zombie_thrower",
}

# Roof-fallers start this high above the floor and drop in front of the player.
ROOF_HEIGHT = 3.0
# A hanging zombie hangs with its feet this far above the floor.
HANGING_HEIGHT = 0.6
# A zombie's body is about this wide: it must stand this far from a wall.
BODY_RADIUS = 0.6
# The zombies of a group stand at least this far apart, so each one can be picked out.
SPREAD = 1.5

# A melee level's zombies must come to the blade. Its reach is read from the blade template: it
# cuts from the grip's depth in front of the camera out to the tip.
BLADE = pathlib.Path("assets/game/blade.json")
ENEMIES = pathlib.Path("assets/enemies")
# A zombie attacks from this far when its template does not say otherwise.
DEFAULT_ATTACK_DISTANCE = 3.0
# Reach of a zombie's body and arms in front of its root and behind it.
ZOMBIE_HALF_DEPTH = 0.3
# Kinds whose behaviour brings them to the player once the stand is reached; the others wait
# for a shot or a hit, or hang, and a blade never meets them.
COMING_BEHAVIOURS = {"Walk", "Run", "FallingFromRoofToWalk", "FallingFromRoofToRun"}
# The narrowest view the game is played in: a portrait phone (9:16) under the player camera's
# 60 degree vertical field of view. A zombie attacking from outside it is out of the blade's way.
VIEW_HALF_ANGLE = math.degrees(math.atan(math.tan(math.radians(30)) * 9 / 16))

# level file -> stand name -> zombies as (kind, metres ahead along the path, metres to the right).
# Difficulty rises along the catalogue: more zombies, then runners, shot-to-walk ones, roof-fallers
# and hanging ones, a bomber and a thrower; level 04 is fought with the blade; level 05 ends with
# the boss. Walkers cover about 0.3 m a second and runners 0.7, and they strike from 3 m: within a
# stand the first zombies walk in from 8-12 m, later ones run from farther back, and the last ones
# stand close together and arrive as a pack, so a player who lingers on one is struck by the next.
GROUPS = {
    "level_01.json": {
        "Stand_Alley": [("walker", 8, 0.3), ("walker", 10, -1.6), ("walker", 11, 1.5),
                        ("walker", 12.5, -0.3), ("walker", 14.5, 1.8), ("walker", 15.5, -1.0),
                        ("walker", 17, 0.6), ("walker", 18.5, -1.2)],
    },
    "level_02.json": {
        "Stand_Street": [("walker", 8, 1.5), ("walker", 10, -2.0), ("walker", 12.5, 0.5)],
        "Stand_Lane": [("walker", 8, -2.0), ("roof", 6, 1.5), ("shot_walk", 11, 0.0),
                       ("walker", 13, 2.5)],
        "Stand_Garages": [("walker", 8, 1.5), ("walker", 10, -2.5), ("runner", 14, 0.0),
                          ("runner", 15, 1.6), ("runner", 15.5, -1.4)],
    },
    "level_03.json": {
        "Stand_Ward": [("walker", 8, -1.5), ("hanging", 7, 2.5), ("walker", 10, 1.0),
                       ("shot_walk", 12, -2.5), ("walker", 13.5, 2.0)],
        "Stand_Corridor": [("walker", 8, 0.0), ("walker", 9.5, -1.5), ("roof", 6, 1.5),
                           ("bomber", 11, 0.0), ("runner", 15, -0.3), ("runner", 16, 1.3),
                           ("runner", 16.5, -1.7)],
    },
    # The blade's zombies run in two by two, a few seconds apart, and meet it nearly straight
    # ahead: while the player cuts one down the other strikes, so a player who keeps swiping
    # wins with a few wounds and one who stops is overrun.
    "level_04.json": {
        "Stand_Gate": [("melee", 5, -0.6), ("melee", 6, 0.9), ("melee", 8.5, 0.0)],
        "Stand_Warehouse": [("melee", 5, 0.7), ("melee", 6, -0.9), ("melee", 8.5, 0.8),
                            ("melee", 9.5, -0.6)],
        "Stand_Loading": [("melee", 5, -0.7), ("melee", 6, 0.9), ("melee", 8.5, -0.9),
                          ("melee", 9.5, 0.8), ("melee", 11.5, 0.0)],
    },
    "level_05.json": {
        "Stand_Stairs": [("walker", 8, 0.5), ("walker", 10, 2.0), ("roof", 6, -1.5),
                         ("walker", 12, 0.0), ("runner", 16, 1.0)],
        "Stand_Platform": [("walker", 8, 2.5), ("walker", 10, -2.5), ("roof_run", 7, 1.0),
                           ("shot_run", 12, 0.5), ("thrower", 15, -0.5), ("runner", 16, 1.8),
                           ("runner", 17, -1.5)],
        "Stand_Tunnel": [("walker", 8, -2.0), ("walker", 9.5, 2.5), ("boss", 13, 0.0),
                         ("runner", 15, 2.0), ("runner", 16, -1.5)],
    },
    "level_06.json": {
        "Stand_Gate": [("walker", 8, -2.5), ("walker", 10, 2.0), ("roof", 6, 1.5),
                       ("walker", 12, -0.5), ("walker", 13.5, 2.5), ("runner", 16, 1.0),
                       ("runner", 17, -1.0)],
        "Stand_Chapel": [("walker", 8, 1.5), ("hanging", 7, -2.5), ("shot_run", 11, -1.0),
                         ("walker", 10, -3.0), ("hanging", 9, 3.0), ("roof_run", 6, 0.5),
                         ("shot_run", 13, 2.0), ("shot_run", 13.5, 0.2)],
        "Stand_Crypt": [("walker", 7, -2.0), ("walker", 8.5, 2.0), ("roof_run", 6, -0.5),
                        ("walker", 10, 0.5), ("shot_walk", 11.5, -2.5), ("walker", 12, 2.5),
                        ("runner", 15, 0.0), ("runner", 15.5, 1.8), ("runner", 16, -1.7)],
    },
}


class LevelError(Exception):
    pass


def find(node, name):
    for child in node.get("children", []):
        if child.get("name") == name:
            return child
    raise LevelError(f'no child "{name}" under "{node.get("name")}"')


def boxes(node, origin, out):
    """Collects every floor and wall box of the geometry as (layer, centre, half size)."""
    position = [o + p for o, p in zip(origin, node.get("position", [0, 0, 0]))]
    if any(c.get("type") == "BoxCollider" for c in node.get("components", [])):
        scale = node.get("scale", [1, 1, 1])
        if not isinstance(scale, list):
            scale = [scale] * 3
        out.append((node.get("layer"), position, [s / 2 for s in scale]))
    for child in node.get("children", []):
        boxes(child, position, out)
    return out


def path_points(root):
    spline = find(root, "Path")["components"][0]["fields"]["points"]
    return [p["position"] for p in spline]


def stand_frame(points, stand_position):
    """The stand's position and the direction the path leaves it in (flat, unit length)."""
    for i, point in enumerate(points[:-1]):
        if point == stand_position:
            dx, dz = points[i + 1][0] - point[0], points[i + 1][2] - point[2]
            length = math.hypot(dx, dz)
            return (dx / length, dz / length)
    raise LevelError(f"the stand at {stand_position} is not a point of the path")


def floor_height(solids, x, z):
    """Top of the floor under (x, z), or None when there is none."""
    tops = [c[1] + h[1] for layer, c, h in solids
            if layer == "Floor" and abs(x - c[0]) <= h[0] and abs(z - c[2]) <= h[2]]
    return max(tops) if tops else None


def inside_wall(solids, x, z):
    return any(layer == "Wall" and abs(x - c[0]) < h[0] + BODY_RADIUS and
               abs(z - c[2]) < h[2] + BODY_RADIUS for layer, c, h in solids)


def rounded(value):
    value = round(value, 2)
    return int(value) if value == int(value) else value


def place_group(level_name, stand_name, stand_position, forward, solids, group):
    right = (forward[1], -forward[0])
    zombies = []
    counts = {}
    for kind, ahead, side in group:
        counts[kind] = counts.get(kind, 0) + 1
        name = f"{TEMPLATES[kind].removeprefix('zombie_').title().replace('_', '')}_{counts[kind]}"
        x = stand_position[0] + forward[0] * ahead + right[0] * side
        z = stand_position[2] + forward[1] * ahead + right[1] * side
        floor = floor_height(solids, x, z)
        where = f"{level_name}: {stand_name}/{name} at ({x:.1f}, {z:.1f})"
        if floor is None:
            raise LevelError(f"{where} has no floor under it")
        if inside_wall(solids, x, z):
            raise LevelError(f"{where} stands in a wall")
        for other in zombies:
            if math.hypot(other["position"][0] - x, other["position"][2] - z) < SPREAD:
                raise LevelError(f"{where} stands too close to {other['name']}")
        y = floor + (ROOF_HEIGHT if kind.startswith("roof") else 0.0) + (
            HANGING_HEIGHT if kind == "hanging" else 0.0)
        # Facing back down the path, toward the player at the stand.
        yaw = math.degrees(math.atan2(stand_position[0] - x, stand_position[2] - z))
        zombies.append({
            "instance": f"enemies/{TEMPLATES[kind]}.json",
            "name": name,
            "position": [rounded(x), rounded(y), rounded(z)],
            "rotation": [0, rounded(yaw), 0],
        })
    return zombies


def blade_reach(blade):
    """The depths in front of the camera the blade cuts through: (grip, tip)."""
    root = blade["template"]
    controller = next(c for c in root["components"] if c["type"] == "MeleeCombatController")
    near = controller["fields"]["_swordData"].get("PosZNear", 2.0)
    collider = find(root, "Collider")
    box = next(c for c in collider["components"] if c["type"] == "BoxCollider")
    tip = collider.get("position", [0, 0, 0])[2] + box["fields"]["size"][2] / 2
    return near, near + tip


def template_fields(kind):
    """The Enemy fields a kind's template sets over the base zombie."""
    data = json.loads((ENEMIES / f"{TEMPLATES[kind]}.json").read_text())
    fields = {}
    for override in data["template"].get("overrides", []):
        fields.update(override.get("fields", {}))
    return fields


def check_melee_reach(level_name, stand_name, stand_position, zombies, group, reach, solids,
                      fields_of=template_fields):
    """Every zombie of a melee stand must walk up to the player and attack inside the blade's
    reach; refuses the stand otherwise."""
    grip, tip = reach
    for zombie, (kind, ahead, side) in zip(zombies, group):
        where = f"{level_name}: the melee stand {stand_name}: {zombie['name']}"
        fields = fields_of(kind)
        behaviour = fields.get("_behavior", "Walk")
        if behaviour not in COMING_BEHAVIOURS:
            raise LevelError(f"{where} ({kind}) is {behaviour} and never comes to the blade")
        attack = fields.get("distanceAttack", DEFAULT_ATTACK_DISTANCE)
        if attack - ZOMBIE_HALF_DEPTH > tip or attack + ZOMBIE_HALF_DEPTH < grip:
            raise LevelError(f"{where} attacks from {attack} m, outside the blade's reach of "
                             f"{grip:.2f}-{tip:.2f} m")
        dx = zombie["position"][0] - stand_position[0]
        dz = zombie["position"][2] - stand_position[2]
        distance = math.hypot(dx, dz)
        # The zombie comes straight at the player, so it attacks from where it starts.
        off_view = math.degrees(abs(math.atan2(side, ahead)))
        if ahead <= 0 or off_view > VIEW_HALF_ANGLE:
            raise LevelError(f"{where} comes in {off_view:.0f} degrees off straight ahead, out "
                             f"of the blade's {VIEW_HALF_ANGLE:.0f}")
        steps = max(1, int((distance - attack) / 0.5))
        for i in range(steps + 1):
            t = 1 - (1 - attack / distance) * i / steps
            x, z = stand_position[0] + dx * t, stand_position[2] + dz * t
            if inside_wall(solids, x, z):
                raise LevelError(f"{where} runs into a wall at ({x:.1f}, {z:.1f}) on its way "
                                 "to the blade")


def enemies_text(groups):
    lines = ['      {', '        "name": "Enemies",', '        "children": [']
    stands = []
    for stand_name, zombies in groups:
        rows = [f"              {json.dumps(z)}" for z in zombies]
        stands.append(f'          {{\n            "name": "{stand_name}",\n'
                      f'            "children": [\n' + ",\n".join(rows) +
                      "\n            ]\n          }")
    lines.append(",\n".join(stands))
    lines += ['        ]', '      }']
    return "\n".join(lines)


ENEMIES_BLOCK = re.compile(r',\n      \{\n        "name": "Enemies",\n.*?\n      \}(?=\n    \]\n  \}\n\}\n?$)',
                           re.S)
ROOT_END = re.compile(r"\n    \]\n  \}\n\}\n?$")


def fill_level(path, stands):
    text = path.read_text()
    root = json.loads(text)["template"]
    solids = boxes(find(root, "Geometry"), [0, 0, 0], [])
    points = path_points(root)
    checkpoints = find(root, "CheckPoints")
    level = next(c for c in root["components"] if c["type"] == "Level")
    melee = level["fields"].get("GameType") == "MeleeCombat"
    reach = blade_reach(json.loads(BLADE.read_text())) if melee else None
    groups = []
    for checkpoint in checkpoints["children"]:
        if not any(c["type"] == "CheckPointEnemy" for c in checkpoint.get("components", [])):
            continue
        name = checkpoint["name"]
        if name not in stands:
            raise LevelError(f"{path}: the stand {name} has no group in GROUPS")
        forward = stand_frame(points, checkpoint["position"])
        zombies = place_group(path.name, name, checkpoint["position"], forward, solids,
                              stands[name])
        if melee:
            check_melee_reach(path.name, name, checkpoint["position"], zombies, stands[name],
                              reach, solids)
        groups.append((name, zombies))
    unknown = set(stands) - {name for name, _ in groups}
    if unknown:
        raise LevelError(f"{path}: no enemy stand named {sorted(unknown)}")

    for name, zombies in groups:
        refs = ", ".join(json.dumps({"path": f"Enemies/{name}/{z['name']}"}) for z in zombies)
        stand = re.search(r'"name": "%s",' % re.escape(name), text)
        preset = re.compile(r'"_presetEnemies": \[[^\]]*\]')
        match = preset.search(text, stand.end())
        text = text[:match.start()] + f'"_presetEnemies": [{refs}]' + text[match.end():]

    text = ENEMIES_BLOCK.sub("", text)
    end = ROOT_END.search(text)
    if not end:
        raise LevelError(f"{path}: the root's child list does not end the file as expected")
    text = text[:end.start()] + ",\n" + enemies_text(groups) + text[end.start():]
    check_limits(path, json.loads(text))
    path.write_text(text)


def check_limits(path, level):
    """The level as the game's loader bounds it: never more zombies in a stand than it takes."""
    try:
        authored_limits.check_template(level, path.name)
    except authored_limits.LimitError as error:
        raise LevelError(str(error)) from error


def main():
    try:
        for level_name, stands in GROUPS.items():
            fill_level(LEVELS / level_name, stands)
    except LevelError as error:
        sys.exit(f"level_enemies: {error}")


if __name__ == "__main__":
    main()
