#!/usr/bin/env python3
"""Writes the zombies that carry explosives: the bomber (a bomb strapped to its chest, which goes
off when it dies or is shot) and the thrower (a shock wave from its hips when it dies). Both are
the zombie of zombie.py with these parts added, written whole since a variant file cannot add
objects. Run after generate_rig.py: python3 tools/rig/explosive_zombies.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, ".."))

from body_parts import all_parts  # noqa: E402
from generate_rig import TEMPLATE_LAYOUT, _write  # noqa: E402
from props import bomb_object  # noqa: E402
from zombie import ENEMY_COMPONENT, SOUND_BODY, _find, _ragdoll, zombie_json  # noqa: E402


def _enemy(root):
    return root["components"][ENEMY_COMPONENT]


def _walk(node):
    yield node
    for child in node.get("children", []):
        yield from _walk(child)


def _skin_holds_no_limbs(root):
    """The bomb strips its carrier's skin and leaves it standing on 1 hit point: on the bomber
    the skin and flesh of the arms and legs hold no segment on, so stripping them drops no limb
    (the spine and pelvis still carry theirs)."""
    for node in _walk(root):
        if not node["name"].endswith(("_Skin", "_Flesh")):
            continue
        for component in node.get("components", []):
            if component["type"] == "EnemyPart":
                component["fields"].pop("_dependentLimbs", None)


def bomber_json(parts):
    data = zombie_json(parts)
    root = data["template"]
    root["name"] = "ZombieBomber"
    _skin_holds_no_limbs(root)
    chest = _find(_find(root["children"], "Ragdoll")["children"], "Chest")
    bomb = bomb_object("Ragdoll/Chest/Bomb")
    bomb["components"][1]["fields"]["_enemy"] = {"path": ""}
    chest.setdefault("children", []).append(bomb)
    _enemy(root)["fields"].update({"_behavior": "Walk", "_isHeBomb": True,
                                   "_bomb": {"path": "Ragdoll/Chest/Bomb"}})
    return data


def thrower_json(parts):
    data = zombie_json(parts)
    root = data["template"]
    root["name"] = "ZombieThrower"
    _enemy(root)["fields"]["_behavior"] = "Run"
    root["components"].append({"type": "ThrowingWave", "fields": {
        "_waveEffect": {"asset": "props/throwing_wave.json"}, "_isDamaging": False,
        "_explosionRadius": 3.5, "_explosionForce": 2, "_delayExplosion": 0.2}})
    # The wave is a blast played slow and deep, heard from where the body is.
    root["components"].append({"type": "BreakSound", "fields": {
        "_source": _ragdoll(SOUND_BODY), "_clip": "barrel_explosion", "_pitch": 0.55}})
    return data


def main():
    parts = all_parts()
    _write("enemies/zombie_bomber.json", bomber_json(parts), TEMPLATE_LAYOUT)
    _write("enemies/zombie_thrower.json", thrower_json(parts), TEMPLATE_LAYOUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
