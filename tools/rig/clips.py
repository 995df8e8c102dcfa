"""The zombie's animation clips, made from cycles and key poses.

Each clip is a function of time returning a pose (see poses.py). Loops are periodic in their
length. Walk and run plant the stance foot and move it back at the mover's speed, so the feet
do not slide when the mover carries the zombie forward; the one-shot clips plant the feet where
they stand on the ground and solve the legs to reach them.
"""

import math

from poses import (SIDES, STANCE_FEET, hands_on_ground, lying_on_back, lying_on_front,
                   place_foot, place_hand, planted, side_sign, stance)
from rig_math import lerp, smoothstep
from skeleton import ANKLE_HEIGHT, pose_lowest_point, rest_position

WALK_SPEED = 0.5
RUN_SPEED = 1.5
CRAWL_SPEED = WALK_SPEED


class Clip:
    def __init__(self, name, length, loop, pose_at, events=(), gait=None, grounded=True):
        self.name = name
        self.length = length
        self.loop = loop
        self.pose_at = pose_at
        self.events = list(events)
        self.gait = gait  # (speed, duty) of a cycle that plants its feet
        self.grounded = grounded  # played standing on the floor, not held up in the air


def _gait_foot(phase, duty, stride, lift, drag_pitch):
    """Ankle (z offset, height) and foot pitch at a phase of the cycle: the stance moves the foot
    from +stride/2 to -stride/2 at a constant speed, the swing brings it forward in the air."""
    if phase < duty:
        return stride * (0.5 - phase / duty), 0.0, 0.0
    swing = (phase - duty) / (1.0 - duty)
    z = stride * (smoothstep(swing) - 0.5)
    arc = math.sin(math.pi * swing)
    return z, lift * arc, drag_pitch * arc


def _cycle(period, speed, duty, lifts, drag_pitches, feet_x, upper_body):
    stride = speed * duty * period

    def pose_at(t):
        phase = (t / period) % 1.0
        pose = upper_body(phase)
        for side, offset in (("Left", 0.0), ("Right", 0.5)):
            z, height, pitch = _gait_foot((phase + offset) % 1.0, duty, stride, lifts[side],
                                          drag_pitches[side])
            place_foot(pose, side, (feet_x[side], ANKLE_HEIGHT + height, z), pitch)
        return pose

    return pose_at


def _idle(t):
    wave = 2 * math.pi * t / 3.0
    s, c = math.sin(wave), math.cos(wave)
    pose = stance(
        pos=(0.0, 0.95 + 0.008 * math.cos(2 * wave), 0.0),
        Hips=(5 + s, 3 * s, 0), Chest=(12 + 2 * c, -4 * s, 3 * s),
        Neck=(-6, 5 * s, 0), Head=(-8 + 3 * math.sin(2 * wave), 6 * s, 12 + 4 * c),
        LeftArm=(-50 + 4 * s, 0, -10), RightArm=(-42 - 4 * s, 0, 9 + 2 * c),
        LeftForeArm=(-25 + 5 * c, 0, 0), RightForeArm=(-18 - 5 * c, 0, 0))
    return planted(pose, STANCE_FEET)


def _walk_body(phase):
    wave = 2 * math.pi * phase
    s = math.sin(wave)
    return {
        "pos": (0.0, 0.93 - 0.012 * math.cos(2 * wave), 0.0),
        "Hips": (6, 5 * s, 0), "Chest": (13, -7 * s, 4 * s),
        "Neck": (-8, 3 * s, 0), "Head": (-6, 4 * s, 10 + 3 * s),
        "LeftArm": (-88 + 4 * math.sin(wave + 1), 0, -8),
        "RightArm": (-80 + 4 * math.sin(wave + 2), 0, 10),
        "LeftForeArm": (-18 - 4 * s, 0, 0), "RightForeArm": (-25 + 4 * s, 0, 0),
        "LeftHand": (25, 0, 0), "RightHand": (22, 0, 0),
    }


def _run_body(phase):
    wave = 2 * math.pi * phase
    s = math.sin(wave)
    return {
        "pos": (0.0, 0.9 - 0.02 * math.cos(2 * wave), 0.0),
        "Hips": (10, 8 * s, 0), "Chest": (16, -10 * s, 5 * s),
        "Neck": (-12, 4 * s, 0), "Head": (-10, 5 * s, 6 + 3 * s),
        "LeftArm": (-95 + 14 * s, 0, -12), "RightArm": (-90 - 14 * s, 0, 12),
        "LeftForeArm": (-22 + 8 * s, 0, 0), "RightForeArm": (-28 - 8 * s, 0, 0),
        "LeftHand": (20, 0, 0), "RightHand": (20, 0, 0),
    }


_WALK_FEET_X = {"Left": -0.11, "Right": 0.11}


def _crawl(t):
    """Face down, dragging the legs, pulling with one arm and then the other."""
    period = 2.4
    phase = (t / period) % 1.0
    wave = 2 * math.pi * phase
    s = math.sin(wave)
    pose = {
        "pos": (0.0, 0.14 + 0.01 * math.cos(2 * wave), 0.0),
        "Hips": (88, 0, 0), "Chest": (-44, 0, 0),
        "Neck": (-20, 10 * s, 0), "Head": (-18, 8 * s, 6),
        "LeftUpLeg": (3 + 3 * s, 0, -6), "RightUpLeg": (3 - 3 * s, 0, 6),
        "LeftLeg": (12 + 8 * s, 0, 0), "RightLeg": (12 - 8 * s, 0, 0),
        "LeftFoot": (45, 0, 0), "RightFoot": (45, 0, 0),
    }
    duty = 0.5
    reach = CRAWL_SPEED * duty * period
    for side, offset in (("Left", 0.0), ("Right", 0.5)):
        z, height, _ = _gait_foot((phase + offset) % 1.0, duty, reach, 0.08, 0.0)
        place_hand(pose, side, (side_sign(side) * 0.2, 0.06 + height, 0.6 + z))
    return pose


def _attack_stance(**changes):
    pose = stance(pos=(0.0, 0.93, 0.0), Hips=(6, 0, 0), Chest=(14, 0, 0), Neck=(-10, 0, 0),
                  Head=(-10, 0, 8), LeftArm=(-80, 0, -12), RightArm=(-80, 0, 12),
                  LeftForeArm=(-20, 0, 0), RightForeArm=(-20, 0, 0))
    pose.update(changes)
    return pose


ATTACK_FEET = {"Left": (-0.11, 0.12), "Right": (0.11, -0.1)}


class Keys:
    """Key poses eased into one another. A key may plant the feet (ankle spots) and the hands
    ((how far ahead of the shoulders, how far apart)); between two keys planting the same, the
    limbs are solved at every moment so they stay put. Otherwise the angles blend and the ground
    holds the body up: a pose that would dip below it is raised until it rests on it."""

    def __init__(self, keys):
        self.keys = []
        for key in keys:
            time, pose, feet = key[:3]
            hands = key[3] if len(key) > 3 else None
            pose = dict(pose)
            if feet:
                planted(pose, feet)
            if hands:
                hands_on_ground(pose, *hands)
            self.keys.append((time, pose, feet, hands))

    def __call__(self, t):
        keys = self.keys
        if t <= keys[0][0]:
            return dict(keys[0][1])
        for (t0, a, feet0, hands0), (t1, b, feet1, hands1) in zip(keys, keys[1:]):
            if t <= t1:
                u = smoothstep((t - t0) / (t1 - t0))
                pose = {name: lerp(a.get(name, (0, 0, 0)), b.get(name, (0, 0, 0)), u)
                        for name in set(a) | set(b)}
                if hands0 and hands1:
                    hands_on_ground(pose, *lerp(hands0, hands1, u))
                if feet0 and feet1:
                    planted(pose, {side: lerp(feet0[side], feet1[side], u) for side in SIDES})
                else:
                    dip = pose_lowest_point(pose)
                    if dip < 0:
                        x, y, z = pose["pos"]
                        pose["pos"] = (x, y - dip, z)
                return pose
        return dict(keys[-1][1])


def _hit():
    return Keys([
        (0.0, stance(), STANCE_FEET),
        (0.08, stance(pos=(0, 0.95, -0.05), Hips=(-4, 0, 0), Chest=(-14, 8, -4), Neck=(-15, 0, 0),
                      Head=(-20, -10, 0), LeftArm=(-95, 0, -35), RightArm=(-70, 0, 30),
                      LeftForeArm=(-40, 0, 0), RightForeArm=(-10, 0, 0), LeftHand=(-10, 0, 0),
                      RightHand=(-10, 0, 0)), STANCE_FEET),
        (0.25, stance(pos=(0, 0.93, -0.03), Hips=(0, 0, 0), Chest=(-4, 4, -2), Neck=(-8, 0, 0),
                      Head=(-5, -5, 6), LeftArm=(-60, 0, -15), RightArm=(-55, 0, 15)),
         STANCE_FEET),
        (0.7, stance(), STANCE_FEET),
    ])


def _falling_back():
    return Keys([
        (0.0, stance(), STANCE_FEET),
        (0.12, stance(pos=(0, 0.94, -0.06), Hips=(-6, 0, 0), Chest=(-16, 6, -4), Neck=(-15, 0, 0),
                      Head=(-22, -8, 0), LeftArm=(-100, 0, -40), RightArm=(-85, 0, 35)),
         STANCE_FEET),
        (0.4, stance(pos=(0, 0.62, -0.15), Hips=(-25, 0, 0), Chest=(-10, 0, 0), Neck=(-5, 0, 0),
                     Head=(10, 0, 0), LeftArm=(-100, 0, -40), RightArm=(-95, 0, 40),
                     LeftUpLeg=(-70, 0, -5), RightUpLeg=(-60, 0, 5), LeftLeg=(95, 0, 0),
                     RightLeg=(85, 0, 0), LeftFoot=(-10, 0, 0), RightFoot=(-10, 0, 0)), None),
        (0.7, stance(pos=(0, 0.17, -0.35), Hips=(-70, 0, 0), Chest=(-10, 0, 0), Neck=(10, 0, 0),
                     Head=(15, 0, 0), LeftArm=(-60, 0, -50), RightArm=(-60, 0, 50),
                     LeftUpLeg=(-55, 0, -5), RightUpLeg=(-50, 0, 5), LeftLeg=(60, 0, 0),
                     RightLeg=(55, 0, 0), LeftFoot=(0, 0, 0), RightFoot=(0, 0, 0)), None),
        (1.0, lying_on_back(-0.45), None),
    ])


def _falling_forward():
    return Keys([
        (0.0, stance(), STANCE_FEET),
        (0.15, stance(pos=(0, 0.92, 0.06), Hips=(15, 0, 0), Chest=(25, 0, 0),
                      LeftArm=(-95, 0, -15), RightArm=(-95, 0, 15)), STANCE_FEET),
        (0.45, stance(pos=(0, 0.6, 0.3), Hips=(45, 0, 0), Chest=(25, 0, 0), Neck=(-20, 0, 0),
                      Head=(-20, 0, 0), LeftArm=(-110, 0, -30), RightArm=(-110, 0, 30),
                      LeftForeArm=(-10, 0, 0), RightForeArm=(-10, 0, 0),
                      LeftUpLeg=(-20, 0, -4), RightUpLeg=(-15, 0, 4), LeftLeg=(60, 0, 0),
                      RightLeg=(55, 0, 0), LeftFoot=(20, 0, 0), RightFoot=(20, 0, 0)), None),
        (0.7, lying_on_front(0.55, pos=(0, 0.25, 0.55), Hips=(78, 0, 0), Chest=(5, 0, 0),
                             LeftLeg=(40, 0, 0), RightLeg=(35, 0, 0)), None, (0.12, 0.24)),
        (0.82, lying_on_front(0.58, pos=(0, 0.17, 0.58), Hips=(85, 0, 0), Chest=(4, 0, 0),
                              LeftLeg=(25, 0, 0), RightLeg=(20, 0, 0)), None, (0.08, 0.3)),
        (1.0, lying_on_front(0.6), None),
    ])


def _stand_up():
    """From flat on the back: sit up on the hands, feet drawn in, rock forward over the feet into
    a crouch and rise. The body starts behind the spot it rises on, as a body does."""
    behind = (-0.05, 0.3)
    return Keys([
        (0.0, lying_on_back(-0.45), None),
        (0.45, lying_on_back(-0.45, pos=(0, 0.13, -0.45), Hips=(-70, 0, 0), Chest=(30, 0, 0),
                             Neck=(10, 0, 0), Head=(5, 0, 0)), STANCE_FEET, behind),
        (0.9, stance(pos=(0, 0.16, -0.42), Hips=(-40, 0, 0), Chest=(45, 0, 0), Neck=(0, 0, 0),
                     Head=(-10, 0, 0)), STANCE_FEET, behind),
        (1.35, stance(pos=(0, 0.5, -0.15), Hips=(10, 0, 0), Chest=(45, 0, 0), Neck=(-25, 0, 0),
                      Head=(-20, 0, 0), LeftArm=(-50, 0, -15), RightArm=(-50, 0, 15)),
         STANCE_FEET),
        (1.8, stance(pos=(0, 0.8, -0.03), Hips=(15, 0, 0), Chest=(20, 0, 0)), STANCE_FEET),
        (2.2, stance(), STANCE_FEET),
    ])


def _death_backward():
    return Keys([
        (0.0, stance(), STANCE_FEET),
        (0.3, stance(pos=(0, 0.95, -0.02), Chest=(-10, 0, 5), Head=(-25, 0, 15),
                     LeftArm=(-70, 0, -20), RightArm=(-65, 0, 20)), STANCE_FEET),
        (0.8, stance(pos=(0, 0.55, -0.1), Hips=(-10, 0, 0), Chest=(5, 0, 0), Head=(20, 0, 10),
                     LeftArm=(-30, 0, -20), RightArm=(-30, 0, 20)), STANCE_FEET),
        (1.3, stance(pos=(0, 0.2, -0.35), Hips=(-60, 0, 0), Chest=(-5, 0, 0), Head=(20, 0, 10),
                     LeftArm=(-40, 0, -50), RightArm=(-40, 0, 50)), STANCE_FEET),
        (1.8, lying_on_back(-0.5, LeftArm=(8, 0, -60), Head=(5, -30, 0)), None),
    ])


def _death_forward():
    return Keys([
        (0.0, stance(), STANCE_FEET),
        (0.25, stance(Hips=(2, 0, 0), Chest=(-8, 0, 0), Head=(-20, 20, 0)), STANCE_FEET),
        (0.6, stance(pos=(0, 0.85, 0.12), Hips=(25, 0, 0), Chest=(20, 0, 0), Neck=(-5, 0, 0),
                     Head=(10, 0, 0), LeftArm=(-20, 0, -10), RightArm=(-20, 0, 10)), STANCE_FEET),
        (1.05, stance(pos=(0, 0.5, 0.45), Hips=(65, 0, 0), Chest=(15, 0, 0)), STANCE_FEET,
         (0.1, 0.24)),
        (1.2, lying_on_front(0.62, pos=(0, 0.2, 0.62), Hips=(82, 0, 0), Chest=(4, 0, 0),
                             LeftLeg=(25, 0, 0), RightLeg=(20, 0, 0)), None, (0.08, 0.3)),
        (1.6, lying_on_front(0.8), None),
    ])


def _kneel(**changes):
    pose = stance(pos=(0, 0.54, -0.05), Hips=(10, 0, 0), Chest=(35, 0, 0), Neck=(10, 0, 0),
                  Head=(20, 0, 20), LeftArm=(-15, 0, -5), RightArm=(-15, 0, 5),
                  LeftUpLeg=(-10, 0, -4), RightUpLeg=(-10, 0, 4), LeftLeg=(90, 0, 0),
                  RightLeg=(90, 0, 0), LeftFoot=(50, 0, 0), RightFoot=(50, 0, 0))
    pose.update(changes)
    return pose


def _death_to_knees():
    return Keys([
        (0.0, stance(), STANCE_FEET),
        (0.3, stance(pos=(0, 0.85, 0), Hips=(10, 0, 0), Chest=(30, 0, 0), Neck=(15, 0, 0),
                     Head=(20, 0, 20), LeftArm=(-10, 0, -5), RightArm=(-10, 0, 5)), STANCE_FEET),
        (0.7, _kneel(), None),
        (1.1, _kneel(pos=(0, 0.5, 0.0), Hips=(25, 0, 0), Chest=(40, 0, 0), Head=(30, 0, 20),
                     LeftArm=(-20, 0, -5), RightArm=(-20, 0, 5), LeftUpLeg=(-30, 0, -4),
                     RightUpLeg=(-30, 0, 4), LeftLeg=(95, 0, 0), RightLeg=(95, 0, 0)), None),
        (1.5, _kneel(pos=(0, 0.27, 0.3), Hips=(65, 0, 0), Chest=(25, 0, 0), Head=(10, 0, 10),
                     LeftUpLeg=(-25, 0, -4), RightUpLeg=(-25, 0, 4), LeftLeg=(50, 0, 0),
                     RightLeg=(50, 0, 0), LeftFoot=(40, 0, 0), RightFoot=(40, 0, 0)), None,
         (0.1, 0.24)),
        (1.65, lying_on_front(0.4, pos=(0, 0.18, 0.4), Hips=(84, 0, 0), Chest=(4, 0, 0),
                              LeftLeg=(30, 0, 0), RightLeg=(30, 0, 0)), None, (0.08, 0.3)),
        (1.9, lying_on_front(0.45, Head=(0, 50, 0)), None),
    ])


def _death_twisting():
    return Keys([
        (0.0, stance(), STANCE_FEET),
        (0.3, stance(pos=(0, 0.93, 0), Hips=(0, 25, 0), Chest=(-5, 30, 10), Head=(-20, 30, 10),
                     LeftArm=(-105, 0, -40), RightArm=(-30, 0, 20)), STANCE_FEET),
        (0.8, stance(pos=(0, 0.6, -0.15), Hips=(-15, 45, 0), Chest=(-10, 25, 15),
                     Head=(-10, 30, 10), LeftArm=(-90, 0, -50), RightArm=(-20, 0, 25)),
         STANCE_FEET),
        (1.3, stance(pos=(0, 0.2, -0.35), Hips=(-65, 60, 0), Chest=(-5, 20, 10),
                     Head=(10, 30, 0), LeftArm=(-40, 0, -70), RightArm=(-10, 0, 40),
                     LeftUpLeg=(-55, 0, -6), RightUpLeg=(-45, 0, 6), LeftLeg=(60, 0, 0),
                     RightLeg=(50, 0, 0), LeftFoot=(0, 0, 0), RightFoot=(0, 0, 0)), None),
        (1.8, lying_on_back(-0.45, Hips=(-90, 70, 0), Head=(0, 40, 0), LeftArm=(5, 0, -80),
                            RightArm=(6, 0, 30)), None),
    ])


def _fall_down():
    """Dropping from a roof: arms thrown up in the air, a hard landing in a crouch, up again."""
    airborne = stance(pos=(0, 1.05, 0), Hips=(-5, 0, 0), Chest=(-10, 0, 0), Head=(-20, 0, 5),
                      LeftArm=(-105, 0, -45), RightArm=(-100, 0, 50), LeftForeArm=(-30, 0, 0),
                      RightForeArm=(-30, 0, 0), LeftUpLeg=(-30, 0, -5), RightUpLeg=(-15, 0, 5),
                      LeftLeg=(50, 0, 0), RightLeg=(35, 0, 0), LeftFoot=(20, 0, 0),
                      RightFoot=(20, 0, 0))
    reaching = dict(airborne, pos=(0, 1.0, 0), LeftUpLeg=(-12, 0, -5), RightUpLeg=(-8, 0, 5), LeftLeg=(20, 0, 0),
                    RightLeg=(15, 0, 0), LeftFoot=(10, 0, 0), RightFoot=(10, 0, 0))
    return Keys([
        (0.0, airborne, None),
        (0.3, reaching, None),
        (0.36, stance(pos=(0, 0.9, 0.0), Hips=(10, 0, 0), Chest=(5, 0, 0), Head=(-20, 0, 5),
                      LeftArm=(-90, 0, -45), RightArm=(-95, 0, 45)), STANCE_FEET),
        (0.46, stance(pos=(0, 0.62, 0.0), Hips=(30, 0, 0), Chest=(30, 0, 0), Neck=(-20, 0, 0),
                      Head=(-20, 0, 5), LeftArm=(-40, 0, -35), RightArm=(-60, 0, 30)),
         STANCE_FEET),
        (0.8, stance(pos=(0, 0.58, 0.02), Hips=(35, 0, 0), Chest=(35, 0, 0), Neck=(-25, 0, 0),
                     Head=(-15, 0, 5), LeftArm=(-30, 0, -30), RightArm=(-50, 0, 25)), STANCE_FEET),
        (1.5, stance(), STANCE_FEET),
    ])


def _hanging(t):
    """Dangling from its hold: legs swinging loose, arms clawing at whoever comes near. The hanging
    zombie is held by its chest where its rest pose has it, so the hips and chest keep that pose
    and everything moves below and around them."""
    wave = 2 * math.pi * t / 3.0
    s, c = math.sin(wave), math.cos(wave)
    return {
        "pos": rest_position("Hips"),
        "Neck": (20, 0, 15), "Head": (15, 10 * s, 10),
        "LeftArm": (-70 + 12 * s, 0, -15), "RightArm": (-60 - 12 * s, 0, 15),
        "LeftForeArm": (-35 + 10 * c, 0, 0), "RightForeArm": (-30 - 10 * c, 0, 0),
        "LeftHand": (30, 0, 0), "RightHand": (30, 0, 0),
        "LeftUpLeg": (-8 + 8 * s, 0, -4), "RightUpLeg": (-4 - 8 * s, 0, 4),
        "LeftLeg": (15 + 10 * c, 0, 0), "RightLeg": (10 - 8 * c, 0, 0),
        "LeftFoot": (10, 0, 0), "RightFoot": (10, 0, 0),
    }


def _attack():
    return Keys([
        (0.0, _attack_stance(), ATTACK_FEET),
        (0.45, _attack_stance(pos=(0, 0.95, -0.04), Hips=(0, 0, 0), Chest=(-6, 0, 0),
                              Neck=(-6, 0, 0), Head=(-15, 0, 5), LeftArm=(-115, 0, -25),
                              RightArm=(-115, 0, 25), LeftForeArm=(-50, 0, 0),
                              RightForeArm=(-50, 0, 0), LeftHand=(-20, 0, 0),
                              RightHand=(-20, 0, 0)), ATTACK_FEET),
        (0.72, _attack_stance(pos=(0, 0.9, 0.06), Hips=(10, 0, 0), Chest=(28, 0, 0),
                              Neck=(-18, 0, 0), Head=(-8, 0, 5), LeftArm=(-40, 0, -8),
                              RightArm=(-40, 0, 8), LeftForeArm=(-10, 0, 0),
                              RightForeArm=(-10, 0, 0), LeftHand=(30, 0, 0),
                              RightHand=(30, 0, 0)), ATTACK_FEET),
        (1.0, _attack_stance(pos=(0, 0.91, 0.04), Hips=(9, 0, 0), Chest=(24, 0, 0),
                             LeftArm=(-55, 0, -10), RightArm=(-55, 0, 10)), ATTACK_FEET),
        (1.4, _attack_stance(), ATTACK_FEET),
    ])


ATTACK_BLOW_TIME = 0.72


def all_clips():
    walk_period, run_period = 2.0, 1.2
    return [
        Clip("idle", 3.0, True, _idle, [{"time": 1.5, "operation": "PlayEvent"}]),
        Clip("walk", walk_period, True,
             _cycle(walk_period, WALK_SPEED, 0.62, {"Left": 0.03, "Right": 0.06},
                    {"Left": 6.0, "Right": 10.0}, _WALK_FEET_X, _walk_body),
             gait=(WALK_SPEED, 0.62)),
        Clip("run", run_period, True,
             _cycle(run_period, RUN_SPEED, 0.5, {"Left": 0.1, "Right": 0.12},
                    {"Left": 15.0, "Right": 15.0}, _WALK_FEET_X, _run_body),
             gait=(RUN_SPEED, 0.5)),
        Clip("crawl", 2.4, True, _crawl),
        Clip("attack", 1.4, True, _attack(),
             [{"time": 0.3, "operation": "PlayEvent"},
              {"time": ATTACK_BLOW_TIME, "operation": "AttackEvent"}]),
        Clip("hit", 0.7, False, _hit()),
        Clip("falling_back", 1.0, False, _falling_back()),
        Clip("falling_forward", 1.0, False, _falling_forward()),
        Clip("stand_up", 2.2, False, _stand_up()),
        Clip("death_0", 1.8, False, _death_backward()),
        Clip("death_1", 1.6, False, _death_forward()),
        Clip("death_2", 1.9, False, _death_to_knees()),
        Clip("death_3", 1.8, False, _death_twisting()),
        Clip("fall_down", 1.5, False, _fall_down()),
        Clip("hanging", 3.0, True, _hanging, grounded=False),
    ]
