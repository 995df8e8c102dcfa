"""The zombie's animator controller: clips sampled into keys, states, and the transitions the
zombie's animation parameters drive."""

from rig_math import angle_of, euler, lerp, qconj, qmul, quat_json, vec_json
from skeleton import BONE_NAMES, bone_path

SAMPLES_PER_SECOND = 15
ROTATION_TOLERANCE = 0.25  # degrees a dropped key may differ from the blend of its neighbours
POSITION_TOLERANCE = 0.002  # metres

BOOLS = ["IsIdle", "IsWalk", "IsRun", "IsCrawl", "IsAttack", "IsDeath", "isFallingForward",
         "isFallingBack"]
TRIGGERS = ["Hit", "StandUp", "FallDown"]
DEATH_VARIANTS = 4

# state name, clip name, loops with a random start
STATES = [
    ("Idle", "idle", True), ("Walk", "walk", True), ("Run", "run", True),
    ("Crawl", "crawl", True), ("Attack", "attack", True), ("Hit", "hit", False),
    ("FallingBack", "falling_back", False), ("FallingForward", "falling_forward", False),
    ("StandUp", "stand_up", False),
    ("Death0", "death_0", False), ("Death1", "death_1", False), ("Death2", "death_2", False),
    ("Death3", "death_3", False), ("FallDown", "fall_down", False), ("Hanging", "hanging", True),
]
LOCOMOTION = ["Idle", "Walk", "Run", "Crawl", "Attack"]


def sample_times(clip):
    count = max(2, round(clip.length * SAMPLES_PER_SECOND))
    return [clip.length * i / count for i in range(count + 1)]


def _slerp(a, b, u):
    if sum(x * y for x, y in zip(a, b)) < 0:
        b = tuple(-c for c in b)
    mixed = lerp(a, b, u)
    n = sum(c * c for c in mixed) ** 0.5
    return tuple(c / n for c in mixed)


def _reduce(times, values, blend, differs):
    """Keeps the fewest keys whose linear blend stays within tolerance of every sample."""
    kept = [0]
    i = 0
    while i < len(times) - 1:
        j = i + 1
        while j + 1 < len(times):
            candidate = j + 1
            ok = all(not differs(blend(values[i], values[candidate],
                                       (times[k] - times[i]) / (times[candidate] - times[i])),
                                 values[k]) for k in range(i + 1, candidate))
            if not ok:
                break
            j = candidate
        kept.append(j)
        i = j
    return kept


def clip_json(clip):
    times = sample_times(clip)
    poses = [clip.pose_at(t) for t in times]
    curves = []
    for name in BONE_NAMES:
        rotations = [euler(*pose.get(name, (0, 0, 0))) for pose in poses]
        kept = _reduce(times, rotations, _slerp,
                       lambda a, b: angle_of(qmul(qconj(a), b)) > ROTATION_TOLERANCE)
        if all(angle_of(r) < 1e-6 for r in rotations):
            kept = [0]
        curve = {"path": bone_path(name),
                 "rotation": [{"time": round(times[k], 4), "value": quat_json(rotations[k])}
                              for k in kept]}
        if name == "Hips":
            positions = [pose["pos"] for pose in poses]
            kept = _reduce(times, positions, lerp,
                           lambda a, b: max(abs(x - y) for x, y in zip(a, b)) > POSITION_TOLERANCE)
            curve["position"] = [{"time": round(times[k], 4), "value": vec_json(positions[k])}
                                 for k in kept]
        curves.append(curve)
    result = {"name": clip.name, "length": clip.length, "loop": clip.loop}
    if clip.events:
        result["events"] = clip.events
    result["curves"] = curves
    return result


def _when(*conditions):
    return [{"parameter": p, "mode": m, **({"threshold": t} if t is not None else {})}
            for p, m, t in conditions]


def _transitions():
    transitions = []
    # Death first: it wins over everything, and nothing but another death leaves it.
    for n in range(DEATH_VARIANTS):
        transitions.append({"fromAnyState": True, "to": "Death%d" % n, "duration": 0.2,
                            "conditions": _when(("IsDeath", "True", None),
                                                ("NumberDeath", "Equals", n))})
    alive = ("IsDeath", "False", None)
    transitions += [
        {"fromAnyState": True, "to": "Hit", "duration": 0.08, "canTransitionToSelf": True,
         "conditions": _when(("Hit", "Trigger", None), alive)},
        {"fromAnyState": True, "to": "FallDown", "duration": 0.1,
         "conditions": _when(("FallDown", "Trigger", None), alive)},
        {"fromAnyState": True, "to": "StandUp", "duration": 0.3,
         "conditions": _when(("StandUp", "Trigger", None), alive)},
    ]

    def onward(source, exit_time=None):
        """What a state leads to, in priority order; with an exit time, only at its end."""
        targets = [("FallingBack", [("isFallingBack", "True", None)], 0.15),
                   ("FallingForward", [("isFallingForward", "True", None)], 0.15),
                   ("Crawl", [("IsCrawl", "True", None)], 0.3),
                   ("Attack", [("IsAttack", "True", None)], 0.25),
                   ("Run", [("IsRun", "True", None)], 0.3),
                   ("Walk", [("IsWalk", "True", None)], 0.3),
                   ("Idle", [("IsIdle", "True", None)], 0.3)]
        if source == "Crawl":
            # A crawler gets up only when the crawl switch is cleared (at death or an attack).
            targets = [(to, conditions + ([("IsCrawl", "False", None)] if to != "Attack" else []),
                        duration) for to, conditions, duration in targets if to != "Crawl"]
        result = []
        for to, conditions, duration in targets:
            if to == source:
                continue
            transition = {"from": source, "to": to, "duration": duration,
                          "conditions": _when(*conditions)}
            if exit_time is not None:
                transition["hasExitTime"] = True
                transition["exitTime"] = exit_time
            result.append(transition)
        if exit_time is not None:
            result.append({"from": source, "to": "Idle", "duration": 0.3, "hasExitTime": True,
                           "exitTime": exit_time})
        return result

    for state in LOCOMOTION:
        transitions += onward(state)
    for state in ("Hit", "FallDown", "StandUp"):
        transitions += onward(state, exit_time=1.0)
    return transitions


def controller_json(clips, idle_clip="idle"):
    """The zombie's state machine; `idle_clip` is what it plays when it has nothing to do (the
    hanging zombie's controller idles by hanging, and comes back to it after a flinch)."""
    by_name = {clip.name: clip for clip in clips}
    parameters = [{"name": name, "type": "Bool"} for name in BOOLS]
    parameters[0]["defaultBool"] = True
    parameters += [{"name": name, "type": "Trigger"} for name in TRIGGERS]
    parameters += [{"name": "NumberDeath", "type": "Int"}, {"name": "CycleOffset", "type": "Float"}]
    states = []
    for name, clip_name, random_start in STATES:
        state = {"name": name}
        if random_start:
            state["cycleOffsetParameter"] = "CycleOffset"
        state["clip"] = clip_json(by_name[idle_clip if name == "Idle" else clip_name])
        states.append(state)
    return {"asset": "AnimatorController", "fields": {
        "parameters": parameters, "defaultState": "Idle", "states": states,
        "transitions": _transitions()}}
