"""The zombie's looks: a colour palette texture, the skins (replacement meshes whose texture
coordinates pick other palette colours, so a skin changes clothes and skin tone without a
material of its own) and the face textures the EmotionController switches.

Every body part whose colour a skin may change (skin, shirt, trousers, shoes) is drawn with the
white "palette" material; all its vertices sample one palette cell. The scalp is drawn with a face
texture holding one face per skin tone, one above the other; a skin's scalp mesh maps the front
of the head into its tone's band. Flesh, bone and organs keep their own plain materials.
"""

from body_parts import SHIRT, SHOES, SKIN, TROUSERS

PALETTE_TEXTURE = "zombie/palette"
PALETTE_CELLS = 8  # cells per side
PALETTE_CELL_PIXELS = 4
PALETTE_MATERIAL = "palette"
FACE_MATERIAL = "face"
FACE_SIZE = 64  # pixels per face, square
PAINTED = (SKIN, SHIRT, TROUSERS, SHOES)

# Skin tones, in the order of the face texture's bands (top band first).
TONES = {
    "grey_green": (0.55, 0.62, 0.46),
    "sunburnt": (0.74, 0.58, 0.5),
    "tan": (0.56, 0.42, 0.29),
    "dark": (0.36, 0.28, 0.21),
    "pale_blue": (0.62, 0.7, 0.74),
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
COLOURS = dict(TONES, **CLOTH)
COLOUR_CELL = {name: index for index, name in enumerate(COLOURS)}


class Look:
    """What one skin wears. `sleeves` False: the upper arms show the skin tone; `bare_torso`:
    so does the chest; `barefoot`: so do the feet."""

    def __init__(self, tone, shirt, trousers, shoes, sleeves=True, bare_torso=False,
                 barefoot=False):
        self.tone, self.shirt, self.trousers, self.shoes = tone, shirt, trousers, shoes
        self.sleeves, self.bare_torso, self.barefoot = sleeves, bare_torso, barefoot

    def colour_of(self, part):
        slot = part.material
        if slot == SHIRT and (self.bare_torso or (not self.sleeves and "Arm" in part.name)):
            return self.tone
        if slot == SHOES and self.barefoot:
            return self.tone
        return {SKIN: self.tone, SHIRT: self.shirt, TROUSERS: self.trousers,
                SHOES: self.shoes}[slot]


DEFAULT_LOOK = Look("grey_green", "shirt_slate", "trousers_mud", "shoes_dark")
# Skin folder -> (look, the EnemySkinType values that wear it).
SKINS = {
    "redneck": (Look("sunburnt", "flannel_red", "denim", "boots_brown"),
                ["RedneckSlow", "RedneckFast"]),
    "mexican": (Look("tan", "poncho_yellow", "linen_white", "shoes_black"),
                ["MexicanSlow", "MexicanFast"]),
    "worker": (Look("dark", "hivis_orange", "overall_navy", "boots_yellow", sleeves=False),
               ["WorkerSlow", "WorkerFast"]),
    "gromp": (Look("pale_blue", "shirt_slate", "trousers_green", "shoes_dark", bare_torso=True,
                   barefoot=True), ["Gromp"]),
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


def painted_mesh(part, look):
    """The part's mesh with the texture coordinates of `look`; None for an unpainted part."""
    mesh = part.mesh
    if part.name == "Head_Skin":
        return _scalp_uvs(mesh, _face_band(look.tone))
    if part.material not in PAINTED:
        return None
    return UvMesh(mesh.positions, mesh.normals, mesh.indices,
                  [_cell_uv(look.colour_of(part))] * len(mesh.positions))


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


def _mix(a, b, t):
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))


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
    socket = _mix(tone, (0.12, 0.05, 0.06), 0.6)
    dark = (0.1, 0.04, 0.04)
    mouth = (0.22, 0.02, 0.03)
    teeth = (0.85, 0.8, 0.6)
    stitch = _mix(tone, (0.0, 0.0, 0.0), 0.45)
    for x, y in EYES:
        canvas.ellipse(x, y, 8.5, 7.5, socket)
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
