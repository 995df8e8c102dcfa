#!/usr/bin/env python3
"""tools/balance.py over a tiny run: one seed, the three skills, one short run each. The
report's numbers must be the ones the runs' summaries give, and its page and plots written."""

import argparse
import json
import math
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent


def fail(message):
    print(f"balance_report_test: {message}", file=sys.stderr)
    sys.exit(1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--graverun", required=True)
    parser.add_argument("--out", type=Path, required=True)
    args = parser.parse_args()
    command = [sys.executable, str(ROOT / "tools" / "balance.py"), "--seeds", "1",
               "--seconds", "100", "--segments", "1", "--jobs", "3",
               "--graverun", args.graverun, "--out", str(args.out)]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        fail(f"{' '.join(command)} exited with {done.returncode}:\n{done.stdout}{done.stderr}")

    report = json.loads((args.out / "report.json").read_text())
    page = (args.out / "report.html").read_text()
    checked = 0
    for skill in ("novice", "average", "expert"):
        summary = json.loads((args.out / "runs" / f"{skill}-1" / "summary0.json").read_text())
        if summary["bot_skill"] != skill:
            fail(f"the {skill} run says it was played by {summary['bot_skill']}")
        first = {}
        for record in summary["levels"]:
            if record["result"] != "unfinished":
                first.setdefault(record["catalogue_index"], record)
        if not first:
            fail(f"the {skill} run finished no level in 100 s")
        for index, record in first.items():
            figures = report["levels"][f"{index}/{skill}"]
            won = record["result"] == "won"
            expected = {
                "first_tries": 1,
                "first_try_wins": int(won),
                "first_try_win_rate": float(won),
                "kills": record["kills"],
                "damage_taken": record["damage_taken"],
                "critical_hits": record["critical_hits"],
                "ads_shown": record["ads_shown"],
                "coins_earned": record["coins_earned"],
                "level_seconds": record["seconds"] if won else None,
            }
            for key, value in expected.items():
                if figures[key] != value:
                    fail(f"{skill} level {index} {key}: report {figures[key]}, summary {value}")
            if won:
                for stand in record["stands"]:
                    if figures["stand_seconds"][stand["name"]] != stand["seconds"]:
                        fail(f"{skill} {stand['name']}: report "
                             f"{figures['stand_seconds'][stand['name']]}, summary "
                             f"{stand['seconds']}")
                if f"<td>{record['seconds']:.1f}</td>" not in page and \
                        f">{record['seconds']:.1f}</span>" not in page:
                    fail(f"the page does not show {skill} level {index}'s {record['seconds']:.1f} s")
            checked += 1
        per_skill = report["skills"][skill]
        played = sum(1 for r in summary["levels"] if r["result"] != "unfinished")
        for key, value in {"levels_played": played, "purchases": summary["purchases"],
                           "coins_spent": summary["coins_spent"],
                           "ads_shown": summary["ads_shown"],
                           "kills": summary["enemies_killed"]}.items():
            if per_skill[key] != value:
                fail(f"{skill} {key}: report {per_skill[key]}, summary {value}")
        if summary["purchases"]:
            expected = played / summary["purchases"]
            if not math.isclose(per_skill["levels_per_purchase"], expected):
                fail(f"{skill} levels per purchase: {per_skill['levels_per_purchase']}")
    for picture in ("win_rate.png", "level_time.png", "stand_time.png", "fight.png",
                    "economy.png", "ads.png"):
        data = (args.out / picture).read_bytes()
        if not data.startswith(b"\x89PNG") or f'src="{picture}"' not in page:
            fail(f"{picture} is not a PNG shown on the page")
    print(f"balance_report_test: {checked} levels checked against the summaries")


if __name__ == "__main__":
    main()
