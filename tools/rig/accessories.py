"""The accessories every zombie carries hidden on its bones, built from the engine's primitives;
the AccessoriesController shows the ones of its package. Each hangs under one bone of the
animated skeleton, so it moves with the body until a hit on one of its limbs knocks it off.

Positions are in the bone's space at rest (the rig's bones are not rotated at rest). Primitive
sizes: a box is 1 x 1 x 1, a sphere 1 across, a cylinder 1 across and 2 tall.
"""

from skeleton import bone_path

ACCESSORY_LAYER = "EnemyPiece"

# name -> RGBA
MATERIALS = {
    "acc_leather": [0.36, 0.22, 0.12, 1],
    "acc_straw": [0.86, 0.72, 0.4, 1],
    "acc_orange": [1.0, 0.4, 0.05, 1],
    "acc_white": [0.92, 0.92, 0.9, 1],
    "acc_yellow": [0.95, 0.78, 0.1, 1],
    "acc_black": [0.05, 0.05, 0.06, 1],
    "acc_metal": [0.6, 0.62, 0.66, 1],
    "acc_gold": [0.9, 0.7, 0.2, 1],
    "acc_red": [0.75, 0.1, 0.1, 1],
    "acc_green": [0.15, 0.5, 0.25, 1],
    "acc_wood": [0.5, 0.32, 0.16, 1],
    "acc_blue": [0.15, 0.3, 0.75, 1],
    "acc_fur": [0.3, 0.24, 0.2, 1],
    "acc_hair": [0.12, 0.08, 0.05, 1],
}

HEAD = "Head"
TOP = 0.235  # the top of the scalp above the head bone


def _shape(primitive, material, position, scale):
    return (primitive, material, position, scale)


# AccessoriesType -> (bone, limbs whose hits knock it off, collider (centre, size), shapes)
ACCESSORIES = {
    "CowboyHat": (HEAD, ["Head"], ((0, TOP, 0), (0.4, 0.16, 0.4)), [
        _shape("Cylinder", "acc_leather", (0, TOP - 0.02, 0), (0.42, 0.008, 0.42)),
        _shape("Cylinder", "acc_leather", (0, TOP + 0.04, 0), (0.2, 0.06, 0.22)),
        _shape("Cylinder", "acc_black", (0, TOP + 0.0, 0), (0.205, 0.012, 0.225))]),
    "MexicanHat": (HEAD, ["Head"], ((0, TOP + 0.03, 0), (0.6, 0.2, 0.6)), [
        _shape("Cylinder", "acc_straw", (0, TOP - 0.02, 0), (0.62, 0.008, 0.62)),
        _shape("Cylinder", "acc_straw", (0, TOP + 0.06, 0), (0.19, 0.08, 0.19)),
        _shape("Cylinder", "acc_red", (0, TOP + 0.0, 0), (0.195, 0.014, 0.195))]),
    "ChineseHat": (HEAD, ["Head"], ((0, TOP, 0), (0.46, 0.1, 0.46)), [
        _shape("Cylinder", "acc_straw", (0, TOP - 0.01, 0), (0.46, 0.01, 0.46)),
        _shape("Cylinder", "acc_straw", (0, TOP + 0.015, 0), (0.3, 0.015, 0.3)),
        _shape("Cylinder", "acc_straw", (0, TOP + 0.04, 0), (0.14, 0.012, 0.14))]),
    "TrafficConeHat": (HEAD, ["Head"], ((0, TOP + 0.1, 0), (0.22, 0.3, 0.22)), [
        _shape("Box", "acc_orange", (0, TOP - 0.01, 0), (0.24, 0.02, 0.24)),
        _shape("Cylinder", "acc_orange", (0, TOP + 0.05, 0), (0.16, 0.05, 0.16)),
        _shape("Cylinder", "acc_white", (0, TOP + 0.12, 0), (0.12, 0.03, 0.12)),
        _shape("Cylinder", "acc_orange", (0, TOP + 0.19, 0), (0.08, 0.04, 0.08))]),
    "MinerHat": (HEAD, ["Head"], ((0, TOP - 0.02, 0.02), (0.24, 0.12, 0.26)), [
        _shape("Sphere", "acc_yellow", (0, TOP - 0.04, 0.0), (0.22, 0.16, 0.24)),
        _shape("Cylinder", "acc_yellow", (0, TOP - 0.07, 0.01), (0.26, 0.006, 0.28)),
        _shape("Sphere", "acc_white", (0, TOP - 0.01, 0.115), (0.05, 0.05, 0.03))]),
    "DrinkCap": (HEAD, ["Head"], ((0, TOP - 0.03, 0.04), (0.22, 0.1, 0.3)), [
        _shape("Sphere", "acc_red", (0, TOP - 0.05, 0.0), (0.21, 0.14, 0.23)),
        _shape("Box", "acc_red", (0, TOP - 0.06, 0.14), (0.16, 0.01, 0.1)),
        _shape("Cylinder", "acc_metal", (-0.06, TOP + 0.03, 0), (0.045, 0.03, 0.045)),
        _shape("Cylinder", "acc_metal", (0.06, TOP + 0.03, 0), (0.045, 0.03, 0.045))]),
    "Mustache": (HEAD, ["Head"], ((0, 0.04, 0.11), (0.1, 0.03, 0.03)), [
        _shape("Box", "acc_hair", (0, 0.045, 0.112), (0.1, 0.018, 0.02)),
        _shape("Box", "acc_hair", (-0.05, 0.03, 0.108), (0.02, 0.04, 0.018)),
        _shape("Box", "acc_hair", (0.05, 0.03, 0.108), (0.02, 0.04, 0.018))]),
    "Sunglasses": (HEAD, ["Head"], ((0, 0.09, 0.12), (0.18, 0.05, 0.03)), [
        _shape("Box", "acc_black", (-0.037, 0.09, 0.124), (0.055, 0.035, 0.01)),
        _shape("Box", "acc_black", (0.037, 0.09, 0.124), (0.055, 0.035, 0.01)),
        _shape("Box", "acc_black", (0, 0.1, 0.122), (0.19, 0.008, 0.008))]),
    "Respirator": (HEAD, ["Head"], ((0, 0.03, 0.11), (0.12, 0.08, 0.06)), [
        _shape("Sphere", "acc_white", (0, 0.035, 0.1), (0.11, 0.08, 0.07)),
        _shape("Cylinder", "acc_metal", (-0.045, 0.02, 0.125), (0.04, 0.01, 0.04)),
        _shape("Cylinder", "acc_metal", (0.045, 0.02, 0.125), (0.04, 0.01, 0.04))]),
    "RussianHat": (HEAD, ["Head"], ((0, TOP - 0.01, 0), (0.24, 0.12, 0.26)), [
        _shape("Cylinder", "acc_fur", (0, TOP - 0.02, 0), (0.23, 0.05, 0.25)),
        _shape("Box", "acc_fur", (-0.1, 0.12, 0), (0.03, 0.12, 0.12)),
        _shape("Box", "acc_fur", (0.1, 0.12, 0), (0.03, 0.12, 0.12))]),
    "PropellerCap": (HEAD, ["Head"], ((0, TOP, 0), (0.22, 0.12, 0.22)), [
        _shape("Sphere", "acc_blue", (0, TOP - 0.05, 0), (0.21, 0.14, 0.23)),
        _shape("Cylinder", "acc_metal", (0, TOP + 0.04, 0), (0.01, 0.03, 0.01)),
        _shape("Box", "acc_red", (0, TOP + 0.07, 0), (0.24, 0.005, 0.03))]),
    "MacheteHat": (HEAD, ["Head"], ((0, TOP - 0.02, 0), (0.34, 0.12, 0.22)), [
        _shape("Sphere", "acc_leather", (0, TOP - 0.04, 0), (0.21, 0.13, 0.23)),
        _shape("Box", "acc_metal", (0, TOP + 0.0, 0), (0.36, 0.04, 0.006))]),
    "SheriffStar": ("Chest", ["Chest"], ((-0.08, 0.3, 0.12), (0.06, 0.06, 0.02)), [
        _shape("Box", "acc_gold", (-0.08, 0.3, 0.122), (0.05, 0.05, 0.006)),
        _shape("Cylinder", "acc_gold", (-0.08, 0.3, 0.124), (0.055, 0.004, 0.055))]),
    "Guitar": ("Chest", ["Chest"], ((0, 0.15, -0.16), (0.3, 0.7, 0.08)), [
        _shape("Sphere", "acc_wood", (0.02, 0.02, -0.15), (0.3, 0.34, 0.07)),
        _shape("Box", "acc_wood", (0.0, 0.33, -0.15), (0.05, 0.4, 0.025)),
        _shape("Box", "acc_black", (0.0, 0.55, -0.15), (0.07, 0.08, 0.03))]),
    "CircularSaw": ("RightHand", ["R_Hand", "R_LowerArm"], ((0, -0.12, 0.06), (0.08, 0.24, 0.24)), [
        _shape("Box", "acc_yellow", (0, -0.1, 0.02), (0.07, 0.1, 0.14)),
        _shape("Cylinder", "acc_metal", (0.045, -0.15, 0.08), (0.22, 0.006, 0.22))]),
    "Pan": ("RightHand", ["R_Hand", "R_LowerArm"], ((0, -0.22, 0.05), (0.04, 0.36, 0.22)), [
        _shape("Box", "acc_black", (0, -0.1, 0.0), (0.025, 0.18, 0.025)),
        _shape("Cylinder", "acc_black", (0, -0.28, 0.06), (0.22, 0.01, 0.22))]),
    "MaracasR": ("RightHand", ["R_Hand", "R_LowerArm"], ((0, -0.16, 0.0), (0.1, 0.2, 0.1)), [
        _shape("Box", "acc_wood", (0, -0.1, 0.0), (0.02, 0.12, 0.02)),
        _shape("Sphere", "acc_green", (0, -0.2, 0.0), (0.09, 0.11, 0.09))]),
    "MaracasL": ("LeftHand", ["L_Hand", "L_LowerArm"], ((0, -0.16, 0.0), (0.1, 0.2, 0.1)), [
        _shape("Box", "acc_wood", (0, -0.1, 0.0), (0.02, 0.12, 0.02)),
        _shape("Sphere", "acc_red", (0, -0.2, 0.0), (0.09, 0.11, 0.09))]),
    "WrenchL": ("LeftHand", ["L_Hand", "L_LowerArm"], ((0, -0.18, 0.0), (0.06, 0.3, 0.06)), [
        _shape("Box", "acc_metal", (0, -0.17, 0.0), (0.025, 0.3, 0.012)),
        _shape("Box", "acc_metal", (0, -0.33, 0.0), (0.06, 0.04, 0.014))]),
    "PickaxeL": ("LeftHand", ["L_Hand", "L_LowerArm"], ((0, -0.25, 0.0), (0.36, 0.44, 0.05)), [
        _shape("Box", "acc_wood", (0, -0.22, 0.0), (0.03, 0.44, 0.03)),
        _shape("Box", "acc_metal", (0, -0.42, 0.0), (0.38, 0.035, 0.03))]),
    "PlungerL": ("LeftHand", ["L_Hand", "L_LowerArm"], ((0, -0.22, 0.0), (0.1, 0.4, 0.1)), [
        _shape("Box", "acc_wood", (0, -0.2, 0.0), (0.025, 0.34, 0.025)),
        _shape("Sphere", "acc_red", (0, -0.4, 0.0), (0.1, 0.07, 0.1))]),
    "CanL": ("LeftHand", ["L_Hand", "L_LowerArm"], ((0, -0.1, 0.03), (0.07, 0.12, 0.07)), [
        _shape("Cylinder", "acc_red", (0, -0.1, 0.03), (0.065, 0.06, 0.065))]),
}


def _accessory_path(kind):
    return "Root/Model/%s/%s" % (bone_path(ACCESSORIES[kind][0]), kind)


def _accessory_object(kind):
    _, limbs, (centre, size), shapes = ACCESSORIES[kind]
    pieces = [{"name": "%s_%d" % (kind, index), "position": list(position), "scale": list(scale),
               "components": [{"type": "MeshRenderer", "fields": {
                   "primitive": primitive,
                   "materials": [{"asset": "materials/zombie/accessories/%s.json" % material}]}}]}
              for index, (primitive, material, position, scale) in enumerate(shapes)]
    return {"name": kind, "active": False, "layer": ACCESSORY_LAYER, "children": pieces,
            "components": [
                {"type": "BoxCollider", "enabled": False,
                 "fields": {"center": list(centre), "size": list(size)}},
                {"type": "AccessoryEnemy", "fields": {
                    "Type": kind, "_takeDamageFrom": limbs, "_colliders": [{"path": _accessory_path(kind)}]}}]}


def accessory_paths():
    """Template paths of the accessory objects, in the order they are added."""
    return [_accessory_path(kind) for kind in ACCESSORIES]


def add_accessories(bone_nodes):
    """Hangs every accessory under its bone; `bone_nodes` maps bone names to template nodes."""
    for kind, (bone, _, _, _) in ACCESSORIES.items():
        bone_nodes[bone].setdefault("children", []).append(_accessory_object(kind))


def material_assets():
    return {name: {"asset": "Material", "fields": {
        "shader": "Diffuse", "colors": [{"name": "_Color", "value": colour}]}}
        for name, colour in MATERIALS.items()}
