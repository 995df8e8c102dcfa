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

from body_parts import MATERIALS, all_parts, mesh_asset  # noqa: E402
from checks import run_checks  # noqa: E402
from clips import all_clips  # noqa: E402
from controller import controller_json  # noqa: E402
from template import template_json  # noqa: E402
from zombie import KINDS, kind_json, zombie_json  # noqa: E402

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
    path = os.path.normpath(os.path.join(ASSETS, relative))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(_emit(data, expand) + "\n")
    return os.path.getsize(path)


MESH_LAYOUT = {None, "fields"}
MATERIAL_LAYOUT = {None, "fields"}
CONTROLLER_LAYOUT = {None, "fields", "states", "states[]", "clip", "curves", "transitions"}
TEMPLATE_LAYOUT = {None, "template", "children", "children[]", "components", "components[]",
                   "fields", "muscles"}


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
    mesh_bytes = sum(_write("meshes/zombie/%s.json" % part.file, mesh_asset(part), MESH_LAYOUT)
                     for part in parts)
    for name, color in MATERIALS.items():
        _write("materials/zombie/%s.json" % name, {"asset": "Material", "fields": {
            "shader": "Diffuse", "colors": [{"name": "_Color", "value": color}]}},
            MATERIAL_LAYOUT)
    template_bytes = _write("enemies/rig/humanoid.json", template_json(parts), TEMPLATE_LAYOUT)
    _write("enemies/zombie.json", zombie_json(parts), TEMPLATE_LAYOUT)
    for file, kind in KINDS.items():
        _write("enemies/%s.json" % file, kind_json(*kind), TEMPLATE_LAYOUT)
    controller_bytes = _write("enemies/rig/humanoid_animator.json", controller_json(clips),
                              CONTROLLER_LAYOUT)
    triangles = sum(len(part.mesh.indices) // 3 for part in parts)
    print("%d parts, %d triangles, meshes %.0f kB, template %.0f kB, controller %.0f kB"
          % (len(parts), triangles, mesh_bytes / 1024, template_bytes / 1024,
             controller_bytes / 1024))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
