#!/usr/bin/env python3
"""Writes the browser build's two fonts, each cut down to the characters of the game's texts:
web/fonts/dejavu-sans-game.ttf, DejaVu Sans (Debian's fonts-dejavu-core, its own free licence),
the first font, with all of printable ASCII and Latin-1 besides (numbers and names a text may
take); and web/fonts/wqy-microhei-game.ttf, WenQuanYi Micro Hei (Debian's fonts-wqy-microhei,
Apache 2.0 or GPL 3), the fallback, with the characters DejaVu Sans lacks. Whole, the two are
0.75 MB and 5 MB of the page's download; the desktop build reads them from the system and needs
no cut. The texts are read from the authored assets and from the game's sources. Run from the
repository root after changing a text, with Debian's python3-fonttools:

    /usr/bin/python3 tools/web_fallback_font.py
"""
import glob
import os

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

FIRST_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FALLBACK_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
OUTPUT = "web/fonts/wqy-microhei-game.ttf"
FIRST_OUTPUT = "web/fonts/dejavu-sans-game.ttf"
# Always in the first font: printable ASCII and Latin-1.
ALWAYS = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100))
TEXT_FILES = ["assets/**/*.json"] + [f"{folder}/**/*.{ext}" for folder in ("app", "core", "game")
                                     for ext in ("cpp", "h")]


def game_characters():
    characters = set()
    for pattern in TEXT_FILES:
        for path in sorted(glob.glob(pattern, recursive=True)):
            with open(path, encoding="utf-8") as f:
                characters.update(f.read())
    return {c for c in characters if c.isprintable() and not c.isspace()}


def cut(font, unicodes, output):
    options = subset.Options()
    options.name_IDs = ["*"]  # the font's names and its licence stay with it
    options.notdef_outline = True
    options.legacy_kern = True  # stb_truetype reads the old kern table
    options.layout_features = ["*"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    os.makedirs(os.path.dirname(output), exist_ok=True)
    font.recalcTimestamp = False  # the source font's date: the same texts give the same bytes
    font.save(output)
    print(f"{output}: {len(unicodes)} characters, {os.path.getsize(output)} bytes")


def main():
    first = TTFont(FIRST_FONT)
    covered = set(first["cmap"].getBestCmap())
    characters = {ord(c) for c in game_characters()}
    cut(first, sorted((characters | ALWAYS) & covered), FIRST_OUTPUT)
    fallback = TTCollection(FALLBACK_FONT).fonts[0]
    available = set(fallback.getBestCmap())
    wanted = sorted(u for u in characters if u not in covered and u in available)
    cut(fallback, wanted, OUTPUT)
    print("".join(chr(u) for u in wanted))


if __name__ == "__main__":
    main()
