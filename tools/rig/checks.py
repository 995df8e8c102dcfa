"""Numerical checks of the rig and its clips, run before anything is written.

- Rest pose: feet on the ground, bones where the meshes expect them.
- Every sample of a clip played on the floor: no collider below the ground; every joint within its ragdoll limits (with a
  little slack, as the muscles are soft).
- Clips that end lying down end on the ground, not above it.
- Walk and run: a planted foot stays put while the mover carries the zombie at its speed, and it
  touches the ground.
"""

import math

from controller import sample_times
from rig_math import (add, cross, dot, euler, length, normalize, qmul, rotation_vector, scale, sub,
                      swing_twist)
from skeleton import BODIES, REST, body_chain, lowest_point, world_pose

GROUND_TOLERANCE = 0.015
LIMIT_SLACK_DEGREES = 5.0
LYING_CLIPS = ("falling_back", "falling_forward", "death_0", "death_1", "death_2", "death_3")


def _quats(pose):
    return {name: euler(*angles) for name, angles in pose.items() if name != "pos"}


def _joint_excess(body, local):
    """How far (degrees) a body's rotation relative to its parent body lies beyond its joint's
    limits; 0 inside."""
    name, _, _, joint = body
    relative = (1.0, 0.0, 0.0, 0.0)
    for bone in body_chain(name):
        relative = qmul(relative, local.get(bone, (1.0, 0.0, 0.0, 0.0)))
    fields = joint["fields"]
    axis = normalize(tuple(fields["axis"]))
    if joint["type"] == "HingeJoint":
        vector = rotation_vector(relative)
        angle = dot(vector, axis)
        off_axis = math.sqrt(max(dot(vector, vector) - angle * angle, 0.0))
        limits = fields["limits"]
        beyond = max(limits["min"] - angle, angle - limits["max"], 0.0)
        return max(beyond, off_axis)
    swing, twist = swing_twist(relative, axis)
    beyond_twist = max(fields["lowTwistLimit"] - twist, twist - fields["highTwistLimit"], 0.0)
    swing_axis = normalize(tuple(fields["swingAxis"]))
    third = cross(swing_axis, axis)
    vector = rotation_vector(swing)
    s1, s2 = dot(vector, swing_axis), dot(vector, third)
    l1, l2 = fields["swing1Limit"], fields["swing2Limit"]
    ellipse = math.sqrt((s1 / l1) ** 2 + (s2 / l2) ** 2)
    swing_angle = math.sqrt(s1 * s1 + s2 * s2)
    beyond_swing = swing_angle * (1 - 1 / ellipse) if ellipse > 1 else 0.0
    return max(beyond_twist, beyond_swing)


def _rest_shape(body):
    """A body's collider at rest, in Model space: ("box", min, max) or ("capsule", bottom, top,
    radius). Rest rotations are the identity, so boxes are axis-aligned and capsules upright."""
    name, _, collider, _ = body
    position = REST[name][0]
    fields = collider["fields"]
    centre = add(position, tuple(fields["center"]))
    if collider["type"] == "BoxCollider":
        half = tuple(s / 2 for s in fields["size"])
        return ("box", tuple(c - h for c, h in zip(centre, half)),
                tuple(c + h for c, h in zip(centre, half)))
    half = max(fields["height"] / 2 - fields["radius"], 0.0)
    return ("capsule", add(centre, (0, -half, 0)), add(centre, (0, half, 0)), fields["radius"])


def _gap(a, b):
    """Distance between two rest shapes (negative or zero when they overlap), sampled along the
    capsules' axes."""
    def points(shape):
        if shape[0] == "box":
            return [(None, shape)]
        bottom, top, radius = shape[1], shape[2], shape[3]
        return [(add(bottom, scale(sub(top, bottom), i / 20.0)), radius) for i in range(21)]

    def distance(p, q):
        (pa, ra), (pb, rb) = p, q
        if pa is None and pb is None:
            box_a, box_b = ra, rb
            return max(max(box_a[1][i] - box_b[2][i], box_b[1][i] - box_a[2][i]) for i in range(3))
        if pa is None:
            pa, ra, pb, rb = pb, rb, pa, ra
        if pb is None:
            box = rb
            outside = [max(box[1][i] - pa[i], 0.0, pa[i] - box[2][i]) for i in range(3)]
            return length(tuple(outside)) - ra
        return length(sub(pa, pb)) - ra - rb

    return min(distance(p, q) for p in points(a) for q in points(b))


def check_rest(problems, report):
    lowest = min(lowest_point(body, REST) for body in BODIES)
    report.append("rest pose: lowest collider point %.3f m, head top %.2f m"
                  % (lowest, REST["HeadEnd"][0][1]))
    if abs(lowest) > 0.002:
        problems.append("rest pose: the feet are not on the ground (lowest point %.3f)" % lowest)
    # Bodies that are not jointed together must not start inside one another, or they fly apart
    # the moment a ragdoll's bones are let collide.
    jointed = {(name, joint["parent"]) for name, _, _, joint in BODIES if joint}
    closest = (1.0, "")
    for i, a in enumerate(BODIES):
        for b in BODIES[i + 1:]:
            if (a[0], b[0]) in jointed or (b[0], a[0]) in jointed:
                continue
            gap = _gap(_rest_shape(a), _rest_shape(b))
            closest = min(closest, (gap, "%s and %s" % (a[0], b[0])))
            if gap < 0:
                problems.append("rest pose: %s and %s overlap by %.3f m" % (a[0], b[0], -gap))
    report.append("rest pose: closest unjointed colliders %s, %.3f m apart"
                  % (closest[1], closest[0]))


def _foot_slip(clip, samples):
    """Largest drift of a planted ankle in the world while the mover carries the zombie."""
    speed, _ = clip.gait
    worst, lowest_sole = 0.0, 1.0
    for side in ("Left", "Right"):
        planted_z = []
        for t, world in samples:
            ankle = world[side + "Foot"][0]
            if ankle[1] < 0.0801:
                planted_z.append(ankle[2] + speed * t)
            else:
                if len(planted_z) > 1:
                    worst = max(worst, max(planted_z) - min(planted_z))
                planted_z = []
        if len(planted_z) > 1:
            worst = max(worst, max(planted_z) - min(planted_z))
    return worst


def check_clip(clip, problems, report):
    worst_ground, worst_ground_name = 1.0, ""
    worst_joint, worst_joint_name = 0.0, ""
    samples = []
    for t in sample_times(clip):
        pose = clip.pose_at(t)
        local = _quats(pose)
        world = world_pose(pose["pos"], local)
        samples.append((t, world))
        for body in BODIES:
            lowest = lowest_point(body, world)
            if lowest < worst_ground:
                worst_ground, worst_ground_name = lowest, "%s at %.2f s" % (body[0], t)
        for body in BODIES:
            if body[3] is None:
                continue
            excess = _joint_excess(body, local)
            if excess > worst_joint:
                worst_joint, worst_joint_name = excess, "%s at %.2f s" % (body[0], t)
    line = "%-15s lowest point %+.3f m (%s), worst joint excess %.1f deg %s" % (
        clip.name, worst_ground, worst_ground_name, worst_joint, worst_joint_name)
    if clip.grounded and worst_ground < -GROUND_TOLERANCE:
        problems.append("%s: %s goes %.3f m below the ground"
                        % (clip.name, worst_ground_name, -worst_ground))
    if worst_joint > LIMIT_SLACK_DEGREES:
        problems.append("%s: %s is %.1f degrees beyond its joint limits"
                        % (clip.name, worst_joint_name, worst_joint))
    if clip.name in LYING_CLIPS:
        end = min(lowest_point(body, samples[-1][1]) for body in BODIES)
        hips = samples[-1][1]["Hips"][0][1]
        line += ", ends lying (hips %.2f m, lowest %.3f m)" % (hips, end)
        if end > 0.04 or hips > 0.2:
            problems.append("%s: ends above the ground (lowest %.3f m)" % (clip.name, end))
    if clip.gait:
        speed, duty = clip.gait
        slip = _foot_slip(clip, samples)
        stride = speed * clip.length
        soles = min(min(world[side + "Foot"][0][1] for _, world in samples)
                    for side in ("Left", "Right"))
        line += ", stride %.2f m (step %.2f m) at %.1f m/s, planted foot drifts %.3f m" % (
            stride, stride / 2, speed, slip)
        if slip > 0.01:
            problems.append("%s: a planted foot slides %.3f m" % (clip.name, slip))
        if abs(soles - 0.08) > 0.002:
            problems.append("%s: the ankles never come down to standing height" % clip.name)
    report.append(line)


def run_checks(clips):
    problems, report = [], []
    check_rest(problems, report)
    for clip in clips:
        check_clip(clip, problems, report)
    return problems, report

