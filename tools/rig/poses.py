"""Poses and the leg and arm solvers the clips are built from.

A pose is a dict: "pos" is the local position of Hips in Model space, and each bone name maps to
its local rotation as Euler degrees (x, y, z) in the engine's order. A bone left out keeps its
rest rotation. Positive X turns a bone's top toward +Z: a spine bends forward, a thigh or an arm
hanging down swings backward, a knee bends; an elbow bends with negative X.
"""

import math

from rig_math import euler, qconj, qmul, qrot, sub
from skeleton import ANKLE_HEIGHT, FOREARM, OFFSET, SHIN, THIGH, UPPER_ARM, pose_lowest_point

SIDES = ("Left", "Right")


def side_sign(side):
    return -1.0 if side == "Left" else 1.0


def _planar(dy, dz, first, second, bend):
    """Two-bone solve in a YZ plane for a chain hanging along -Y: the first bone's X angle and the
    joint's (degrees). `bend` +1 folds the joint backward (a knee), -1 forward (an elbow)."""
    reach = min(max(math.hypot(dy, dz), abs(first - second) + 0.01), first + second - 0.003)
    toward = math.atan2(-dz, -dy)
    interior = math.acos(max(-1.0, min(1.0, (first ** 2 + second ** 2 - reach ** 2) /
                                        (2 * first * second))))
    spread = math.acos(max(-1.0, min(1.0, (first ** 2 + reach ** 2 - second ** 2) /
                                      (2 * first * reach))))
    upper = toward - bend * spread
    joint = bend * (math.pi - interior)
    return math.degrees(upper), math.degrees(joint)


def _pitch(angles):
    return angles[0] if angles else 0.0


FOOT_BEND_LIMIT = 46.0  # degrees the ankle is asked to bend, short of the joint's 50
TOE = 0.185  # how far the toes reach ahead of the ankle
HEEL = 0.065  # how far the heel reaches behind the ankle


def place_foot(pose, side, ankle, foot_pitch=0.0):
    """Sets the leg so the ankle reaches `ankle` (Model space) with the foot pitched `foot_pitch`
    degrees (0 flat, positive toes down). Where the ankle cannot bend that far (a deep crouch),
    the heel comes up and the ankle rises so the toes stay where the sole was. The hips must not
    roll (no Z angle) for the solve to be exact in height."""
    hips = euler(*pose.get("Hips", (0, 0, 0)))
    hip = [p + o for p, o in zip(pose["pos"], qrot(hips, OFFSET[side + "UpLeg"]))]
    target, pitch = list(ankle), foot_pitch
    for _ in range(4):
        local = qrot(qconj(hips), sub(tuple(target), hip))
        thigh, knee = _planar(local[1], local[2], THIGH, SHIN, 1)
        bend = pitch - _pitch(pose.get("Hips")) - thigh - knee
        if abs(bend) <= FOOT_BEND_LIMIT:
            break
        pitch += math.copysign(abs(bend) - FOOT_BEND_LIMIT, -bend)
        radians = math.radians(pitch)
        lowest_sole = max(ANKLE_HEIGHT * math.cos(radians) + TOE * math.sin(radians),
                          ANKLE_HEIGHT * math.cos(radians) - HEEL * math.sin(radians))
        target[1] = ankle[1] - ANKLE_HEIGHT + lowest_sole
    pose[side + "UpLeg"] = (thigh, 0.0, 0.0)
    pose[side + "Leg"] = (knee, 0.0, 0.0)
    pose[side + "Foot"] = (max(-FOOT_BEND_LIMIT, min(FOOT_BEND_LIMIT, bend)), 0.0, 0.0)


def place_hand(pose, side, wrist, hand_pitch=-90.0, wrist_limit=60.0):
    """Sets the arm so the wrist reaches `wrist`, the hand pitched toward `hand_pitch` (world, -90
    = fingers forward) as far as the wrist allows. Hips and Chest must not roll."""
    hips = euler(*pose.get("Hips", (0, 0, 0)))
    chest = qmul(hips, euler(*pose.get("Chest", (0, 0, 0))))
    chest_position = [p + o for p, o in zip(pose["pos"], qrot(hips, OFFSET["Chest"]))]
    shoulder = [p + o for p, o in zip(chest_position, qrot(chest, OFFSET[side + "Arm"]))]
    local = qrot(qconj(chest), sub(wrist, shoulder))
    upper, elbow = _planar(local[1], local[2], UPPER_ARM, FOREARM, -1)
    abduction = pose.get(side + "Arm", (0, 0, 0))[2]
    pose[side + "Arm"] = (upper, 0.0, abduction)
    pose[side + "ForeArm"] = (elbow, 0.0, 0.0)
    above = _pitch(pose.get("Hips")) + _pitch(pose.get("Chest")) + upper + elbow
    pose[side + "Hand"] = (max(-wrist_limit, min(wrist_limit, hand_pitch - above)), 0.0, 0.0)


def hands_on_ground(pose, ahead, spread=0.24):
    """Puts both palms on the ground `ahead` of the shoulders (catching a fall, pushing up)."""
    hips = euler(*pose.get("Hips", (0, 0, 0)))
    chest = qmul(hips, euler(*pose.get("Chest", (0, 0, 0))))
    chest_position = [p + o for p, o in zip(pose["pos"], qrot(hips, OFFSET["Chest"]))]
    shoulder_z = chest_position[2] + qrot(chest, OFFSET["LeftArm"])[2]
    fingers = -90.0 if ahead >= 0 else 90.0  # pointing away from the body
    for side in SIDES:
        height = 0.05
        for _ in range(3):
            place_hand(pose, side, (side_sign(side) * spread, height, shoulder_z + ahead), fingers)
            # Where the wrist cannot turn the palm flat, the fingertips rest on the ground.
            dip = pose_lowest_point(pose, [side + "Hand"])
            if dip >= -0.002:
                break
            height -= dip
    return pose


def planted(pose, feet, lifts=None):
    """Plants both feet flat at (x, z) ankle spots; `lifts` raises a foot (height, pitch)."""
    for side in SIDES:
        x, z = feet[side]
        height, pitch = (lifts or {}).get(side, (0.0, 0.0))
        place_foot(pose, side, (x, ANKLE_HEIGHT + height, z), pitch)
    return pose


STANCE_FEET = {"Left": (-0.11, 0.06), "Right": (0.11, -0.04)}


def stance(**changes):
    """The zombie's upright stance: hunched, head lolling, arms half raised, knees soft."""
    pose = {
        "pos": (0.0, 0.95, 0.0),
        "Hips": (5, 0, 0), "Chest": (12, 0, 0), "Neck": (-6, 0, 0), "Head": (-8, 0, 12),
        "LeftArm": (-50, 0, -10), "RightArm": (-42, 0, 9),
        "LeftForeArm": (-25, 0, 0), "RightForeArm": (-18, 0, 0),
        "LeftHand": (20, 0, 0), "RightHand": (25, 0, 0),
    }
    pose.update(changes)
    return pose


def lying_on_back(z=0.0, **changes):
    """Flat on the back, head toward -Z, arms spread on the ground."""
    pose = {
        "pos": (0.0, 0.115, z),
        "Hips": (-90, 0, 0), "Chest": (-2, 0, 0), "Neck": (4, 0, 0), "Head": (0, 25, 0),
        "LeftArm": (10, 0, -45), "RightArm": (10, 0, 45),
        "LeftForeArm": (-20, 0, 0), "RightForeArm": (-15, 0, 0),
        "LeftUpLeg": (0, 0, -8), "RightUpLeg": (0, 0, 8),
        "LeftLeg": (6, 0, 0), "RightLeg": (4, 0, 0),
        "LeftFoot": (-6, 0, 0), "RightFoot": (-4, 0, 0),
    }
    pose.update(changes)
    return pose


def lying_on_front(z=0.0, **changes):
    """Face down, head toward +Z and turned onto a cheek, arms flung out, toes tucked."""
    pose = {
        "pos": (0.0, 0.125, z),
        "Hips": (90, 0, 0), "Chest": (2, 0, 0), "Neck": (-12, 0, 0), "Head": (0, -55, 0),
        "LeftArm": (-6, 0, -80), "RightArm": (-6, 0, 75),
        "LeftForeArm": (-3, 0, 0), "RightForeArm": (-2, 0, 0),
        "LeftUpLeg": (2, 0, -6), "RightUpLeg": (2, 0, 6),
        "LeftLeg": (8, 0, 0), "RightLeg": (10, 0, 0),
        "LeftFoot": (45, 0, 0), "RightFoot": (45, 0, 0),
    }
    pose.update(changes)
    return pose
