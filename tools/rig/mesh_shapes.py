"""Closed low-poly shapes for the body parts: lofted tubes, hollow shells and ellipsoids.

Every triangle is wound so that (b - a) x (c - a) points out of the solid, as the engine's meshes
are. Wall vertices carry smooth normals; cap vertices are separate, with flat normals.
"""

import math

from rig_math import add, cross, dot, normalize, scale, sub


class MeshBuilder:
    def __init__(self):
        self.positions = []
        self.normals = []
        self.indices = []

    def vertex(self, position, normal):
        self.positions.append(position)
        self.normals.append(normalize(normal))
        return len(self.positions) - 1

    def triangle(self, a, b, c, outward):
        """Adds (a, b, c), swapping the winding if it would face against `outward`."""
        pa, pb, pc = self.positions[a], self.positions[b], self.positions[c]
        if dot(cross(sub(pb, pa), sub(pc, pa)), outward) < 0:
            b, c = c, b
        self.indices.extend([a, b, c])

    def quad(self, a, b, c, d, outward):
        self.triangle(a, b, c, outward)
        self.triangle(a, c, d, outward)


def _ring_point(ring, basis, angle):
    center, ra, rb = ring
    u, v = basis
    return add(center, add(scale(u, ra * math.cos(angle)), scale(v, rb * math.sin(angle))))


def _ring_normal(ring, basis, angle):
    _, ra, rb = ring
    u, v = basis
    return add(scale(u, math.cos(angle) / max(ra, 1e-6)), scale(v, math.sin(angle) / max(rb, 1e-6)))


def _wall(mesh, rings, basis, sides, inward=False):
    """A tube through `rings` ((center, radius along u, radius along v) each); returns the vertex
    index rows so caps can be joined to them."""
    rows = []
    for ring in rings:
        row = []
        for k in range(sides):
            angle = 2.0 * math.pi * k / sides
            normal = _ring_normal(ring, basis, angle)
            row.append(mesh.vertex(_ring_point(ring, basis, angle), scale(normal, -1 if inward else 1)))
        rows.append(row)
    for i in range(len(rings) - 1):
        for k in range(sides):
            k1 = (k + 1) % sides
            a, b, c, d = rows[i][k], rows[i][k1], rows[i + 1][k1], rows[i + 1][k]
            middle = scale(add(rings[i][0], rings[i + 1][0]), 0.5)
            quad_centre = scale(add(mesh.positions[a], mesh.positions[c]), 0.5)
            outward = sub(quad_centre, middle)
            mesh.quad(a, b, c, d, scale(outward, -1) if inward else outward)
    return rows


def _cap(mesh, ring, basis, sides, outward):
    centre = mesh.vertex(ring[0], outward)
    row = [mesh.vertex(_ring_point(ring, basis, 2.0 * math.pi * k / sides), outward)
           for k in range(sides)]
    for k in range(sides):
        mesh.triangle(centre, row[k], row[(k + 1) % sides], outward)


def _annulus(mesh, outer_ring, inner_ring, basis, sides, outward):
    outer = [mesh.vertex(_ring_point(outer_ring, basis, 2.0 * math.pi * k / sides), outward)
             for k in range(sides)]
    inner = [mesh.vertex(_ring_point(inner_ring, basis, 2.0 * math.pi * k / sides), outward)
             for k in range(sides)]
    for k in range(sides):
        k1 = (k + 1) % sides
        mesh.quad(outer[k], outer[k1], inner[k1], inner[k], outward)


def _axis(rings):
    return normalize(sub(rings[-1][0], rings[0][0]))


def solid_loft(rings, basis, sides=8, mesh=None):
    """A closed tube with flat end caps."""
    mesh = mesh or MeshBuilder()
    axis = _axis(rings)
    _wall(mesh, rings, basis, sides)
    _cap(mesh, rings[0], basis, sides, scale(axis, -1))
    _cap(mesh, rings[-1], basis, sides, axis)
    return mesh


def hollow_loft(rings, basis, thickness, sides=8, mesh=None, closed_start=False):
    """A tube with a wall `thickness` thick: outer and inner surfaces joined by a ring at each end,
    so a cut end shows the skin's edge and whatever lies inside. With `closed_start` the first end
    is a cup's bottom instead: closed outside and in."""
    mesh = mesh or MeshBuilder()
    axis = _axis(rings)
    inner = [(c, max(ra - thickness, 0.002), max(rb - thickness, 0.002)) for c, ra, rb in rings]
    _wall(mesh, rings, basis, sides)
    _wall(mesh, inner, basis, sides, inward=True)
    if closed_start:
        _cap(mesh, rings[0], basis, sides, scale(axis, -1))
        _cap(mesh, inner[0], basis, sides, axis)
    else:
        _annulus(mesh, rings[0], inner[0], basis, sides, scale(axis, -1))
    _annulus(mesh, rings[-1], inner[-1], basis, sides, axis)
    return mesh


def ellipsoid(centre, radii, segments=10, stacks=6, mesh=None, inward=False):
    """A closed ellipsoid (a UV sphere with single poles)."""
    mesh = mesh or MeshBuilder()
    rx, ry, rz = radii

    def point(theta, phi):
        return (math.sin(theta) * math.cos(phi), math.cos(theta), math.sin(theta) * math.sin(phi))

    def place(unit):
        position = add(centre, (unit[0] * rx, unit[1] * ry, unit[2] * rz))
        normal = (unit[0] / rx, unit[1] / ry, unit[2] / rz)
        return mesh.vertex(position, scale(normal, -1) if inward else normal)

    top = place((0.0, 1.0, 0.0))
    bottom = place((0.0, -1.0, 0.0))
    rows = []
    for i in range(1, stacks):
        theta = math.pi * i / stacks
        rows.append([place(point(theta, 2.0 * math.pi * k / segments)) for k in range(segments)])

    def outward_of(*vertices):
        centroid = scale(add(add(mesh.positions[vertices[0]], mesh.positions[vertices[1]]),
                             mesh.positions[vertices[2]]), 1.0 / 3.0)
        direction = sub(centroid, centre)
        return scale(direction, -1) if inward else direction

    for k in range(segments):
        k1 = (k + 1) % segments
        mesh.triangle(top, rows[0][k], rows[0][k1], outward_of(top, rows[0][k], rows[0][k1]))
        last = rows[-1]
        mesh.triangle(bottom, last[k], last[k1], outward_of(bottom, last[k], last[k1]))
    for i in range(len(rows) - 1):
        for k in range(segments):
            k1 = (k + 1) % segments
            a, b, c, d = rows[i][k], rows[i][k1], rows[i + 1][k1], rows[i + 1][k]
            mesh.quad(a, b, c, d, outward_of(a, b, c))
    return mesh


def hollow_ellipsoid(centre, radii, thickness, segments=10, stacks=6):
    """Two nested ellipsoids: a shell whose inside faces inward (a scalp, a skull)."""
    mesh = ellipsoid(centre, radii, segments, stacks)
    inner = tuple(r - thickness for r in radii)
    return ellipsoid(centre, inner, segments, stacks, mesh=mesh, inward=True)


VERTICAL = ((1.0, 0.0, 0.0), (0.0, 0.0, 1.0))
ALONG_Z = ((1.0, 0.0, 0.0), (0.0, 1.0, 0.0))
