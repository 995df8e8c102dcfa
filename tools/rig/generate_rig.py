#!/usr/bin/env python3
"""Writes the zombie's humanoid rig: the template, its animator controller, the body-part meshes
and their materials. Run from anywhere: python3 tools/rig/generate_rig.py

The clips and the rest pose are checked first (feet on the ground, joints within the ragdoll's
limits, planted feet not sliding); nothing is written when a check fails. --check only checks.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import accessories  # noqa: E402
import authored_limits  # noqa: E402
import guts  # noqa: E402
import looks  # noqa: E402
from body_parts import MATERIALS, all_parts, mesh_asset  # noqa: E402
from checks import run_checks  # noqa: E402
from clips import all_clips  # noqa: E402
from controller import controller_json  # noqa: E402
from template import template_json  # noqa: E402
from png import write_png  # noqa: E402
from zombie import (ACCESSORIES_COMPONENT, ENEMY_COMPONENT, HANGING_CONTROLLER, KINDS,  # noqa
                    kind_json, zombie_json)
from zombie_lab import lab_json, skins_json  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def _emit(value, expand, depth=0, key=None):
    """JSON with the members named in `expand` opened one per line and everything else on one
    line: the files stay small and a diff still shows which bone or state changed."""
    if key not in expand or not isinstance(value, (dict, list)) or not value:
        return json.dumps(value, separators=(",", ":"))
    pad = " " * (depth + 1)
    if isinstance(value, dict):
        items = ['%s%s: %s' % (pad, json.dumps(k), _emit(v, expand, depth + 1, k))
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * depth + "}"
    items = [pad + _emit(v, expand, depth + 1, key + "[]") for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * depth + "]"


def _write(relative, data, expand):
    authored_limits.check_template(data, relative)
    path = os.path.normpath(os.path.join(ASSETS, relative))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(_emit(data, expand) + "\n")
    return os.path.getsize(path)


MESH_LAYOUT = {None, "fields"}
MATERIAL_LAYOUT = {None, "fields"}
SKIN_LAYOUT = {None, "fields", "Meshs", "skinEnemies"}
CONTROLLER_LAYOUT = {None, "fields", "states", "states[]", "clip", "curves", "transitions"}
TEMPLATE_LAYOUT = {None, "template", "children", "children[]", "components", "components[]",
                   "fields", "muscles"}


def _material(colour):
    return {"asset": "Material", "fields": {
        "shader": "Diffuse", "colors": [{"name": "_Color", "value": colour}]}}


def _write_materials():
    for name, colour in MATERIALS.items():
        if name not in looks.PAINTED:
            _write("materials/zombie/%s.json" % name, _material(colour), MATERIAL_LAYOUT)
    for name, material in looks.materials().items():
        _write("materials/zombie/%s.json" % name, material, MATERIAL_LAYOUT)
    _write("materials/zombie/%s.json" % guts.MATERIAL, _material(guts.COLOUR), MATERIAL_LAYOUT)
    for name, material in accessories.material_assets().items():
        _write("materials/zombie/accessories/%s.json" % name, material, MATERIAL_LAYOUT)


def _write_png(texture, image):
    path = os.path.normpath(os.path.join(ASSETS, "textures", texture + ".png"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return write_png(path, *image)


def _write_textures():
    written = _write_png(looks.PALETTE_TEXTURE, looks.palette_pixels())
    for emotion in looks.EMOTIONS:
        written += _write_png(looks.face_texture_name(emotion), looks.face_pixels(emotion))
    return written


def _write_skins(parts):
    """One folder of painted meshes per look, one SkinEnemy per skin type wearing it, and the
    catalogue listing them."""
    written = 0
    catalogue = []
    for folder, (look, types) in looks.SKINS.items():
        meshes = []
        for part in parts:
            painted = looks.painted_mesh(part, look)
            if painted is None:
                continue
            relative = "meshes/zombie/skins/%s/%s.json" % (folder, part.file)
            written += _write(relative, mesh_asset(part, painted), MESH_LAYOUT)
            meshes.append({"asset": relative})
        for skin_type in types:
            relative = "enemies/skins/%s.json" % skin_type
            written += _write(relative, {"asset": "SkinEnemy", "fields": {
                "Type": skin_type, "Meshs": meshes}}, SKIN_LAYOUT)
            catalogue.append({"asset": relative})
    written += _write("enemies/skins.json", {"asset": "EnemiesSkinsData", "fields": {
        "skinEnemies": catalogue}}, SKIN_LAYOUT)
    return written


def main(argv):
    clips = all_clips()
    problems, report = run_checks(clips)
    for line in report:
        print(line)
    if problems:
        for problem in problems:
            print("problem: " + problem, file=sys.stderr)
        return 1
    if "--check" in argv:
        return 0
    parts = all_parts()
    mesh_bytes = sum(_write("meshes/zombie/%s.json" % part.file,
                            mesh_asset(part, looks.painted_mesh(part, looks.DEFAULT_LOOK)),
                            MESH_LAYOUT)
                     for part in parts)
    _write_materials()
    texture_bytes = _write_textures()
    skin_bytes = _write_skins(parts)
    template_bytes = _write("enemies/rig/humanoid.json", template_json(parts), TEMPLATE_LAYOUT)
    _write("enemies/zombie.json", zombie_json(parts), TEMPLATE_LAYOUT)
    for file, kind in KINDS.items():
        _write("enemies/%s.json" % file, kind_json(*kind), TEMPLATE_LAYOUT)
    _write("scenes/zombie_lab.json", lab_json({file: kind[0] for file, kind in KINDS.items()}),
           TEMPLATE_LAYOUT)
    _write("scenes/zombie_skins.json", skins_json(ENEMY_COMPONENT, ACCESSORIES_COMPONENT),
           TEMPLATE_LAYOUT)
    controller_bytes = _write("enemies/rig/humanoid_animator.json", controller_json(clips),
                              CONTROLLER_LAYOUT)
    _write(HANGING_CONTROLLER, controller_json(clips, idle_clip="hanging"), CONTROLLER_LAYOUT)
    triangles = sum(len(part.mesh.indices) // 3 for part in parts)
    print("%d parts, %d triangles, meshes %.0f kB, template %.0f kB, controller %.0f kB, "
          "skins %.0f kB, textures %.0f kB"
          % (len(parts), triangles, mesh_bytes / 1024, template_bytes / 1024,
             controller_bytes / 1024, skin_bytes / 1024, texture_bytes / 1024))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
