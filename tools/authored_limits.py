"""The bounds the game's loader holds authored data to, for the generators to check their
output against before they write it. The numbers are those of engine/data/template_limits.h
and game/AuthoredLimits.h (tests/tools/authored_limits_test.py keeps them the same)."""

MAX_COMPONENTS_PER_OBJECT = 100
MAX_CHILDREN_PER_OBJECT = 1500
MAX_ZOMBIES_PER_STAND = 100
MAX_PIECES_PER_PROP = 150

# The fields that list a prop's pieces, per component type; the lists of one prop count
# together.
PIECE_LISTS = {
    "DestroyObject": ("_rbDestroyPieces",),
    "DestructibleDoor": ("_rbPieces",),
    "FridgeDestroy": ("_pieces",),
    "RoofDestroy": ("_rigidbodies",),
    "TVDestroy": ("_pieces", "_piecesScreen"),
    "WashingMachineDestroy": ("_pieces",),
    "WoodClosetDestroy": ("_piecesDoorLeft", "_piecesDoorRight"),
}


class LimitError(Exception):
    pass


def _check_component(component, pointer, where):
    fields = component.get("fields", {})
    kind = component.get("type")
    if kind == "CheckPointEnemy":
        zombies = len(fields.get("_presetEnemies", []))
        if zombies > MAX_ZOMBIES_PER_STAND:
            raise LimitError(f"{where}: {pointer}/fields/_presetEnemies: {zombies} zombies in one "
                             f"stand, more than the {MAX_ZOMBIES_PER_STAND} a stand may hold")
    total = 0
    for field in PIECE_LISTS.get(kind, ()):
        total += len(fields.get(field, []))
        if total > MAX_PIECES_PER_PROP:
            raise LimitError(f"{where}: {pointer}/fields/{field}: {total} pieces in one prop, "
                             f"more than the {MAX_PIECES_PER_PROP} a prop may break into")


def _check_object(item, pointer, where):
    for member, limit in (("components", MAX_COMPONENTS_PER_OBJECT),
                          ("children", MAX_CHILDREN_PER_OBJECT)):
        entries = item.get(member, [])
        if len(entries) > limit:
            raise LimitError(f"{where}: {pointer}/{member}: {len(entries)} {member} in one "
                             f"object, more than the {limit} an object may have")
    for i, component in enumerate(item.get("components", [])):
        _check_component(component, f"{pointer}/components/{i}", where)
    for i, child in enumerate(item.get("children", [])):
        _check_object(child, f"{pointer}/children/{i}", where)


def check_template(data, where):
    """Raises LimitError, naming `where` (the file) and the JSON pointer, when the template
    document `data` ({"template": object}) passes a limit the loader would refuse."""
    if "template" in data:
        _check_object(data["template"], "/template", where)
