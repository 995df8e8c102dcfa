"""The generators' limits are the loader's, and they refuse over-limit output before writing."""
import os
import pathlib
import re
import sys
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
sys.path.insert(1, str(ROOT / "tools" / "rig"))
import authored_limits  # noqa: E402
import generate_rig  # noqa: E402
import level_enemies  # noqa: E402
import props  # noqa: E402

from authored_limits import (MAX_CHILDREN_PER_OBJECT, MAX_COMPONENTS_PER_OBJECT,  # noqa: E402
                             MAX_PIECES_PER_PROP, MAX_ZOMBIES_PER_STAND)


def cpp_constant(header, name):
    text = (ROOT / header).read_text()
    return int(re.search(r"\b%s = (\d+);" % name, text).group(1))


def refs(count):
    return [{"path": "Part"}] * count


def group(kind, fields):
    return {"template": {"name": "Group", "components": [{"type": kind, "fields": fields}],
                         "children": [{"name": "Part"}]}}


def nested(item):
    return {"template": {"name": "Level", "children": [{"name": "Other"}, item]}}


# (name, at the limit, past it, the pointer and words the refusal names)
CASES = [
    ("components", {"template": {"name": "R", "components": [{"type": "X"}] * 100}},
     {"template": {"name": "R", "components": [{"type": "X"}] * 101}},
     "/template/components: 101 components in one object"),
    ("children of a child", nested({"name": "G", "children": [{"name": "C"}] * 1500}),
     nested({"name": "G", "children": [{"name": "C"}] * 1501}),
     "/template/children/1/children: 1501 children in one object"),
    ("stand", nested(group("CheckPointEnemy", {"_presetEnemies": refs(100)})["template"]),
     nested(group("CheckPointEnemy", {"_presetEnemies": refs(400)})["template"]),
     "/template/children/1/components/0/fields/_presetEnemies: 400 zombies in one stand"),
    ("door", group("DestructibleDoor", {"_rbPieces": refs(150)}),
     group("DestructibleDoor", {"_rbPieces": refs(151)}),
     "/template/components/0/fields/_rbPieces: 151 pieces in one prop"),
    ("closet", group("WoodClosetDestroy", {"_piecesDoorLeft": refs(75),
                                           "_piecesDoorRight": refs(75)}),
     group("WoodClosetDestroy", {"_piecesDoorLeft": refs(75), "_piecesDoorRight": refs(76)}),
     "/template/components/0/fields/_piecesDoorRight: 151 pieces in one prop"),
]


class AuthoredLimitsTest(unittest.TestCase):
    def test_the_limits_are_the_loaders(self):
        self.assertEqual(MAX_COMPONENTS_PER_OBJECT, cpp_constant(
            "engine/data/template_limits.h", "kMaxComponentsPerObject"))
        self.assertEqual(MAX_CHILDREN_PER_OBJECT, cpp_constant(
            "engine/data/template_limits.h", "kMaxChildrenPerObject"))
        self.assertEqual(MAX_ZOMBIES_PER_STAND, cpp_constant(
            "game/AuthoredLimits.h", "kMaxZombiesPerStand"))
        self.assertEqual(MAX_PIECES_PER_PROP, cpp_constant(
            "game/AuthoredLimits.h", "kMaxPiecesPerProp"))

    def test_over_limit_data_is_refused_naming_the_file_and_pointer(self):
        for name, fits, past, expected in CASES:
            with self.subTest(name):
                authored_limits.check_template(fits, "f.json")
                with self.assertRaises(authored_limits.LimitError) as caught:
                    authored_limits.check_template(past, "f.json")
                self.assertIn("f.json: " + expected, str(caught.exception))

    def test_the_generators_refuse_before_they_write(self):
        past = CASES[2][2]
        with self.assertRaises(level_enemies.LevelError):
            level_enemies.check_limits(pathlib.Path("assets/levels/level_99.json"), past)
        for write in (lambda path: props._write_json(path, past),
                      lambda path: generate_rig._write(path, past, generate_rig.TEMPLATE_LAYOUT)):
            path = "props/over_limit_%d.json" % id(write)
            with self.assertRaises(authored_limits.LimitError):
                write(path)
            self.assertFalse(os.path.exists(ROOT / "assets" / path))


if __name__ == "__main__":
    unittest.main()
