"""The zombie built on the humanoid rig: the enemy, its mover, face and animation front on the
root, a Limb on every ragdoll body, an EnemyPart on every body part with its kind and relations,
the organs held by the rib cage and the skull; and the zombie kinds as variants of it."""

from accessories import accessory_paths, add_accessories
from clips import RUN_SPEED, WALK_SPEED
from guts import gut_node, gut_path
from looks import EMOTIONS, face_texture_name
from skeleton import BONE_NAMES, bone_path
from template import template_json

LIMB_TYPES = {
    "Hips": "Hips", "Chest": "Chest", "Head": "Head",
    "LeftUpLeg": "L_UpperLeg", "LeftLeg": "L_LowerLeg", "LeftFoot": "L_Foot",
    "RightUpLeg": "R_UpperLeg", "RightLeg": "R_LowerLeg", "RightFoot": "R_Foot",
    "LeftArm": "L_UpperArm", "LeftForeArm": "L_LowerArm", "LeftHand": "L_Hand",
    "RightArm": "R_UpperArm", "RightForeArm": "R_LowerArm", "RightHand": "R_Hand",
}
# The next limb outward along each chain.
LIMB_CHILDREN = {"LeftUpLeg": "LeftLeg", "LeftLeg": "LeftFoot", "RightUpLeg": "RightLeg",
                 "RightLeg": "RightFoot", "LeftArm": "LeftForeArm", "LeftForeArm": "LeftHand",
                 "RightArm": "RightForeArm", "RightForeArm": "RightHand"}
LIMB_CRITICAL_HITS = {"Head": "CriticalHitInHead", "Chest": "CriticalHitInBody",
                      "LeftForeArm": "CriticalHitInLeftArm",
                      "RightForeArm": "CriticalHitInRightArm",
                      "LeftLeg": "CriticalHitInLeftLeg", "RightLeg": "CriticalHitInRightLeg"}
# Shooting one of these apart is a critical hit: an arm's or a leg's bones, the rib cage and spine
# for the body, the skull for the head (the head also counts when its neck is torn through).
PART_CRITICAL_HITS = {"Ribs": "CriticalHitInBody", "Spine": "CriticalHitInBody",
                      "Skull": "CriticalHitInHead"}
for _side in ("Left", "Right"):
    for _segment in ("Arm", "ForeArm"):
        PART_CRITICAL_HITS[_side + _segment + "_Bone"] = "CriticalHitIn" + _side + "Arm"
    for _segment in ("UpLeg", "Leg"):
        PART_CRITICAL_HITS[_side + _segment + "_Bone"] = "CriticalHitIn" + _side + "Leg"
# Bones without a ragdoll body belong to the limb of the body that carries them.
PART_OWNER_BONES = {"Neck": "Head"}
ORGANS = {"Heart": "Ribs", "Lungs": "Ribs", "Liver": "Ribs", "Brain": "Skull",
          "LeftEye": "Skull", "RightEye": "Skull"}
ORGAN_KINDS = {"Heart": "Heart", "Lungs": "Lungs", "Liver": "Liver", "Brain": "Brain",
               "LeftEye": "L_Eye", "RightEye": "R_Eye"}
# Carrying parts: the bone of each segment carries its limb, the skull the head, the spine the
# chest, the pelvis the hips; a hand or foot is carried by its only part.
SUPPORT_PARTS = {"Hips_Bone", "Spine", "Skull", "LeftHand_Skin", "RightHand_Skin",
                 "LeftFoot_Skin", "RightFoot_Skin"}
# Limbs fastened to a part: they go when it goes. The flesh of an arm's or a leg's segment holds
# the segment on: torn away (by shots, or by a blast, which tears flesh) the segment drops off
# on its bone with its skin, and what hangs below it goes too, while the flesh shrinks away. A
# leg's trousers hold it too, so any hit that tears a leg's part drops the leg and the zombie
# crawls; an arm's sleeve or skin may come off alone and bare the flesh.
DEPENDENT_LIMBS = {"Spine": ["Head", "LeftArm", "RightArm"],
                   "Hips_Bone": ["LeftUpLeg", "RightUpLeg"]}
for _side in ("Left", "Right"):
    for _segment in ("Arm", "ForeArm", "UpLeg", "Leg"):
        DEPENDENT_LIMBS[_side + _segment + "_Flesh"] = [_side + _segment]
    for _segment in ("UpLeg", "Leg"):
        DEPENDENT_LIMBS[_side + _segment + "_Skin"] = [_side + _segment]
# Hits a part takes before it tears. One for the arms', legs' and head's parts, so a hit there
# shows at once (skin off, a limb off, the head burst); the torso holds longer. The spine and
# the pelvis take the whole body with them, so they outlast a shotgun blast's six pellets: no
# single shot at the body cuts a zombie in half.
PART_HITS = {"Chest_Skin": 1, "Ribs": 2, "Spine": 7, "Hips_Skin": 1, "Hips_Flesh": 2,
             "Hips_Bone": 7}
LIMB_PART_HITS = 1
# Hit points of a zombie: two pistol shots, three rifle bullets, two shotgun blasts.
ZOMBIE_HP = 60
# The bodies a blast throws: the heavy middle of the body, so the zombie flies as one piece.
EXPLOSION_BODIES = ["Hips", "Chest", "Head", "LeftUpLeg", "RightUpLeg"]
# Component indices on the root, which the kinds override.
ENEMY_COMPONENT = 1  # after the Marionette
ANIMATION_COMPONENT = 3
ACCESSORIES_COMPONENT = 6
# The zombie's voice comes from its chest, its hits, tears and falls from its hips.
VOICE_BODY = "Chest"
SOUND_BODY = "Hips"
# Heard at full loudness up to NEAR metres, fading by near / distance out to FAR.
ZOMBIE_SOUND_NEAR = 5
ZOMBIE_SOUND_FAR = 40
# The chest body's components: Rigidbody, BoxCollider, CharacterJoint, Limb, then the hanging
# joint, which only the hanging kind switches on.
HANGING_BODY = "Ragdoll/Chest"
HANGING_JOINT_COMPONENT = 4
# The hanging zombie's animator idles by hanging from the chest where the joint holds it.
HANGING_CONTROLLER = "enemies/rig/hanging_animator.json"
CAPSULE_SKIN = 0.02


def _ragdoll(name):
    return {"path": "Ragdoll/" + name}


def _part_path(name):
    return {"path": "Root/Model/Body/" + name}


def _limb_component(body):
    fields = {"Type": LIMB_TYPES[body], "Rigidbody": _ragdoll(body), "Collider": _ragdoll(body),
              "_owner": {"path": ""}}
    if body != "Hips":
        fields["Joint"] = _ragdoll(body)
    if body in LIMB_CHILDREN:
        fields["_child"] = _ragdoll(LIMB_CHILDREN[body])
    if body in LIMB_CRITICAL_HITS:
        fields["_achievementType"] = LIMB_CRITICAL_HITS[body]
    return {"type": "Limb", "fields": fields}


def _owner_limb(part):
    return LIMB_TYPES[PART_OWNER_BONES.get(part.bone, part.bone)]


def _part_components(part, parts):
    name = part.name
    fields = {"Type": "Organ" if name in ORGANS else part.kind, "OwnerType": _owner_limb(part),
              "Transform": _part_path(name), "SkinnedMesh": _part_path(name)}
    if name in SUPPORT_PARTS or name.endswith("_Bone"):
        fields["IsSupportPart"] = True
    if name not in ORGANS:
        fields["_maxHits"] = PART_HITS.get(name, LIMB_PART_HITS)
    if part.kind == "Ribs":
        fields["IsRibs"] = True
        fields["NotRigidlyAttachedParts"] = [_part_path(o) for o, h in ORGANS.items() if h == name]
    if name == "Skull":
        fields["RigidlyAttachedParts"] = [_part_path("Head_Skin")]
        fields["NotRigidlyAttachedParts"] = [_part_path(o) for o, h in ORGANS.items() if h == name]
    if name.endswith("_Bone") and name != "Hips_Bone":
        segment = name[:-len("_Bone")]
        fields["RigidlyAttachedParts"] = [_part_path(p.name) for p in parts
                                          if p.name in (segment + "_Skin", segment + "_Flesh")]
    if name == "Hips_Bone":
        fields["RigidlyAttachedParts"] = [_part_path("Hips_Skin"), _part_path("Hips_Flesh")]
    if name in DEPENDENT_LIMBS:
        fields["_dependentLimbs"] = [_ragdoll(limb) for limb in DEPENDENT_LIMBS[name]]
    if name in PART_CRITICAL_HITS:
        fields["_achievementType"] = PART_CRITICAL_HITS[name]
    if name in ("LeftEye", "RightEye"):
        fields["_parametersCreating"] = {"materialType": "ZombieEyes"}
    components = [{"type": "EnemyPart", "fields": fields}]
    if name in ORGANS:
        components.append({"type": "Organ", "fields": {
            "Type": ORGAN_KINDS[name], "_organ": _part_path(name),
            "_retentionPieces": [{"_enemyPart": [_part_path(ORGANS[name])]}]}})
    return components


def zombie_source(volume):
    """A spatial sound source on a ragdoll body."""
    return {"type": "AudioSource", "fields": {
        "volume": volume, "spatial": True, "nearDistance": ZOMBIE_SOUND_NEAR,
        "farDistance": ZOMBIE_SOUND_FAR}}


def _sounds_component():
    return {"type": "EnemySounds", "fields": {
        "_enemy": {"path": ""}, "_voice": _ragdoll(VOICE_BODY), "_body": _ragdoll(SOUND_BODY),
        "_fallingBody": _ragdoll("Hips"),
        "_groans": ["zombie_groan_1", "zombie_groan_2", "zombie_groan_3"],
        "_attack": "zombie_attack", "_hit": "zombie_hit", "_death": "zombie_death",
        "_limbTear": "limb_tear", "_bodyFall": "body_fall",
        "_groanInterval": [3, 8], "_groanVolume": 0.8}}


# The soft shadow on the floor: one under the hips for the body, one under each piece that can
# come off carrying a limb (it shows once the piece is loose and has a collider of its own).
SHADOW_RADIUS = 0.5
PIECE_SHADOWS = dict({"Skull": 0.2, "Hips_Bone": 0.3, "LeftHand_Skin": 0.12,
                      "RightHand_Skin": 0.12, "LeftFoot_Skin": 0.15, "RightFoot_Skin": 0.15},
                     **{side + segment + "_Bone": radius for side in ("Left", "Right")
                        for segment, radius in (("Arm", 0.2), ("ForeArm", 0.18), ("UpLeg", 0.28),
                                                ("Leg", 0.25))})
FLOOR_AND_DEFAULT_LAYERS = (1 << 14) | 1


def _shadow(radius):
    return {"type": "BlobShadow", "fields": {"radius": radius, "opacity": 0.85,
                                             "groundLayers": FLOOR_AND_DEFAULT_LAYERS}}


def _find(children, name):
    return next(child for child in children if child["name"] == name)


def zombie_json(parts):
    data = template_json(parts)
    root = data["template"]
    root["name"] = "Zombie"
    root["components"] += [
        {"type": "Enemy", "fields": {
            "Transform": {"path": "Root"}, "_animationController": {"path": ""},
            "_accessoriesController": {"path": ""}, "_guts": [{"path": gut_path()}],
            "_emotionController": {"path": ""}, "_mover": {"path": ""}, "Ragdoll": {"path": ""},
            "_vfxHeadExploded": {"path": "Root/Model/" + bone_path("Head") + "/HeadBurst"},
            "Marionette": {"path": ""}, "_rigidbodyChest": _ragdoll("Chest"),
            "_rigidbodyHips": _ragdoll("Hips"),
            "_hp": ZOMBIE_HP,
            "_rbExplosionDamage": [_ragdoll(body) for body in EXPLOSION_BODIES],
            "_deadMarionetteSetting": {"mappingWeight": 1, "pinWeight": 0, "muscleWeight": 0.2,
                                       "muscleSpring": 10},
            "_hitMarionetteSetting": {"mappingWeight": 1, "pinWeight": 0.2, "muscleWeight": 0.6,
                                      "muscleSpring": 30}}},
        {"type": "RagdollController", "fields": {
            "_owner": {"path": ""}, "limbs": [_ragdoll(body) for body in LIMB_TYPES]}},
        {"type": "AnimationControllerEnemy", "fields": {"_animator": {"path": "Root/Model"}}},
        {"type": "EmotionController", "fields": {
            "_meshes": [_part_path("Head_Skin")],
            "_textures": [face_texture_name(emotion) for emotion in EMOTIONS]}},
        # The mover carries the zombie at the speeds its walk and run clips step at.
        {"type": "EnemyMover", "fields": {"_owner": {"path": ""}, "_rootZombie": {"path": "Root"},
                                          "_characterController": {"path": "Root"},
                                          "_speedWalk": WALK_SPEED, "_speedRun": RUN_SPEED}},
        {"type": "AccessoriesController", "fields": {
            "_packageAccessories": "No",
            "_allAccessories": [{"path": path} for path in accessory_paths()]}},
        _sounds_component(),
    ]
    top = root["children"]
    zombie_root = _find(top, "Root")
    # The capsule walks through its own ragdoll: the Enemy layer ignores EnemyRagdoll.
    zombie_root["layer"] = "Enemy"
    # The capsule keeps its skin width off the ground; raised by that width, its bottom is the
    # root's, so the animated feet stand on the floor instead of hovering above it.
    zombie_root["components"] = [{"type": "CharacterController", "fields": {
        "center": [0, 0.9 + CAPSULE_SKIN, 0], "radius": 0.25, "height": 1.8,
        "skinWidth": CAPSULE_SKIN}}]
    model = _find(zombie_root["children"], "Model")
    model["components"].append({"type": "EventAnimation", "fields": {"OnAttackEvent": [
        {"target": "", "component": "Enemy", "operation": "Attack"},
        {"target": "", "component": "EnemySounds", "operation": "Attack"}]}})
    bones = _bone_nodes(model)
    add_accessories(bones)
    # Blood, skull chips and brain, switched on when the head is shot apart.
    bones["Head"].setdefault("children", []).append(
        {"instance": "effects/head_burst.json", "name": "HeadBurst", "active": False,
         "position": [0, 0.1, 0]})
    body = _find(model["children"], "Body")
    for child, part in zip(body["children"], parts):
        child["components"] += _part_components(part, parts)
        if part.name in PIECE_SHADOWS:
            child["components"].append(_shadow(PIECE_SHADOWS[part.name]))
    for ragdoll_body in _find(top, "Ragdoll")["children"]:
        ragdoll_body["components"].append(_limb_component(ragdoll_body["name"]))
        if ragdoll_body["name"] == "Hips":
            ragdoll_body.setdefault("children", []).append(gut_node())
        if "Ragdoll/" + ragdoll_body["name"] == HANGING_BODY:
            # Tied to the world where it is when switched on.
            ragdoll_body["components"].append({"type": "FixedJoint", "enabled": False,
                                               "fields": {}})
        if ragdoll_body["name"] == "Hips":
            ragdoll_body["components"].append(_shadow(SHADOW_RADIUS))
        # Explosions reach the zombie through its limbs.
        ragdoll_body["components"].append({"type": "ExplosionReceiver",
                                           "fields": {"_owner": {"path": ""}}})
        if ragdoll_body["name"] == VOICE_BODY:
            ragdoll_body["components"].append(zombie_source(0.5))
        if ragdoll_body["name"] == SOUND_BODY:
            ragdoll_body["components"].append(zombie_source(0.55))
    return data


def _bone_nodes(model):
    nodes = {}

    def walk(node):
        if node["name"] in BONE_NAMES:
            nodes[node["name"]] = node
        for child in node.get("children", []):
            walk(child)
    walk(model)
    return nodes


# file -> (name, scale, Enemy fields, accessories package)
KINDS = {
    "zombie_walker": ("ZombieWalker", None, {"_behavior": "Walk", "_skin": "RedneckSlow"},
                      "Cowboy"),
    "zombie_runner": ("ZombieRunner", None, {"_behavior": "Run", "_skin": "WorkerFast"},
                      "RoadWorker"),
    # Runs at the player as soon as the stand is reached and strikes from arm's length, where
    # the blade held in front of the camera reaches it.
    "zombie_melee": ("ZombieMelee", None, {"_behavior": "Run", "_isFromMelee": True,
                                           "distanceAttack": 1.2,
                                           "_meleeData": {"damage": [0.15, 0.5]},
                                           "_skin": "MexicanFast"}, "Mexican"),
    "zombie_boss": ("ZombieBoss", 1.3, {"_behavior": "Walk", "_isBoss": True, "_hp": 120,
                                       "_canFall": False, "_skin": "ZombieFatDefault"}, "Miner"),
    "zombie_hanging": ("ZombieHanging", None, {
        "_behavior": "Hanging", "_skin": "Default", "_jointHanging": {"path": HANGING_BODY},
        # Held up by the chest, so the pins carry little: the muscles swing the legs and claw
        # with the arms, and a shot still knocks the loose body about.
        "_defaultMarionetteSetting": {"mappingWeight": 1, "pinWeight": 0.2, "muscleWeight": 1,
                                      "muscleSpring": 50}}, "Cleaner"),
    "zombie_roof": ("ZombieRoof", None, {"_behavior": "FallingFromRoofToWalk",
                                         "_durationFallFromRoof": 0.7, "_skin": "WorkerSlow"},
                    "Mechanic"),
    "zombie_shot_to_walk": ("ZombieShotToWalk", None, {"_behavior": "ShotToWalk",
                                                       "_skin": "Default"}, "Musician"),
    "zombie_shot_to_run": ("ZombieShotToRun", None, {"_behavior": "ShotToRun",
                                                     "_skin": "RedneckFast"}, "Sheriff"),
    "zombie_hit_to_walk": ("ZombieHitToWalk", None, {"_behavior": "HitToWalk",
                                                     "_skin": "MexicanSlow"}, "Chinese"),
    "zombie_roof_run": ("ZombieRoofRun", None, {"_behavior": "FallingFromRoofToRun",
                                                "_skin": "Gromp"}, "Miner"),
}


def kind_json(name, scale, fields, package):
    overrides = [{"path": "", "component": ENEMY_COMPONENT, "fields": fields},
                 {"path": "", "component": ACCESSORIES_COMPONENT,
                  "fields": {"_packageAccessories": package}}]
    if "_jointHanging" in fields:
        overrides.append({"path": HANGING_BODY, "component": HANGING_JOINT_COMPONENT,
                          "enabled": True})
        overrides.append({"path": "", "component": ANIMATION_COMPONENT,
                          "fields": {"_animatorController": {"asset": HANGING_CONTROLLER}}})
    template = {"instance": "enemies/zombie.json", "name": name, "overrides": overrides}
    if scale:
        template["scale"] = scale
    return {"template": template}
