#!/usr/bin/env python3
"""Writes the browser build's fallback font (web/fonts/wqy-microhei-game.ttf): WenQuanYi Micro
Hei (Debian's fonts-wqy-microhei, Apache 2.0 or GPL 3) cut down to the characters of the game's
texts that DejaVu Sans, the first font, lacks. The whole font is 5 MB of the page's data; the
desktop build reads it from the system and needs no cut. The texts are read from the authored
assets and from the game's sources. Run from the repository root after changing a text, with
Debian's python3-fonttools:

    /usr/bin/python3 tools/web_fallback_font.py
"""
import glob
import os

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

FIRST_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FALLBACK_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
OUTPUT = "web/fonts/wqy-microhei-game.ttf"
TEXT_FILES = ["assets/**/*.json"] + [f"{folder}/**/*.{ext}" for folder in ("app", "core", "game")
                                     for ext in ("cpp", "h")]


def game_characters():
    characters = set()
    for pattern in TEXT_FILES:
        for path in sorted(glob.glob(pattern, recursive=True)):
            with open(path, encoding="utf-8") as f:
                characters.update(f.read())
    return {c for c in characters if c.isprintable() and not c.isspace()}


def main():
    covered = set(TTFont(FIRST_FONT)["cmap"].getBestCmap())
    fallback = TTCollection(FALLBACK_FONT).fonts[0]
    available = set(fallback.getBestCmap())
    wanted = sorted(ord(c) for c in game_characters() if ord(c) not in covered and ord(c) in available)
    options = subset.Options()
    options.name_IDs = ["*"]  # the font's names and its licence stay with it
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=wanted)
    subsetter.subset(fallback)
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    fallback.save(OUTPUT)
    print(f"{OUTPUT}: {len(wanted)} characters, {os.path.getsize(OUTPUT)} bytes: "
          + "".join(chr(u) for u in wanted))


if __name__ == "__main__":
    main()
