#!/usr/bin/env python3
"""Kills autoplay runs of the game at random moments and counts the purchases a kill loses.

One campaign keeps its progress in one data folder. Each round runs the headless autoplay bot on
it; after a random stretch of wall time the process is frozen (SIGSTOP) and the data folder is
copied: that copy is what a kill -9 at that moment leaves on disk. The process then gets SIGTERM
and quits as closing the game does, saving everything it held: what the player had. The two are
compared, and the next round starts from the killed copy, as a player whose phone killed the game
would.

A paid step lost is a step the player had and the disk lost while the disk already holds its
payment (the coins on disk are below the coins held plus the price of the missing steps).

Between rounds the campaign may be topped up with coins (--coins) and sent back to the first
level (--first-level), so that the bot reaches the garage and buys in every round; neither
touches what a round compares.

    scripts/kill-check.py --binary build/release/app/graverun --rounds 80 --work /tmp/me/kills
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

PARAM_FILE = re.compile(r"^(?P<weapon>.+)_(?P<param>DAMAGE|RELOAD|ACCURACY)\.json$")


def read_json(path):
    try:
        return json.loads(path.read_text())
    except (OSError, ValueError):
        return None


def coins(folder):
    prefs = read_json(folder / "prefs.json") or {}
    entry = prefs.get("Coins", {})
    value = entry.get("float", entry.get("int", 0)) if isinstance(entry, dict) else 0
    return float(value) if isinstance(value, (int, float)) else 0.0


def steps(folder):
    """Per parameter file: the steps bought of each level and their prices."""
    found = {}
    data = folder / "data"
    if not data.is_dir():
        return found
    for path in data.iterdir():
        match = PARAM_FILE.match(path.name)
        if not match:
            continue
        document = read_json(path) or {}
        key = path.stem
        record = document.get(key, {}).get("record", {})
        levels = []
        for condition in record.get("levelCondition", []):
            levels.append((int(condition.get("has", 0)), list(condition.get("price", []))))
        found[key] = levels
    return found


def lost_steps(killed, held):
    """The steps `held` has beyond `killed`, and what they cost."""
    count, price = 0, 0
    for key, levels in held.items():
        kept = killed.get(key, [])
        for index, (has, prices) in enumerate(levels):
            kept_has = kept[index][0] if index < len(kept) else 0
            for step in range(kept_has, has):
                count += 1
                price += prices[step] if step < len(prices) else 0
    return count, price


def prepare_round(folder, least_coins, first_level):
    path = folder / "prefs.json"
    prefs = read_json(path)
    if not isinstance(prefs, dict):
        return
    if least_coins and coins(folder) < least_coins:
        prefs["Coins"] = {"float": float(least_coins)}
    if first_level:
        prefs["Level"] = {"int": 0}
        prefs["level_number"] = {"int": 0}
    path.write_text(json.dumps(prefs, indent=2) + "\n")


def run_round(binary, folder, seed, stop_after, log):
    process = subprocess.Popen(
        [str(binary), "--headless", "--autoplay", "--seconds", "100000", "--seed", str(seed),
         "--data-dir", str(folder)],
        stdout=log, stderr=log)
    time.sleep(stop_after)
    if process.poll() is not None:
        return None
    process.send_signal(signal.SIGSTOP)
    killed = folder.with_name(folder.name + ".killed")
    shutil.rmtree(killed, ignore_errors=True)
    shutil.copytree(folder, killed)
    process.send_signal(signal.SIGTERM)
    process.send_signal(signal.SIGCONT)
    process.wait(timeout=60)
    return killed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True, type=Path)
    parser.add_argument("--rounds", type=int, default=80)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--min-seconds", type=float, default=1.0)
    parser.add_argument("--max-seconds", type=float, default=10.0)
    parser.add_argument("--work", required=True, type=Path)
    parser.add_argument("--coins", type=int, default=0)
    parser.add_argument("--first-level", action="store_true")
    options = parser.parse_args()

    chance = random.Random(options.seed)
    shutil.rmtree(options.work, ignore_errors=True)
    options.work.mkdir(parents=True)
    folder = options.work / "campaign"
    totals = {"rounds": 0, "rounds_losing_paid": 0, "paid_steps_lost": 0, "coins_lost": 0,
              "unpaid_steps_lost": 0, "steps_held": 0}
    # steps_held adds up, over the rounds, the steps the player held at the kill.
    with open(options.work / "runs.log", "w") as log:
        for round_index in range(options.rounds):
            stop_after = chance.uniform(options.min_seconds, options.max_seconds)
            prepare_round(folder, options.coins, options.first_level)
            killed = run_round(options.binary, folder, chance.randrange(1, 1 << 30), stop_after,
                               log)
            if killed is None:
                print(f"round {round_index}: the run ended before the kill", file=sys.stderr)
                continue
            held_coins, killed_coins = coins(folder), coins(killed)
            held_steps = steps(folder)
            count, price = lost_steps(steps(killed), held_steps)
            totals["rounds"] += 1
            totals["steps_held"] += sum(has for levels in held_steps.values() for has, _ in levels)
            if count and killed_coins < held_coins + price - 0.5:
                totals["rounds_losing_paid"] += 1
                totals["paid_steps_lost"] += count
                totals["coins_lost"] += round(held_coins + price - killed_coins)
            elif count:
                totals["unpaid_steps_lost"] += count
            shutil.rmtree(folder)
            os.replace(killed, folder)
    print(json.dumps(totals, indent=2))


if __name__ == "__main__":
    main()
