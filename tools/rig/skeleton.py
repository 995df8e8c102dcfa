"""The humanoid's skeleton and ragdoll: bone tree, rest pose, bodies, colliders and joints.

The rest pose is a plain standing pose: every bone's local rotation is the identity, so a bone's
axes are the model's (Y up, +Z forward, +X right; the zombie's left side is -X) and the clips
rotate from there. Bone positions are in the Model object's space, feet on y = 0.
"""

from rig_math import IDENTITY, add, euler, qmul, qrot

# (name, parent, local offset from the parent in metres), in BoneLinks order.
BONES = [
    ("Hips", None, (0.0, 0.98, 0.0)),
    ("Chest", "Hips", (0.0, 0.18, 0.0)),
    ("Neck", "Chest", (0.0, 0.30, 0.0)),
    ("Head", "Neck", (0.0, 0.12, 0.0)),
    ("HeadEnd", "Head", (0.0, 0.22, 0.0)),
    ("LeftUpLeg", "Hips", (-0.09, -0.05, 0.0)),
    ("LeftLeg", "LeftUpLeg", (0.0, -0.43, 0.0)),
    ("LeftFoot", "LeftLeg", (0.0, -0.42, 0.0)),
    ("RightUpLeg", "Hips", (0.09, -0.05, 0.0)),
    ("RightLeg", "RightUpLeg", (0.0, -0.43, 0.0)),
    ("RightFoot", "RightLeg", (0.0, -0.42, 0.0)),
    ("LeftArm", "Chest", (-0.205, 0.26, 0.0)),
    ("LeftForeArm", "LeftArm", (0.0, -0.30, 0.0)),
    ("LeftHand", "LeftForeArm", (0.0, -0.26, 0.0)),
    ("RightArm", "Chest", (0.205, 0.26, 0.0)),
    ("RightForeArm", "RightArm", (0.0, -0.30, 0.0)),
    ("RightHand", "RightForeArm", (0.0, -0.26, 0.0)),
]
BONE_NAMES = [name for name, _, _ in BONES]
PARENT = {name: parent for name, parent, _ in BONES}
OFFSET = {name: offset for name, _, offset in BONES}

THIGH = 0.43
SHIN = 0.42
UPPER_ARM = 0.30
FOREARM = 0.26
ANKLE_HEIGHT = 0.08


def bone_path(name):
    """Child names from Model: "Hips/Chest/Neck"."""
    parts = []
    while name is not None:
        parts.append(name)
        name = PARENT[name]
    return "/".join(reversed(parts))


def world_pose(hips_position, local_rotations):
    """Model-space (position, rotation) of every bone for a pose. `local_rotations` maps bone names
    to local rotations; bones left out keep the rest rotation."""
    world = {}
    for name, parent, offset in BONES:
        local = local_rotations.get(name, IDENTITY)
        if parent is None:
            world[name] = (hips_position, local)
        else:
            parent_position, parent_rotation = world[parent]
            world[name] = (add(parent_position, qrot(parent_rotation, offset)),
                           qmul(parent_rotation, local))
    return world


REST = world_pose(OFFSET["Hips"], {})


def rest_position(name):
    return REST[name][0]


# The 15 ragdoll bodies in RigidbodyLinks order: mass (kg), collider, joint to the parent body.
# Colliders are in the body's space, which is its bone's space at rest. Joint angles are degrees
# measured from the rest pose; a hinge bends by the right-hand rule about its axis, a character
# joint twists about its axis and swings about `swingAxis` (swing1) and the axis across both
# (swing2).
def _capsule(center_y, height, radius):
    return {"type": "CapsuleCollider",
            "fields": {"center": [0.0, center_y, 0.0], "radius": radius, "height": height,
                       "direction": 1}}


def _box(center, size):
    return {"type": "BoxCollider", "fields": {"center": list(center), "size": list(size)}}


def _character(parent, axis, swing_axis, twist, swing1, swing2):
    return {"type": "CharacterJoint", "parent": parent,
            "fields": {"axis": list(axis), "swingAxis": list(swing_axis),
                       "lowTwistLimit": twist[0], "highTwistLimit": twist[1],
                       "swing1Limit": swing1, "swing2Limit": swing2}}


def _hinge(parent, axis, low, high):
    return {"type": "HingeJoint", "parent": parent,
            "fields": {"axis": list(axis), "useLimits": True, "limits": {"min": low, "max": high}}}


def _arm(side):
    prefix = "Left" if side < 0 else "Right"
    return [
        (prefix + "Arm", 2.2, _capsule(-0.15, 0.34, 0.05),
         _character("Chest", (0, -1, 0), (1, 0, 0), (-70, 70), 125, 90)),
        (prefix + "ForeArm", 1.3, _capsule(-0.125, 0.27, 0.04),
         _hinge(prefix + "Arm", (-1, 0, 0), -3, 145)),
        (prefix + "Hand", 0.5, _box((0.0, -0.08, 0.0), (0.04, 0.17, 0.09)),
         _character(prefix + "ForeArm", (0, -1, 0), (1, 0, 0), (-60, 60), 70, 35)),
    ]


def _leg(side):
    prefix = "Left" if side < 0 else "Right"
    return [
        (prefix + "UpLeg", 7.5, _capsule(-0.215, 0.45, 0.07),
         _character("Hips", (0, -1, 0), (1, 0, 0), (-35, 35), 110, 50)),
        (prefix + "Leg", 3.3, _capsule(-0.21, 0.44, 0.055),
         _hinge(prefix + "UpLeg", (1, 0, 0), -3, 140)),
        (prefix + "Foot", 1.0, _box((0.0, -0.04, 0.06), (0.10, 0.08, 0.25)),
         _character(prefix + "Leg", (0, 0, 1), (1, 0, 0), (-25, 25), 50, 25)),
    ]


_BODIES = [
    ("Hips", 12.5, _box((0.0, -0.01, 0.0), (0.28, 0.22, 0.20)), None),
    ("Chest", 20.0, _box((0.0, 0.12, 0.0), (0.30, 0.36, 0.22)),
     _character("Hips", (0, 1, 0), (1, 0, 0), (-35, 35), 50, 35)),
    ("Head", 5.5, _capsule(0.11, 0.26, 0.11),
     _character("Chest", (0, 1, 0), (1, 0, 0), (-70, 70), 60, 40)),
] + _leg(-1) + _leg(1) + _arm(-1) + _arm(1)

BODY_NAMES = ["Hips", "Chest", "Head", "LeftUpLeg", "LeftLeg", "LeftFoot", "RightUpLeg",
              "RightLeg", "RightFoot", "LeftArm", "LeftForeArm", "LeftHand", "RightArm",
              "RightForeArm", "RightHand"]
BODIES = sorted(_BODIES, key=lambda body: BODY_NAMES.index(body[0]))


def body_chain(name):
    """The bones whose local rotations lie between a body and its parent body (Head's joint spans
    Neck and Head)."""
    return ["Neck", "Head"] if name == "Head" else [name]


def lowest_point(body, world):
    """The lowest point (y) of a body's collider with the bones posed as `world`."""
    name, _, collider, _ = body
    position, rotation = world[name]
    fields = collider["fields"]
    centre = fields["center"]
    if collider["type"] == "CapsuleCollider":
        half = max(fields["height"] / 2 - fields["radius"], 0.0)
        ends = [add(position, qrot(rotation, (centre[0], centre[1] + d, centre[2])))
                for d in (-half, half)]
        return min(end[1] for end in ends) - fields["radius"]
    size = fields["size"]
    corners = [(centre[0] + sx * size[0] / 2, centre[1] + sy * size[1] / 2,
                centre[2] + sz * size[2] / 2)
               for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    return min(add(position, qrot(rotation, corner))[1] for corner in corners)


def pose_lowest_point(pose, bodies=None):
    """The lowest collider point of a pose (see poses.py) above the ground at y = 0, of every
    body or of those named."""
    local = {name: euler(*angles) for name, angles in pose.items() if name != "pos"}
    world = world_pose(pose["pos"], local)
    return min(lowest_point(body, world) for body in BODIES
               if bodies is None or body[0] in bodies)
