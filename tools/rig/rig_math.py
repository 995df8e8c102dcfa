"""Vectors and quaternions for the rig generator (standard library only).

Quaternions are tuples (w, x, y, z); vectors are tuples (x, y, z). Axes follow the engine: Y up,
+Z forward, +X right. Euler angles are degrees applied as the engine reads authored ones:
rotation = Ry * Rx * Rz.
"""

import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def normalize(a):
    n = length(a)
    return scale(a, 1.0 / n) if n > 1e-12 else (0.0, 0.0, 0.0)


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


IDENTITY = (1.0, 0.0, 0.0, 0.0)


def axis_angle(axis, degrees):
    axis = normalize(axis)
    half = math.radians(degrees) * 0.5
    s = math.sin(half)
    return (math.cos(half), axis[0] * s, axis[1] * s, axis[2] * s)


def qmul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (
        aw * bw - ax * bx - ay * by - az * bz,
        aw * bx + ax * bw + ay * bz - az * by,
        aw * by - ax * bz + ay * bw + az * bx,
        aw * bz + ax * by - ay * bx + az * bw,
    )


def qconj(q):
    return (q[0], -q[1], -q[2], -q[3])


def qnormalize(q):
    n = math.sqrt(sum(c * c for c in q))
    return tuple(c / n for c in q)


def qrot(q, v):
    p = qmul(qmul(q, (0.0, v[0], v[1], v[2])), qconj(q))
    return (p[1], p[2], p[3])


def euler(x=0.0, y=0.0, z=0.0):
    """The engine's authored Euler order: Ry * Rx * Rz, degrees."""
    return qmul(qmul(axis_angle((0, 1, 0), y), axis_angle((1, 0, 0), x)), axis_angle((0, 0, 1), z))


def angle_of(q):
    """The rotation angle of q in degrees, 0..180."""
    w = min(1.0, abs(q[0]))
    return math.degrees(2.0 * math.acos(w))


def swing_twist(q, axis):
    """Splits q into swing * twist, twist about `axis`. Returns (swing, twist angle in degrees)."""
    axis = normalize(axis)
    projection = dot((q[1], q[2], q[3]), axis)
    twist = (q[0], axis[0] * projection, axis[1] * projection, axis[2] * projection)
    n = math.sqrt(sum(c * c for c in twist))
    if n < 1e-9:
        twist = IDENTITY
        twist_degrees = 180.0
    else:
        twist = tuple(c / n for c in twist)
        twist_degrees = math.degrees(2.0 * math.atan2(dot((twist[1], twist[2], twist[3]), axis),
                                                      twist[0]))
        if twist_degrees > 180.0:
            twist_degrees -= 360.0
        if twist_degrees < -180.0:
            twist_degrees += 360.0
    swing = qmul(q, qconj(twist))
    return swing, twist_degrees


def rotation_vector(q):
    """Axis times angle (degrees) of q, taking the shorter way round."""
    if q[0] < 0:
        q = tuple(-c for c in q)
    s = math.sqrt(q[1] ** 2 + q[2] ** 2 + q[3] ** 2)
    if s < 1e-12:
        return (0.0, 0.0, 0.0)
    angle = math.degrees(2.0 * math.atan2(s, q[0]))
    return (q[1] / s * angle, q[2] / s * angle, q[3] / s * angle)


def smoothstep(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3.0 - 2.0 * t)


def quat_json(q):
    """[x, y, z, w] as the engine reads a quaternion, rounded, w kept non-negative."""
    q = qnormalize(q)
    if q[0] < 0:
        q = tuple(-c for c in q)
    return [round(q[1], 5), round(q[2], 5), round(q[3], 5), round(q[0], 5)]


def vec_json(v, digits=4):
    return [round(c, digits) + 0.0 for c in v]
