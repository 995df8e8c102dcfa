"""The zombie's looks: a colour palette texture, the skins (replacement meshes whose texture
coordinates pick other palette colours, so a skin changes clothes and skin tone without a
material of its own) and the face textures the EmotionController switches.

Every body part whose colour a skin may change (skin, shirt, trousers, shoes) is drawn with the
white "palette" material; all its vertices sample one palette cell. The scalp is drawn with a face
texture holding one face per skin tone, one above the other; a skin's scalp mesh maps the front
of the head into its tone's band. Flesh, bone and organs keep their own plain materials.
"""

import math

from body_parts import FLESH, SHIRT, SHOES, SKIN, TROUSERS
from skeleton import rest_position

PALETTE_TEXTURE = "zombie/palette"
PALETTE_CELLS = 8  # cells per side
PALETTE_CELL_PIXELS = 4
PALETTE_MATERIAL = "palette"
FACE_MATERIAL = "face"
FACE_SIZE = 64  # pixels per face, square
PAINTED = (SKIN, SHIRT, TROUSERS, SHOES)

# Skin tones, in the order of the face texture's bands (top band first): the dead's colours,
# none of them a living person's.
TONES = {
    "grey_green": (0.47, 0.56, 0.38),
    "jaundiced": (0.74, 0.67, 0.3),
    "bruised": (0.55, 0.42, 0.55),
    "blue_grey": (0.46, 0.54, 0.64),
    "ashen": (0.7, 0.72, 0.66),
    "necrotic": (0.34, 0.4, 0.27),
}
CLOTH = {
    "shirt_slate": (0.4, 0.44, 0.54),
    "trousers_mud": (0.3, 0.27, 0.21),
    "shoes_dark": (0.15, 0.12, 0.1),
    "flannel_red": (0.68, 0.12, 0.1),
    "denim": (0.2, 0.3, 0.55),
    "boots_brown": (0.38, 0.22, 0.1),
    "poncho_yellow": (0.92, 0.68, 0.12),
    "linen_white": (0.86, 0.84, 0.76),
    "shoes_black": (0.06, 0.06, 0.06),
    "hivis_orange": (1.0, 0.42, 0.04),
    "overall_navy": (0.12, 0.15, 0.32),
    "boots_yellow": (0.78, 0.62, 0.12),
    "trousers_green": (0.2, 0.38, 0.16),
}
BASE_COLOURS = dict(TONES, **CLOTH)
# Every colour also comes soiled (grime on clothes, rot on skin) and soaked in blood; a torn
# wound shows raw flesh.
SOIL = (0.16, 0.14, 0.06)
BLOOD = (0.34, 0.01, 0.02)
WOUND = (0.5, 0.03, 0.04)


def _mix(a, b, t):
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))


def _variants():
    colours = {}
    for name, colour in BASE_COLOURS.items():
        colours[name] = colour
        colours[name + "_soiled"] = _mix(colour, SOIL, 0.45)
        colours[name + "_bloody"] = _mix(colour, BLOOD, 0.7)
    colours["wound"] = WOUND
    return colours


COLOURS = _variants()
COLOUR_CELL = {name: index for index, name in enumerate(COLOURS)}
assert len(COLOURS) <= PALETTE_CELLS * PALETTE_CELLS, "the palette has no room for every colour"


class Look:
    """What one skin wears. `sleeves` False: the upper arms show the skin tone; `bare_torso`:
    so does the chest; `barefoot`: so do the feet. `gore` scales how much of it is soiled, torn
    and bloody; `bulk` widens the body's skin and flesh about each bone (bone -> factor)."""

    def __init__(self, tone, shirt, trousers, shoes, sleeves=True, bare_torso=False,
                 barefoot=False, gore=1.0, bulk=None):
        self.tone, self.shirt, self.trousers, self.shoes = tone, shirt, trousers, shoes
        self.sleeves, self.bare_torso, self.barefoot = sleeves, bare_torso, barefoot
        self.gore, self.bulk = gore, bulk or {}

    def colour_of(self, part):
        slot = part.material
        if slot == SHIRT and (self.bare_torso or (not self.sleeves and "Arm" in part.name)):
            return self.tone
        if slot == SHOES and self.barefoot:
            return self.tone
        return {SKIN: self.tone, SHIRT: self.shirt, TROUSERS: self.trousers,
                SHOES: self.shoes}[slot]


# The boss: a bloated hulk, belly and shoulders far out past the frame, arms like thighs, the
# head left small on a thick neck.
BOSS_BULK = {"Hips": (1.3, 1.35, 1.25), "Chest": (1.4, 1.6, 1.25), "Neck": (1.5, 1.4, 1.4),
             "LeftArm": (1.5,) * 3, "RightArm": (1.5,) * 3, "LeftForeArm": (1.4,) * 3,
             "RightForeArm": (1.4,) * 3, "LeftHand": (1.35,) * 3, "RightHand": (1.35,) * 3,
             "LeftUpLeg": (1.3,) * 3, "RightUpLeg": (1.3,) * 3, "LeftLeg": (1.22,) * 3,
             "RightLeg": (1.22,) * 3, "LeftFoot": (1.15,) * 3, "RightFoot": (1.15,) * 3}

DEFAULT_LOOK = Look("grey_green", "shirt_slate", "trousers_mud", "shoes_dark")
# Skin folder -> (look, the EnemySkinType values that wear it).
SKINS = {
    "redneck": (Look("jaundiced", "flannel_red", "denim", "boots_brown"),
                ["RedneckSlow", "RedneckFast"]),
    "mexican": (Look("bruised", "poncho_yellow", "linen_white", "shoes_black", gore=1.3),
                ["MexicanSlow", "MexicanFast"]),
    "worker": (Look("blue_grey", "hivis_orange", "overall_navy", "boots_yellow", sleeves=False),
               ["WorkerSlow", "WorkerFast"]),
    "gromp": (Look("ashen", "shirt_slate", "trousers_green", "shoes_dark", bare_torso=True,
                   barefoot=True, gore=1.2), ["Gromp"]),
    "fat": (Look("necrotic", "shirt_slate", "trousers_mud", "shoes_dark", bare_torso=True,
                 gore=1.6, bulk=BOSS_BULK), ["ZombieFatDefault"]),
}


def material_of(part):
    if part.name == "Head_Skin":
        return FACE_MATERIAL
    return PALETTE_MATERIAL if part.material in PAINTED else part.material


def _cell_uv(colour):
    index = COLOUR_CELL[colour]
    column, row = index % PALETTE_CELLS, index // PALETTE_CELLS
    # Texture rows run top down; v runs bottom up.
    return ((column + 0.5) / PALETTE_CELLS, 1.0 - (row + 0.5) / PALETTE_CELLS)


def _face_band(tone):
    band = list(TONES).index(tone)
    top = 1.0 - band / len(TONES)
    return top - 1.0 / len(TONES), top


HEAD_CENTRE = (0.0, 1.69, 0.01)
HEAD_RADII = (0.095, 0.125, 0.11)


def _face_uv(position, band):
    """Front of the head projected straight onto the face, its band squeezed into the tone's."""
    bottom, top = band
    u = 0.5 + (position[0] - HEAD_CENTRE[0]) / (2.0 * HEAD_RADII[0])
    v = 0.5 + (position[1] - HEAD_CENTRE[1]) / (2.0 * HEAD_RADII[1])
    margin = 0.5 / FACE_SIZE
    v = min(max(v, margin), 1.0 - margin)
    return (min(max(u, 0.0), 1.0), bottom + v * (top - bottom))


class UvMesh:
    def __init__(self, positions, normals, indices, uvs):
        self.positions, self.normals, self.indices, self.uvs = positions, normals, indices, uvs


def _scalp_uvs(mesh, band):
    """Front-facing outer triangles get the face; the rest sample the plain skin in a corner of
    the band. Vertices are split per triangle so the two never blend across a triangle."""
    positions, normals, uvs = [], [], []
    plain = (1.0 / FACE_SIZE, band[0] + 1.0 / FACE_SIZE)
    for t in range(0, len(mesh.indices), 3):
        corners = mesh.indices[t:t + 3]
        centroid = [sum(mesh.positions[i][k] for i in corners) / 3.0 for k in range(3)]
        facing = sum(mesh.normals[corners[0]][k] * (centroid[k] - HEAD_CENTRE[k])
                     for k in range(3))
        front = facing > 0 and centroid[2] - HEAD_CENTRE[2] > 0.3 * HEAD_RADII[2]
        for i in corners:
            positions.append(mesh.positions[i])
            normals.append(mesh.normals[i])
            uvs.append(_face_uv(mesh.positions[i], band) if front else plain)
    return UvMesh(positions, normals, list(range(len(positions))), uvs)


def _hash(*values):
    """A deterministic number in [0, 1) from integers: the same stains on every run."""
    h = 2166136261
    for value in values:
        h = ((h ^ (value & 0xFFFFFFFF)) * 16777619) & 0xFFFFFFFF
    h ^= h >> 13
    h = (h * 0x5BD1E995) & 0xFFFFFFFF
    h ^= h >> 15
    return h / float(0x100000000)


def _patch(point, salt, size):
    """The same number for every point in one cube `size` across: stains come in patches that
    run over neighbouring triangles instead of a speckle."""
    return _hash(*[int(math.floor(c / size)) for c in point], salt)


def _salt(name):
    return sum(ord(c) * (i + 1) for i, c in enumerate(name))


def _blood_chance(part, centroid):
    """Where the blood runs: down the front of the shirt from the mouth, on the hands and
    forearms that grabbed, and a little everywhere."""
    chance = 0.05
    if part.bone == "Chest" and centroid[2] > 0.03 and centroid[1] > 1.25:
        chance += 0.3
    if "Hand" in part.bone or "ForeArm" in part.bone:
        chance += 0.15
    if part.bone == "Neck":
        chance += 0.3
    return chance


def _stained(part, look, colour, centroid, triangle):
    """The palette colour one triangle of a part shows: its own, soiled, bloody, torn open."""
    salt = _salt(look.tone + part.name)
    is_tone = colour == look.tone
    tear = _hash(triangle, salt)
    if tear < (0.012 if is_tone else 0.05) * look.gore:
        return "wound" if is_tone or tear < 0.012 * look.gore else look.tone
    if _patch(centroid, salt, 0.16) < _blood_chance(part, centroid) * look.gore:
        return colour + "_bloody"
    if _patch(centroid, salt + 1, 0.2) < 0.22 * min(look.gore, 1.5):
        return colour + "_soiled"
    return colour


def _bulked(mesh, part, look):
    """The mesh widened about its bone's axis by the look's bulk: x across, z in front and
    behind; normals follow the stretch."""
    factors = look.bulk.get(part.bone)
    if not factors or part.name == "Head_Skin" or part.material not in PAINTED + (FLESH,):
        return mesh
    across, front, back = factors
    bone_x, _, bone_z = rest_position(part.bone)
    positions, normals = [], []
    for (x, y, z), (nx, ny, nz) in zip(mesh.positions, mesh.normals):
        depth = front if z > bone_z else back
        positions.append((bone_x + (x - bone_x) * across, y, bone_z + (z - bone_z) * depth))
        n = (nx / across, ny, nz / depth)
        length = math.sqrt(sum(c * c for c in n)) or 1.0
        normals.append(tuple(c / length for c in n))
    return UvMesh(positions, normals, mesh.indices, getattr(mesh, "uvs", []))


def _stained_mesh(mesh, part, look):
    """Every triangle samples its own palette cell. A vertex is shared by the triangles around
    it that pick the same cell and split where cells meet, so the cells never blend; every
    copy keeps its smooth normal."""
    colour = look.colour_of(part)
    positions, normals, uvs, indices = [], [], [], []
    copies = {}
    for t in range(0, len(mesh.indices), 3):
        corners = mesh.indices[t:t + 3]
        centroid = [sum(mesh.positions[i][k] for i in corners) / 3.0 for k in range(3)]
        uv = _cell_uv(_stained(part, look, colour, centroid, t // 3))
        for i in corners:
            key = (i, uv)
            if key not in copies:
                copies[key] = len(positions)
                positions.append(mesh.positions[i])
                normals.append(mesh.normals[i])
                uvs.append(uv)
            indices.append(copies[key])
    return UvMesh(positions, normals, indices, uvs)


def painted_mesh(part, look):
    """The part's mesh in `look`: painted parts with the look's texture coordinates, flesh
    widened with a bulky look's skin; None for a part the look leaves as it is."""
    mesh = _bulked(part.mesh, part, look)
    if part.name == "Head_Skin":
        return _scalp_uvs(mesh, _face_band(look.tone))
    if part.material not in PAINTED:
        if mesh is part.mesh:
            return None
        return mesh
    return _stained_mesh(mesh, part, look)


def _byte(value):
    return max(0, min(255, int(round(value * 255))))


def palette_pixels():
    size = PALETTE_CELLS * PALETTE_CELL_PIXELS
    cells = list(COLOURS.values())
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            index = (y // PALETTE_CELL_PIXELS) * PALETTE_CELLS + x // PALETTE_CELL_PIXELS
            r, g, b = cells[index] if index < len(cells) else (1.0, 0.0, 1.0)
            row.append((_byte(r), _byte(g), _byte(b), 255))
        rows.append(row)
    return size, size, rows


# Face features in face pixels (x right, y down), measured from the head mesh: the eyes sit at
# x 20 and 44, y 29; the mouth around y 50.
EYES = ((20.0, 29.5), (44.0, 29.5))
MOUTH_Y = 50.0


class _Canvas:
    def __init__(self, tone):
        self.tone = tone
        self.pixels = [[tone] * FACE_SIZE for _ in range(FACE_SIZE)]

    def put(self, x, y, colour):
        if 0 <= x < FACE_SIZE and 0 <= y < FACE_SIZE:
            self.pixels[y][x] = colour

    def ellipse(self, cx, cy, rx, ry, colour):
        for y in range(FACE_SIZE):
            for x in range(FACE_SIZE):
                dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0:
                    self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        for y in range(FACE_SIZE):
            for x in range(FACE_SIZE):
                px, py = x + 0.5 - x0, y + 0.5 - y0
                dx, dy = x1 - x0, y1 - y0
                length2 = dx * dx + dy * dy
                t = max(0.0, min(1.0, (px * dx + py * dy) / length2)) if length2 else 0.0
                ex, ey = px - t * dx, py - t * dy
                if ex * ex + ey * ey <= (width / 2.0) ** 2:
                    self.put(x, y, colour)


def _draw_face(canvas, emotion):
    tone = canvas.tone
    # Sunken, bruised sockets and a black mouth read at a distance where features do not.
    bruise = _mix(tone, (0.25, 0.08, 0.2), 0.55)
    socket = _mix(tone, (0.04, 0.02, 0.02), 0.88)
    dark = (0.06, 0.02, 0.02)
    mouth = (0.1, 0.0, 0.01)
    teeth = (0.72, 0.66, 0.45)
    stitch = _mix(tone, (0.0, 0.0, 0.0), 0.45)
    canvas.ellipse(47, 42, 7, 5, _mix(tone, SOIL, 0.5))
    for x, y in EYES:
        canvas.ellipse(x, y + 1, 10.5, 9.5, bruise)
        canvas.ellipse(x, y, 8.5, 7.5, socket)
    # Blood run from the mouth over the chin.
    for x, length in ((27, 12), (31, 8), (36, 14)):
        canvas.line(x, MOUTH_Y + 2, x + 0.5, MOUTH_Y + 2 + length, 2.2, BLOOD)
    # A scar over the left brow: every skin keeps its own face, the scar is the zombie's.
    canvas.line(9, 16, 17, 24, 1.2, stitch)
    left, right = EYES
    if emotion == "angry":
        canvas.line(left[0] - 8, left[1] - 12, left[0] + 7, left[1] - 6, 3.0, dark)
        canvas.line(right[0] + 8, right[1] - 12, right[0] - 7, right[1] - 6, 3.0, dark)
        canvas.ellipse(32, MOUTH_Y, 13, 5, mouth)
        for x in range(22, 43, 4):
            canvas.line(x, MOUTH_Y - 4, x, MOUTH_Y - 1, 2.0, teeth)
            canvas.line(x + 2, MOUTH_Y + 1, x + 2, MOUTH_Y + 4, 2.0, teeth)
    elif emotion == "calm":
        canvas.line(left[0] - 8, left[1] - 10, left[0] + 7, left[1] - 10, 2.5, dark)
        canvas.line(right[0] - 7, right[1] - 10, right[0] + 8, right[1] - 10, 2.5, dark)
        canvas.line(23, MOUTH_Y, 41, MOUTH_Y + 1, 2.5, mouth)
    elif emotion == "hit":
        canvas.line(left[0] - 8, left[1] - 7, left[0] + 7, left[1] - 13, 3.0, dark)
        canvas.line(right[0] + 8, right[1] - 7, right[0] - 7, right[1] - 13, 3.0, dark)
        for x, y in EYES:
            canvas.line(x - 8, y + 4, x + 8, y + 4, 2.0, dark)
        canvas.ellipse(32, MOUTH_Y + 1, 8, 8, mouth)
        canvas.ellipse(32, MOUTH_Y + 4, 4, 3, (0.6, 0.15, 0.2))
    elif emotion == "sleepy":
        for x, y in EYES:
            canvas.ellipse(x, y - 2, 9, 5, _mix(tone, dark, 0.25))
            canvas.line(x - 8, y + 1, x + 8, y + 1, 2.0, dark)
        canvas.line(26, MOUTH_Y, 38, MOUTH_Y, 2.0, mouth)
    elif emotion == "death":
        for x, y in EYES:
            canvas.line(x - 7, y - 7, x + 7, y + 7, 3.0, dark)
            canvas.line(x + 7, y - 7, x - 7, y + 7, 3.0, dark)
        canvas.line(22, MOUTH_Y - 1, 42, MOUTH_Y + 2, 2.5, mouth)
        canvas.ellipse(36, MOUTH_Y + 5, 4, 5, (0.7, 0.3, 0.35))


# Indexed by EmotionType: Death, Calm, Angry, Hit, Sleepy.
EMOTIONS = ["death", "calm", "angry", "hit", "sleepy"]


def face_texture_name(emotion):
    return "zombie/face_" + emotion


def face_pixels(emotion):
    rows = []
    for tone in TONES.values():
        canvas = _Canvas(tone)
        _draw_face(canvas, emotion)
        rows += [[(_byte(c[0]), _byte(c[1]), _byte(c[2]), 255) for c in row]
                 for row in canvas.pixels]
    return FACE_SIZE, FACE_SIZE * len(TONES), rows


def materials():
    """The two textured materials of the body; white, so the texture shows as painted."""
    def textured(texture):
        return {"asset": "Material", "fields": {
            "shader": "Diffuse", "colors": [{"name": "_Color", "value": [1, 1, 1, 1]}],
            "textures": [{"name": "_MainTex", "texture": texture}]}}
    return {PALETTE_MATERIAL: textured(PALETTE_TEXTURE),
            FACE_MATERIAL: textured(face_texture_name("angry"))}
