"""The humanoid template: Marionette on the root, the animated skeleton with its Animator and
body parts under Root/Model, and the 15 ragdoll bodies flat under Ragdoll."""

from looks import material_of
from rig_math import vec_json
from skeleton import BODIES, BONES, bone_path, rest_position

CONTROLLER = "enemies/rig/humanoid_animator.json"
RAGDOLL_LAYER = "EnemyRagdoll"


def _bone_tree(name):
    offset = next(o for n, _, o in BONES if n == name)
    node = {"name": name, "position": vec_json(offset)}
    children = [_bone_tree(child) for child, parent, _ in BONES if parent == name]
    if children:
        node["children"] = children
    return node


def _model_ref(bone):
    return {"path": "Root/Model/" + bone_path(bone)}


def _part_object(part):
    bone = _model_ref(part.bone)
    return {"name": part.name, "components": [{"type": "SkinnedMeshRenderer", "fields": {
        "mesh": {"asset": "meshes/zombie/%s.json" % part.file},
        "materials": [{"asset": "materials/zombie/%s.json" % material_of(part)}],
        "rootBone": bone,
        "bones": [bone],
    }}]}


def _body_object(name, mass, collider, joint):
    components = [{"type": "Rigidbody", "fields": {"mass": mass, "angularDrag": 0.2}}, collider]
    if joint:
        fields = {"connectedBody": {"path": "Ragdoll/" + joint["parent"]},
                  "anchor": [0.0, 0.0, 0.0]}
        fields.update(joint["fields"])
        components.append({"type": joint["type"], "fields": fields})
    return {"name": name, "layer": RAGDOLL_LAYER, "position": vec_json(rest_position(name)),
            "components": components}


def _marionette():
    muscles = []
    for name, _, _, _ in BODIES:
        muscles.append({"body": {"path": "Ragdoll/" + name}, "target": _model_ref(name),
                        "pinWeight": 1, "muscleWeight": 1})
    return {"type": "Marionette", "fields": {
        "mappingWeight": 1, "pinWeight": 0.7, "muscleWeight": 1, "muscleSpring": 50,
        "muscleDamper": 0, "angularLimits": True, "internalCollisions": False, "state": "Alive",
        "muscles": muscles}}


def template_json(parts):
    model = {"name": "Model",
             "components": [{"type": "Animator", "fields": {"controller": {"asset": CONTROLLER}}}],
             "children": [_bone_tree("Hips"),
                          {"name": "Body", "children": [_part_object(part) for part in parts]}]}
    ragdoll = {"name": "Ragdoll", "layer": RAGDOLL_LAYER,
               "children": [_body_object(*body) for body in BODIES]}
    return {"template": {"name": "Humanoid", "components": [_marionette()],
                         "children": [{"name": "Root", "children": [model]}, ragdoll]}}
