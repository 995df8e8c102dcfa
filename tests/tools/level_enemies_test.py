"""A melee level whose zombies cannot reach the blade is refused, naming the stand."""
import json
import pathlib
import sys
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import level_enemies  # noqa: E402

REACH = level_enemies.blade_reach(json.loads((ROOT / "assets/game/blade.json").read_text()))
WALL = ("Wall", [0, 1, 6], [3, 1, 0.2])


def stand(group, fields, solids=()):
    zombies = [{"name": f"Melee_{i + 1}", "position": [side, 0, ahead]}
               for i, (_, ahead, side) in enumerate(group)]
    level_enemies.check_melee_reach("level_x.json", "Stand_Test", [0, 0, 0], zombies, group, REACH,
                                    list(solids), fields_of=lambda kind: fields)


class MeleeReachTest(unittest.TestCase):
    def test_the_shipped_melee_zombies_reach_the_blade(self):
        fields = level_enemies.template_fields("melee")
        stand([("melee", 5, -0.6), ("melee", 8, 1.0)], fields)

    def test_zombies_that_cannot_reach_the_blade_are_refused_naming_the_stand(self):
        runner = {"_behavior": "Run", "distanceAttack": 1.2}
        cases = [
            ("waits for a hit", [("melee", 6, 0)], {"_behavior": "HitToRun"}, (), "never comes"),
            ("strikes from afar", [("melee", 6, 0)], {"_behavior": "Run", "distanceAttack": 3.0},
             (), "outside the blade's reach"),
            ("comes in from the side", [("melee", 5, 4)], runner, (), "degrees off"),
            ("behind the player", [("melee", -5, 0)], runner, (), "degrees off"),
            ("a wall in its way", [("melee", 9, 0)], runner, (WALL,), "runs into a wall"),
        ]
        for name, group, fields, solids, message in cases:
            with self.subTest(name):
                with self.assertRaises(level_enemies.LevelError) as error:
                    stand(group, fields, solids)
                self.assertIn("Stand_Test", str(error.exception))
                self.assertIn(message, str(error.exception))


if __name__ == "__main__":
    unittest.main()
