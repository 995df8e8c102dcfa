"""The gut chain coiled in the zombie's belly: a few small bodies jointed to the hips body and to
each other. The Gut component keeps them kinematic (riding along with the hips), their colliders
off and their joints unconnected until the zombie dies, so the chain never holds the living body
back; then the links turn dynamic, the joints connect and the guts drop out to dangle from it."""

GUT_LAYER = "EnemyPiece"
HIPS = "Ragdoll/Hips"
LINKS = 5
LINK_SPACING = 0.04
LINK_RADIUS = 0.02
MATERIAL = "guts"
COLOUR = [0.72, 0.36, 0.38, 1]


def _link_name(index):
    return "GutLink%d" % index


def _link_path(index):
    return "%s/Guts/%s" % (HIPS, "/".join(_link_name(i) for i in range(index + 1)))


def _link(index):
    # Each link hangs under the one before it, so the chain rides along as one piece; the first
    # sits across the belly, in front of the pelvis.
    position = [-0.08, 0.0, 0.03] if index == 0 else [LINK_SPACING, 0.0, 0.0]
    connected = HIPS if index == 0 else _link_path(index - 1)
    node = {"name": _link_name(index), "layer": GUT_LAYER, "position": position, "components": [
        {"type": "Rigidbody", "fields": {"mass": 0.15, "angularDrag": 0.5, "isKinematic": True}},
        {"type": "CapsuleCollider", "enabled": False, "fields": {
            "radius": LINK_RADIUS, "height": LINK_SPACING + 2 * LINK_RADIUS, "direction": 0}},
        {"type": "CharacterJoint", "enabled": False, "fields": {
            "connectedBody": {"path": connected}, "anchor": [-LINK_SPACING / 2, 0.0, 0.0],
            "axis": [1, 0, 0], "swingAxis": [0, 1, 0], "lowTwistLimit": -40,
            "highTwistLimit": 40, "swing1Limit": 70, "swing2Limit": 70}},
    ]}
    # The capsule primitive stands along Y; the link lies along X.
    diameter = 2 * LINK_RADIUS
    length = (LINK_SPACING + diameter) / 2
    node["children"] = [{"name": "Shape", "rotation": [0, 0, 90],
                         "scale": [diameter, length, diameter], "components": [
                             {"type": "MeshRenderer", "fields": {
                                 "primitive": "Capsule",
                                 "materials": [{"asset": "materials/zombie/%s.json" % MATERIAL}]}}]}]
    return node


def gut_node():
    """The "Guts" child of the hips body, holding the nested chain and its Gut component."""
    root = None
    for index in reversed(range(LINKS)):
        link = _link(index)
        if root:
            link["children"].append(root)
        root = link
    return {"name": "Guts", "layer": GUT_LAYER, "children": [root], "components": [
        {"type": "Gut", "fields": {
            "_rbBones": [{"path": _link_path(i)} for i in range(LINKS)],
            "_colliders": [{"path": _link_path(i)} for i in range(LINKS)]}}]}


def gut_path():
    return HIPS + "/Guts"
