"""The visible body: one closed mesh per part, each following one bone.

A limb segment is a hollow skin (or clothes) tube, the darker flesh inside it and the bone inside
that, so a torn piece shows skin outside, flesh at the cut and bone in the middle. The head holds
a scalp, a skull, a brain and two eyes; the chest a rib cage with the spine, heart, lungs and
liver inside it.
"""

from mesh_shapes import ALONG_Z, VERTICAL, ellipsoid, hollow_ellipsoid, hollow_loft, solid_loft
from skeleton import rest_position

SKIN = "skin"
FLESH = "flesh"
BONE = "bone"
SHIRT = "shirt"
TROUSERS = "trousers"
SHOES = "shoes"

# name -> (shader, RGBA). The skins of the game tint or replace these per zombie.
MATERIALS = {
    SKIN: [0.55, 0.62, 0.46, 1],
    FLESH: [0.58, 0.05, 0.05, 1],
    BONE: [0.9, 0.87, 0.78, 1],
    SHIRT: [0.4, 0.44, 0.54, 1],
    TROUSERS: [0.3, 0.27, 0.21, 1],
    SHOES: [0.15, 0.12, 0.1, 1],
    "brain": [0.78, 0.56, 0.58, 1],
    "heart": [0.55, 0.05, 0.08, 1],
    "lungs": [0.8, 0.46, 0.5, 1],
    "liver": [0.4, 0.12, 0.1, 1],
    "eyes": [0.95, 0.9, 0.62, 1],
}


class Part:
    def __init__(self, name, file, bone, kind, material, mesh):
        self.name = name  # object and mesh name, e.g. "LeftForeArm_Skin"
        self.file = file  # file name under meshes/zombie/
        self.bone = bone
        self.kind = kind  # the PartType the enemies' body model will give it
        self.material = material
        self.mesh = mesh


def _rings(x, z, profile):
    """Vertical rings at (x, y, z) from (y, radius across, radius front to back) entries."""
    return [((x, y, z), rx, rz) for y, rx, rz in profile]


def _inset(profile, amount):
    return [(y, rx - amount, rz - amount) for y, rx, rz in profile]


def _bone_profile(top, bottom, shaft, knob):
    return [(top, knob * 0.6, knob * 0.6), (top - 0.015, knob, knob), (top - 0.045, shaft, shaft),
            (bottom + 0.045, shaft, shaft), (bottom + 0.015, knob, knob),
            (bottom, knob * 0.6, knob * 0.6)]


def _domed(profile):
    """Rounds a segment's ends off past its first and last rings, so a bent joint shows the
    skin's curve rather than the cut; a torn piece still shows flesh at the tip of each end."""
    (top, top_x, top_z), (bottom, bottom_x, bottom_z) = profile[0], profile[-1]
    return ([(top + 0.022, top_x * 0.6, top_z * 0.6)] + profile +
            [(bottom - 0.022, bottom_x * 0.6, bottom_z * 0.6)])


def _segment(bone, file, skin_material, profile, bone_span, sides=8):
    """Skin, flesh and bone of a limb segment hanging straight down from its joint."""
    x, _, z = rest_position(bone)
    profile = _domed(profile)
    thickness = 0.012
    side = "Left" if bone.startswith("Left") else "Right"
    kind = side + ("Leg" if "Leg" in bone else "Arm")
    parts = [
        Part(bone + "_Skin", file + "_skin", bone, kind + "_Skin", skin_material,
             hollow_loft(_rings(x, z, profile), VERTICAL, thickness, sides)),
        Part(bone + "_Flesh", file + "_flesh", bone, "Skin", FLESH,
             solid_loft(_rings(x, z, _inset(profile, thickness + 0.002)), VERTICAL, sides)),
    ]
    if bone_span:
        top, bottom, shaft, knob = bone_span
        parts.append(Part(bone + "_Bone", file + "_bone", bone, kind + "_Bone", BONE,
                          solid_loft(_rings(x, z, _bone_profile(top, bottom, shaft, knob)),
                                     VERTICAL, 6)))
    return parts


def _limbs():
    parts = []
    for side, suffix in (("Left", "_l"), ("Right", "_r")):
        parts += _segment(side + "Arm", "upperarm" + suffix, SHIRT,
                          [(1.47, 0.052, 0.052), (1.36, 0.056, 0.055), (1.22, 0.048, 0.047),
                           (1.11, 0.044, 0.043)], (1.43, 1.12, 0.014, 0.022))
        parts += _segment(side + "ForeArm", "forearm" + suffix, SKIN,
                          [(1.13, 0.045, 0.045), (1.02, 0.044, 0.043), (0.9, 0.034, 0.033),
                           (0.86, 0.032, 0.031)], (1.11, 0.87, 0.012, 0.018))
        parts += _segment(side + "UpLeg", "thigh" + suffix, TROUSERS,
                          [(0.97, 0.085, 0.085), (0.85, 0.082, 0.08), (0.65, 0.065, 0.063),
                           (0.51, 0.056, 0.056)], (0.93, 0.51, 0.017, 0.026))
        parts += _segment(side + "Leg", "shin" + suffix, TROUSERS,
                          [(0.52, 0.058, 0.06), (0.38, 0.055, 0.058), (0.18, 0.04, 0.041),
                           (0.09, 0.036, 0.037)], (0.5, 0.1, 0.014, 0.022))
        hand = side + "Hand"
        x, _, z = rest_position(hand)
        parts.append(Part(hand + "_Skin", "hand" + suffix + "_skin", hand, side + "Arm_Skin", SKIN,
                          solid_loft(_rings(x, z, [(0.87, 0.022, 0.036), (0.8, 0.024, 0.048),
                                                   (0.74, 0.02, 0.045), (0.68, 0.013, 0.03)]),
                                     VERTICAL, 8)))
        foot = side + "Foot"
        x, _, _ = rest_position(foot)
        # Along the foot, heel to toe; every ring's lowest point lies on the ground.
        foot_rings = [((x, cy, fz), rx, ry) for fz, cy, rx, ry in
                      [(-0.065, 0.045, 0.036, 0.045), (0.0, 0.056, 0.042, 0.056),
                       (0.08, 0.04, 0.048, 0.04), (0.185, 0.02, 0.04, 0.02)]]
        parts.append(Part(foot + "_Skin", "foot" + suffix + "_skin", foot, side + "Leg_Skin", SHOES,
                          solid_loft(foot_rings, ALONG_Z, 8)))
    return parts


def _torso():
    hips_profile = [(0.84, 0.15, 0.1), (0.92, 0.165, 0.115), (1.01, 0.16, 0.11),
                    (1.09, 0.152, 0.1)]
    # The top closes in under the neck, which covers what is left of the opening.
    chest_profile = [(1.08, 0.15, 0.1), (1.18, 0.158, 0.11), (1.3, 0.165, 0.12),
                     (1.42, 0.16, 0.115), (1.5, 0.12, 0.085), (1.53, 0.068, 0.062)]
    ribs_profile = [(1.14, 0.125, 0.085), (1.18, 0.138, 0.095), (1.22, 0.13, 0.088),
                    (1.26, 0.142, 0.098), (1.3, 0.133, 0.09), (1.34, 0.142, 0.097),
                    (1.38, 0.132, 0.088), (1.42, 0.118, 0.08), (1.445, 0.09, 0.06)]
    lungs = ellipsoid((-0.07, 1.32, -0.005), (0.055, 0.09, 0.06), 8, 5)
    ellipsoid((0.07, 1.32, -0.005), (0.055, 0.09, 0.06), 8, 5, mesh=lungs)
    return [
        # Closed between the legs: only the waist, where the chest meets it, is a cut.
        Part("Hips_Skin", "hips_skin", "Hips", "Skin", TROUSERS,
             hollow_loft(_rings(0, 0, hips_profile), VERTICAL, 0.015, 10, closed_start=True)),
        Part("Hips_Flesh", "hips_flesh", "Hips", "Skin", FLESH,
             solid_loft(_rings(0, 0, _inset(hips_profile, 0.018)), VERTICAL, 10)),
        Part("Hips_Bone", "hips_bone", "Hips", "Hips", BONE,
             hollow_loft(_rings(0, 0, [(0.9, 0.09, 0.06), (0.96, 0.12, 0.075),
                                       (1.02, 0.125, 0.07)]), VERTICAL, 0.02, 10)),
        Part("Chest_Skin", "chest_skin", "Chest", "Skin", SHIRT,
             hollow_loft(_rings(0, 0, chest_profile), VERTICAL, 0.015, 10)),
        Part("Ribs", "ribs", "Chest", "Ribs", BONE,
             hollow_loft(_rings(0, 0, ribs_profile), VERTICAL, 0.012, 10)),
        Part("Spine", "spine", "Chest", "Spine", BONE,
             solid_loft(_rings(0, -0.062, _bone_profile(1.46, 1.02, 0.016, 0.022)), VERTICAL, 6)),
        Part("Heart", "heart", "Chest", "Heart", "heart",
             ellipsoid((-0.035, 1.29, 0.04), (0.04, 0.05, 0.035), 8, 5)),
        Part("Lungs", "lungs", "Chest", "Lungs", "lungs", lungs),
        Part("Liver", "liver", "Chest", "Liver", "liver",
             ellipsoid((0.04, 1.17, 0.01), (0.085, 0.035, 0.06), 8, 5)),
        Part("Neck_Skin", "neck_skin", "Neck", "Neck", SKIN,
             solid_loft(_rings(0, 0, [(1.44, 0.06, 0.055), (1.53, 0.05, 0.048),
                                      (1.61, 0.052, 0.05)]), VERTICAL, 8)),
        Part("Head_Skin", "head_skin", "Head", "Scalp", SKIN,
             hollow_ellipsoid((0.0, 1.69, 0.01), (0.095, 0.125, 0.11), 0.012, 10, 7)),
        Part("Skull", "skull", "Head", "Skull", BONE,
             hollow_ellipsoid((0.0, 1.7, 0.0), (0.08, 0.105, 0.093), 0.012, 10, 6)),
        Part("Brain", "brain", "Head", "Brain", "brain",
             ellipsoid((0.0, 1.72, -0.005), (0.065, 0.07, 0.075), 8, 5)),
        Part("LeftEye", "eye_l", "Head", "L_Eye", "eyes",
             ellipsoid((-0.035, 1.7, 0.106), (0.018, 0.018, 0.018), 6, 4)),
        Part("RightEye", "eye_r", "Head", "R_Eye", "eyes",
             ellipsoid((0.035, 1.7, 0.106), (0.018, 0.018, 0.018), 6, 4)),
    ]


def all_parts():
    return _torso() + _limbs()


def mesh_asset(part, mesh=None):
    """The part's mesh file; `mesh` replaces its geometry (a skin's painted copy)."""
    mesh = mesh or part.mesh
    bone = rest_position(part.bone)
    return {"asset": "Mesh", "fields": {
        "name": part.name,
        "positions": [[round(c, 4) + 0.0 for c in p] for p in mesh.positions],
        "normals": [[round(c, 4) + 0.0 for c in n] for n in mesh.normals],
        "uvs": [[round(c, 4) + 0.0 for c in uv] for uv in getattr(mesh, "uvs", [])],
        "indices": mesh.indices,
        "boneIndices": [0] * len(mesh.positions),
        "bindPoses": [{"position": [round(c, 4) + 0.0 for c in bone], "rotation": [0, 0, 0, 1]}],
    }}
