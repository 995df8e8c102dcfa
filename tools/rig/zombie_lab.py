"""The zombie lab scene (graverun --scene zombie_lab): every zombie kind comes for a target
dummy on an open yard; the roof zombies start on a shed roof, the hanging one on a gallows.
A click on a limb shoots it (the ZombieLab component)."""

# kind file -> (position, facing the dummy from where it stands)
ZOMBIES = {
    "zombie_walker": (-1.4, 0.0, 8.0),
    "zombie_runner": (1.6, 0.0, 15.0),
    "zombie_melee": (0.4, 0.0, 6.5),
    "zombie_boss": (0.0, 0.0, 11.0),
    "zombie_shot_to_walk": (-2.6, 0.0, 10.0),
    "zombie_shot_to_run": (2.4, 0.0, 9.0),
    "zombie_hit_to_walk": (-0.8, 0.0, 13.0),
    "zombie_roof": (-1.3, 2.0, 16.6),
    "zombie_roof_run": (1.3, 2.0, 16.6),
    "zombie_hanging": (-2.3, 0.55, 6.0),
}
ROOF_HEIGHT = 2.0


def _box(name, position, size, material, layer="Default", collider=True):
    components = [{"type": "MeshRenderer", "fields": {
        "primitive": "Box", "materials": [{"asset": "materials/%s.json" % material}]}}]
    if collider:
        components.append({"type": "BoxCollider"})
    return {"name": name, "layer": layer, "position": list(position), "scale": list(size),
            "components": components}


def _shape(name, primitive, position, scale, material):
    return {"name": name, "position": list(position), "scale": list(scale), "components": [
        {"type": "MeshRenderer", "fields": {
            "primitive": primitive, "materials": [{"asset": "materials/%s.json" % material}]}}]}


def _dummy():
    # The player's own parts, so the zombies find it, walk to it and hit it; a straw man on a
    # post is what the camera sees.
    return {"name": "Dummy", "layer": "Player", "rotation": [0, 0, 0], "components": [
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "SphereCollider", "fields": {"center": [0, 1.2, 0], "radius": 0.4}},
        {"type": "PlayerMover", "fields": {"_player": {"path": "Dummy"}}},
        {"type": "Player", "fields": {
            "Transform": {"path": "Dummy"}, "_rigidbody": {"path": "Dummy"},
            "_playerMover": {"path": "Dummy"}, "_hpFull": 30}}],
        "children": [
            _shape("Post", "Cylinder", (0, 0.8, 0), (0.08, 0.8, 0.08), "wood"),
            _shape("Sack", "Capsule", (0, 1.25, 0), (0.45, 0.4, 0.3), "paint_yellow"),
            _shape("Head", "Sphere", (0, 1.85, 0), (0.3, 0.3, 0.3), "paint_yellow"),
            _shape("Arms", "Box", (0, 1.45, 0), (1.1, 0.08, 0.08), "wood"),
            _shape("Target", "Cylinder", (0, 1.3, 0.16), (0.26, 0.01, 0.26), "paint_red"),
        ]}


def _gallows(x, z):
    top = 2.75
    return {"name": "Gallows", "children": [
        _box("GallowsPost", (x + 0.7, top / 2, z), (0.15, top, 0.15), "wood"),
        _box("GallowsBeam", (x + 0.3, top, z), (1.0, 0.12, 0.12), "wood"),
        _shape("Rope", "Cylinder", (x, top - 0.6, z - 0.05), (0.025, 0.6, 0.025), "white"),
    ]}


def _shed():
    # A flat roof the roof zombies walk off; its front edge faces the dummy.
    depth, width, front = 2.6, 5.0, 15.5
    return {"name": "Shed", "children": [
        _box("ShedRoof", (0, ROOF_HEIGHT - 0.1, front + depth / 2), (width, 0.2, depth),
             "metal", layer="Floor"),
        _box("ShedWall", (0, (ROOF_HEIGHT - 0.2) / 2, front + depth - 0.1),
             (width, ROOF_HEIGHT - 0.2, 0.2), "concrete", layer="Wall"),
        _box("ShedPostLeft", (-width / 2 + 0.1, (ROOF_HEIGHT - 0.2) / 2, front + 0.1),
             (0.2, ROOF_HEIGHT - 0.2, 0.2), "wood", layer="Wall"),
        _box("ShedPostRight", (width / 2 - 0.1, (ROOF_HEIGHT - 0.2) / 2, front + 0.1),
             (0.2, ROOF_HEIGHT - 0.2, 0.2), "wood", layer="Wall"),
    ]}


def _zombie(file, position, name):
    return {"instance": "enemies/%s.json" % file, "name": name, "position": list(position),
            "rotation": [0, 180, 0]}


def _lab(zombies, fields):
    fields = dict({"_settings": {"asset": "settings/settings.json"},
                   "_skins": {"asset": "enemies/skins.json"},
                   "_shotgun": {"asset": "weapons/shotgun.json"},
                   "_camera": {"path": "Camera"}, "_runtime": {"path": "Runtime"}}, **fields)
    return {"type": "ZombieLab", "fields": fields}


def _sun():
    return {"name": "Sun", "rotation": [50, -35, 0], "components": [{"type": "Light", "fields": {
        "type": "Directional", "color": [1, 0.95, 0.85, 1], "intensity": 1.0}}]}


def _camera(position, rotation):
    return {"name": "Camera", "tag": "MainCamera", "position": list(position),
            "rotation": list(rotation), "components": [{"type": "Camera", "fields": {
                "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 200,
                "backgroundColor": [0.45, 0.55, 0.68, 1]}}]}


def _gore():
    """The blood the shots leave: splats, pools and stumps."""
    return {"name": "Gore", "components": [{"type": "Gore", "fields": {
        "_decal": {"asset": "effects/blood_decal.json"},
        "_pool": {"asset": "effects/blood_pool.json"},
        "_stump": {"asset": "effects/stump_blood.json"}}}]}


# The skins side by side, each with the accessories of a package: skin type -> package.
LINEUP = [("Default", "Musician"), ("RedneckSlow", "Cowboy"), ("MexicanSlow", "Mexican"),
          ("WorkerSlow", "RoadWorker"), ("Gromp", "Chinese"), ("ZombieFatDefault", "Miner")]


def skins_json(enemy_component, accessories_component):
    """A standing line of zombies, one per skin, close to the camera: the skin catalogue to look
    at (graverun --scene zombie_skins)."""
    spacing = 0.8
    zombies = []
    for index, (skin, package) in enumerate(LINEUP):
        x = (index - (len(LINEUP) - 1) / 2) * spacing
        zombies.append({"instance": "enemies/zombie.json", "name": skin, "position": [x, 0, 0],
                        "rotation": [0, 180, 0], "overrides": [
                            {"path": "", "component": enemy_component,
                             "fields": {"_skin": skin}},
                            {"path": "", "component": accessories_component,
                             "fields": {"_packageAccessories": package}}]})
    return {"template": {"name": "ZombieSkins", "components": [_lab([], {})], "children": [
        _sun(), _camera((0, 1.45, -2.6), (6, 0, 0)),
        _box("Ground", (0, -0.5, 0), (20, 1, 20), "stone", layer="Floor"),
        {"name": "Zombies", "children": zombies}, {"name": "Runtime"}, _gore()]}}


def lab_json(kinds):
    """`kinds` maps each kind's file to its template name."""
    zombies = [_zombie(file, position, kinds[file]) for file, position in ZOMBIES.items()]
    hanging = ZOMBIES["zombie_hanging"]
    return {"template": {"name": "ZombieLab", "components": [_lab(zombies, {
        "_dummy": {"path": "Dummy"},
        "_zombies": [{"path": "Zombies/" + kinds[file]} for file in ZOMBIES]})],
        "children": [
            _sun(), _camera((1.0, 2.7, -4.4), (9, -6, 0)),
            _box("Ground", (0, -0.5, 8), (30, 1, 40), "stone", layer="Floor"),
            _shed(),
            _gallows(hanging[0], hanging[2]),
            _dummy(),
            {"name": "Zombies", "children": zombies},
            {"name": "Runtime"},
            _gore(),
        ]}}
