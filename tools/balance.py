#!/usr/bin/env python3
"""The balance report: how players of each skill fare in every level of the catalogue.

Runs the headless game with the autoplay bot for N seeds x the bot's three skills, in parallel
over the machine's cores, and writes BUILD/balance/report.html with PNG plots, plus report.json
with every number the page shows. Each (seed, skill) plays a campaign from a fresh save through
the whole catalogue in order, buying in the garage as it goes; a level's first try is the
first time the campaign plays it.

A level the bot cannot get through (a stand held for longer than --stalled-stand seconds, or
the level still going when its run ends after --stalled-level seconds) counts as lost on its
first try and is marked stalled; the campaign then goes on at the next level of the catalogue
from the save as it was, so one stuck level does not hide the ones after it.

    tools/balance.py [--seeds N] [--skills novice,average,expert] [--jobs J]
                     [--seconds S] [--graverun PATH] [--out DIR]

Needs Debian's python3-matplotlib (scripts/install-deps.sh installs it).
"""

import argparse
import concurrent.futures
import html
import json
import os
import shutil
import statistics
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SKILLS = ("novice", "average", "expert")
# The targets the levels are tuned for.
FIRST_TRY_TARGETS = {"novice": 0.50, "average": 0.80, "expert": 0.95}
EXPERT_LEVEL_SECONDS = 120.0


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seeds", type=int, default=5, help="seeds 1..N (default 5)")
    parser.add_argument("--skills", default=",".join(SKILLS), help="comma-separated bot skills")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="runs at once")
    parser.add_argument("--seconds", type=float, default=900.0,
                        help="game seconds of one run of a campaign (default 900)")
    parser.add_argument("--segments", type=int, default=0,
                        help="runs a campaign may take at most (default: one per level)")
    parser.add_argument("--stalled-stand", type=float, default=120.0,
                        help="a stand held this many seconds has stalled (default 120)")
    parser.add_argument("--stalled-level", type=float, default=300.0,
                        help="a level going on this long at a run's end has stalled (default 300)")
    parser.add_argument("--fps", type=float, default=60.0)
    parser.add_argument("--graverun", type=Path,
                        default=ROOT / "build" / "release" / "app" / "graverun")
    parser.add_argument("--assets", type=Path, default=ROOT / "assets")
    parser.add_argument("--out", type=Path, default=ROOT / "build" / "balance")
    args = parser.parse_args(argv)
    args.skills = [s for s in args.skills.split(",") if s]
    for skill in args.skills:
        if skill not in SKILLS:
            parser.error(f"--skills: '{skill}' is not a skill ({', '.join(SKILLS)})")
    if args.seeds < 1:
        parser.error("--seeds: at least 1")
    if args.jobs < 1:
        parser.error("--jobs: at least 1")
    return args


def catalogue(assets):
    """The catalogue's level files, in the order the game plays them."""
    path = assets / "settings" / "levels_data.json"
    levels = json.loads(path.read_text())["fields"]["_allLevels"]
    return [Path(level["prefab"]["asset"]).stem for level in levels]


def stalled(record, args):
    if record["result"] != "unfinished":
        return False
    if record["seconds"] >= args.stalled_level:
        return True
    return any(not s["cleared"] and s["seconds"] >= args.stalled_stand for s in record["stands"])


def set_saved_level(data, index):
    """Makes the save start the catalogue's level `index` next, as if the ones before were done."""
    prefs_path = data / "prefs.json"
    prefs = json.loads(prefs_path.read_text())
    prefs["Level"] = {"int": index}
    prefs_path.write_text(json.dumps(prefs, indent=2) + "\n")


def run_game(args, skill, seed, data, summary, log):
    command = [str(args.graverun), "--headless", "--autoplay", "--bot-skill", skill,
               "--seed", str(seed), "--seconds", str(args.seconds), "--fps", str(args.fps),
               "--assets", str(args.assets), "--data-dir", str(data), "--summary", str(summary)]
    with open(log, "w") as out:
        done = subprocess.run(command, stdout=out, stderr=subprocess.STDOUT)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} exited with {done.returncode} (see {log})")
    return json.loads(summary.read_text())


def play_campaign(args, skill, seed, level_count):
    """Plays the catalogue once through; returns the runs' summaries and each level's first try."""
    folder = args.out / "runs" / f"{skill}-{seed}"
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    first_tries = {}
    summaries = []
    data = None
    segments = args.segments or level_count + 1
    for segment in range(segments):
        previous, data = data, folder / f"data{segment}"
        if previous is not None:
            shutil.copytree(previous, data)
            for journal in data.glob("*.jsonl"):
                journal.unlink()
        summary = run_game(args, skill, seed, data, folder / f"summary{segment}.json",
                           folder / f"run{segment}.log")
        summary["segment"] = segment
        summaries.append(summary)
        records = summary["levels"]
        for record in records:
            index = record["catalogue_index"]
            if index in first_tries or (record["result"] == "unfinished" and not stalled(record, args)):
                continue
            first_tries[index] = dict(record, stalled=stalled(record, args), segment=segment)
        if len(first_tries) >= level_count:
            break
        last = records[-1] if records else None
        if last and stalled(last, args):
            remaining = [i for i in range(level_count) if i not in first_tries]
            later = [i for i in remaining if i > last["catalogue_index"]]
            set_saved_level(data, (later or remaining)[0])
    return {"skill": skill, "seed": seed, "summaries": summaries, "first_tries": first_tries}


def mean(values):
    values = [v for v in values if v is not None]
    return statistics.fmean(values) if values else None


def figures(campaigns, level_names, skills):
    """Every number of the report, per level and skill, from the campaigns' summaries."""
    per_level = {}
    for index, name in enumerate(level_names):
        for skill in skills:
            mine = [c for c in campaigns if c["skill"] == skill]
            tries = [c["first_tries"][index] for c in mine if index in c["first_tries"]]
            all_records = [r for c in mine for s in c["summaries"] for r in s["levels"]
                           if r["catalogue_index"] == index and r["result"] != "unfinished"]
            won = [r for r in all_records if r["result"] == "won"]
            stands = {}
            for record in won:
                for stand in record["stands"]:
                    stands.setdefault(stand["name"], []).append(stand["seconds"])
            # Counted per level only once the run's summary does.
            limbs = [r.get("limbs_torn") for r in tries]
            per_level[f"{index}/{skill}"] = {
                "level": name,
                "index": index,
                "skill": skill,
                "campaigns": len(mine),
                "first_tries": len(tries),
                "first_try_wins": sum(1 for r in tries if r["result"] == "won"),
                "first_try_win_rate": (sum(1 for r in tries if r["result"] == "won") / len(tries)
                                       if tries else None),
                "stalled": sum(1 for r in tries if r["stalled"]),
                "tries": len(all_records),
                "wins": len(won),
                "level_seconds": mean([r["seconds"] for r in won]),
                "level_seconds_max": max((r["seconds"] for r in won), default=None),
                "stand_seconds": {n: mean(v) for n, v in stands.items()},
                "stand_seconds_max": max((v for l in stands.values() for v in l), default=None),
                "damage_taken": mean([r["damage_taken"] for r in tries]),
                "kills": mean([r["kills"] for r in tries]),
                "critical_hits": mean([r["critical_hits"] for r in tries]),
                "limbs_torn": mean(limbs) if any(v is not None for v in limbs) else None,
                "ads_shown": mean([r["ads_shown"] for r in tries]),
                "coins_earned": mean([r["coins_earned"] for r in tries]),
            }
    per_skill = {}
    for skill in skills:
        mine = [c for c in campaigns if c["skill"] == skill]
        summaries = [s for c in mine for s in c["summaries"]]
        played = sum(1 for s in summaries for r in s["levels"] if r["result"] != "unfinished")
        purchases = sum(s["purchases"] for s in summaries)
        limbs = [s["limbs_torn"] for s in summaries if "limbs_torn" in s]
        per_skill[skill] = {
            "campaigns": len(mine),
            "levels_played": played,
            "levels_won": sum(s["levels_won"] for s in summaries),
            "levels_lost": sum(s["levels_lost"] for s in summaries),
            "purchases": purchases,
            "coins_spent": sum(s["coins_spent"] for s in summaries),
            "coins_earned": sum(r["coins_earned"] for s in summaries for r in s["levels"]),
            "levels_per_purchase": played / purchases if purchases else None,
            "price_per_purchase": (sum(s["coins_spent"] for s in summaries) / purchases
                                   if purchases else None),
            "ads_shown": sum(s["ads_shown"] for s in summaries),
            "kills": sum(s["enemies_killed"] for s in summaries),
            "critical_hits": sum(s["critical_hits"] for s in summaries),
            "damage_taken": sum(s["damage_taken"] for s in summaries),
            "limbs_torn": sum(limbs) if limbs else None,
        }
    return {"levels": per_level, "skills": per_skill}


def economy_series(campaigns, skill):
    """Per campaign: coins earned and spent, added up level by level as played."""
    series = []
    for campaign in (c for c in campaigns if c["skill"] == skill):
        earned, spent, points = 0, 0, [(0, 0, 0)]
        for summary in campaign["summaries"]:
            for record in summary["levels"]:
                if record["result"] == "unfinished":
                    continue
                earned += record["coins_earned"]
                spent += record["coins_spent"]
                points.append((len(points), earned, spent))
        series.append(points)
    return series


def plot(report, campaigns, level_names, skills, out):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    colours = {"novice": "#d08030", "average": "#3070c0", "expert": "#309040"}
    width = 0.8 / len(skills)
    xs = range(len(level_names))
    levels = report["levels"]

    def bars(ax, key, title, scale=1.0, target=None):
        for k, skill in enumerate(skills):
            values = [levels[f"{i}/{skill}"][key] for i in xs]
            ax.bar([x + (k - (len(skills) - 1) / 2) * width for x in xs],
                   [(v or 0) * scale for v in values], width, label=skill,
                   color=colours[skill])
            if target and skill in target:
                ax.hlines(target[skill] * scale, -0.5, len(level_names) - 0.5,
                          colors=colours[skill], linestyles="dashed", linewidth=1)
        ax.set_xticks(list(xs), level_names, rotation=30)
        ax.set_ylim(bottom=0, top=max(ax.get_ylim()[1], 1.0))
        ax.set_title(title)
        ax.grid(axis="y", alpha=0.3)

    written = []

    def save(fig, name):
        fig.tight_layout()
        fig.savefig(out / name, dpi=90)
        plt.close(fig)
        written.append(name)

    fig, ax = plt.subplots(figsize=(8, 4))
    bars(ax, "first_try_win_rate", "First-try win rate (%), dashed: targets", 100,
         FIRST_TRY_TARGETS)
    ax.set_ylim(0, 105)
    for i in xs:
        stalls = sum(levels[f"{i}/{skill}"]["stalled"] for skill in skills)
        if stalls:
            ax.text(i, 50, f"{stalls} stalled", ha="center", rotation=90, color="#b00020")
    ax.legend(loc="upper left", bbox_to_anchor=(1.0, 1.0))
    save(fig, "win_rate.png")

    fig, ax = plt.subplots(figsize=(8, 4))
    bars(ax, "level_seconds", "Time per won level (s), dashed: the expert's limit")
    ax.axhline(EXPERT_LEVEL_SECONDS, color=colours["expert"], linestyle="dashed", linewidth=1)
    ax.set_ylim(0, max(ax.get_ylim()[1], EXPERT_LEVEL_SECONDS * 1.1))
    ax.legend()
    save(fig, "level_time.png")

    # In the order they are played.
    stand_names = []
    for i in xs:
        for skill in skills:
            for n in levels[f"{i}/{skill}"]["stand_seconds"]:
                if (i, n) not in stand_names:
                    stand_names.append((i, n))
    fig, ax = plt.subplots(figsize=(8, max(3, 0.35 * len(stand_names) + 1)))
    height = 0.8 / len(skills)
    for k, skill in enumerate(skills):
        values = [levels[f"{i}/{skill}"]["stand_seconds"].get(n) or 0 for i, n in stand_names]
        ax.barh([y + (k - (len(skills) - 1) / 2) * height for y in range(len(stand_names))],
                values, height, label=skill, color=colours[skill])
    ax.set_yticks(range(len(stand_names)),
                  [f"{level_names[i]} {n}" for i, n in stand_names], fontsize=8)
    ax.invert_yaxis()
    ax.set_title("Time per stand in won levels (s)")
    ax.grid(axis="x", alpha=0.3)
    ax.legend()
    save(fig, "stand_time.png")

    fig, axes = plt.subplots(2, 2, figsize=(10, 7))
    bars(axes[0][0], "damage_taken", "Damage taken per first try")
    bars(axes[0][1], "kills", "Kills per first try")
    bars(axes[1][0], "critical_hits", "Critical hits per first try")
    if any(v["limbs_torn"] is not None for v in levels.values()):
        bars(axes[1][1], "limbs_torn", "Limbs torn per first try")
    else:
        bars(axes[1][1], "coins_earned", "Coins earned per first try (limbs torn: not counted)")
    axes[0][0].legend()
    save(fig, "fight.png")

    fig, ax = plt.subplots(figsize=(8, 4))
    bars(ax, "ads_shown", "Ads shown per first try")
    ax.legend()
    save(fig, "ads.png")

    fig, ax = plt.subplots(figsize=(8, 4))
    for skill in skills:
        for n, points in enumerate(economy_series(campaigns, skill)):
            played = [p[0] for p in points]
            ax.plot(played, [p[1] for p in points], color=colours[skill],
                    label=f"{skill}: earned" if n == 0 else None)
            ax.plot(played, [p[2] for p in points], color=colours[skill], linestyle="dotted",
                    label=f"{skill}: spent on upgrades" if n == 0 else None)
    ax.set_xlabel("levels played")
    ax.set_ylabel("coins, added up")
    ax.set_title("Coins earned against upgrades bought")
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8)
    save(fig, "economy.png")
    return written


def cell(value, digits=1, percent=False):
    if value is None:
        return "–"
    if percent:
        return f"{value * 100:.0f}%"
    return f"{value:.{digits}f}" if isinstance(value, float) else str(value)


def write_html(report, level_names, skills, pictures, out):
    rows = []
    for index, name in enumerate(level_names):
        for skill in skills:
            f = report["levels"][f"{index}/{skill}"]
            target = FIRST_TRY_TARGETS[skill]
            rate = f["first_try_win_rate"]
            short = rate is None or rate < target
            slow = (skill == "expert" and f["level_seconds_max"] is not None
                    and f["level_seconds_max"] > EXPERT_LEVEL_SECONDS)
            rows.append(
                "<tr>" + "".join(f"<td>{c}</td>" for c in [
                    html.escape(name), skill,
                    f"<span class={'miss' if short else 'met'}>{cell(rate, percent=True)}</span>"
                    f" ({f['first_try_wins']}/{f['first_tries']})",
                    str(f["stalled"]),
                    f"<span class={'miss' if slow else 'met'}>{cell(f['level_seconds'])}</span>",
                    cell(f["stand_seconds_max"]), cell(f["damage_taken"]), cell(f["kills"]),
                    cell(f["limbs_torn"]), cell(f["critical_hits"]), cell(f["coins_earned"]),
                    cell(f["ads_shown"])]) + "</tr>")
    skill_rows = []
    for skill in skills:
        s = report["skills"][skill]
        skill_rows.append("<tr>" + "".join(f"<td>{c}</td>" for c in [
            skill, s["campaigns"], s["levels_played"], s["levels_won"], s["levels_lost"],
            s["coins_earned"], s["purchases"], cell(s["price_per_purchase"]),
            cell(s["levels_per_purchase"], 2), s["ads_shown"], s["kills"],
            cell(s["limbs_torn"])]) + "</tr>")
    images = "\n".join(f'<p><img src="{p}" alt="{p}"></p>' for p in pictures)
    page = f"""<!doctype html>
<html><head><meta charset="utf-8"><title>Graverun balance report</title>
<style>
body {{ font-family: sans-serif; margin: 2em; }}
table {{ border-collapse: collapse; margin-bottom: 2em; }}
td, th {{ border: 1px solid #bbb; padding: 0.2em 0.6em; text-align: right; }}
td:first-child, td:nth-child(2) {{ text-align: left; }}
.miss {{ color: #b00020; font-weight: bold; }} .met {{ color: #106020; }}
</style></head><body>
<h1>Graverun balance report</h1>
<p>{report['seeds']} seeds x {len(skills)} skills, the autoplay bot over the catalogue of
{len(level_names)} levels; {report['runs']} runs of at most {report['run_seconds']:.0f} game
seconds each. Targets: first-try win rate per level at least 50% novice, 80% average,
95% expert; no level above {EXPERT_LEVEL_SECONDS:.0f} s for an expert. A stalled first try
(the bot could not get through) counts as lost.</p>
<h2>Per level and skill (first tries; times from won levels)</h2>
<table><tr><th>level</th><th>skill</th><th>first-try wins</th><th>stalled</th>
<th>level s</th><th>longest stand s</th><th>damage taken</th><th>kills</th><th>limbs torn</th>
<th>critical hits</th><th>coins earned</th><th>ads shown</th></tr>
{chr(10).join(rows)}
</table>
<h2>Per skill (all levels played)</h2>
<table><tr><th>skill</th><th>campaigns</th><th>levels played</th><th>won</th><th>lost</th>
<th>coins earned</th><th>purchases</th><th>coins per purchase</th>
<th>levels played per purchase</th><th>ads shown</th><th>kills</th><th>limbs torn</th></tr>
{chr(10).join(skill_rows)}
</table>
{images}
</body></html>
"""
    (out / "report.html").write_text(page)


def main(argv):
    args = parse_args(argv)
    if not args.graverun.is_file():
        sys.exit(f"balance: no game at {args.graverun} (build it, or give --graverun)")
    level_files = catalogue(args.assets)
    args.out.mkdir(parents=True, exist_ok=True)
    jobs = [(skill, seed) for skill in args.skills for seed in range(1, args.seeds + 1)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(play_campaign, args, skill, seed, len(level_files))
                   for skill, seed in jobs]
        campaigns = [f.result() for f in futures]
    names = {}
    for campaign in campaigns:
        for summary in campaign["summaries"]:
            for record in summary["levels"]:
                names.setdefault(record["catalogue_index"], record["name"])
    level_names = [names.get(i, file) for i, file in enumerate(level_files)]
    report = figures(campaigns, level_names, args.skills)
    report.update(seeds=args.seeds, skill_names=args.skills, level_names=level_names,
                  runs=sum(len(c["summaries"]) for c in campaigns), run_seconds=args.seconds)
    pictures = plot(report, campaigns, level_names, args.skills, args.out)
    (args.out / "report.json").write_text(json.dumps(report, indent=2) + "\n")
    write_html(report, level_names, args.skills, pictures, args.out)
    print(f"balance: {args.out / 'report.html'}")
    for index, name in enumerate(level_names):
        line = [f"{name:10}"]
        for skill in args.skills:
            f = report["levels"][f"{index}/{skill}"]
            line.append(f"{skill} {cell(f['first_try_win_rate'], percent=True):>4} "
                        f"{cell(f['level_seconds']):>6}s")
        print("  ".join(line))


if __name__ == "__main__":
    main(sys.argv[1:])
