#!/usr/bin/python3
"""Cuts the game's font down to the characters it can show, for the web page.

The desktop finds the whole font through fontconfig; a page downloads what
it uses, so it ships only the glyphs of the characters in the game's texts:
every terms table and layout under assets/, every string in the code under
src/, and printable ASCII (a player's name, numbers). Run with Debian's
python3, which has fontTools (python3-fonttools):

    subset_font.py FONT OUT --texts assets src
"""

import argparse
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

SUFFIXES = {".csv", ".json", ".txt", ".cpp", ".h"}


def characters(folders):
    """Every character of the text files in the folders, with printable ASCII."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    # The ellipsis and the typographic quotes and dashes that fitting and
    # wrapping may add.
    chars.update("\u2026\u2018\u2019\u201c\u201d\u2013\u2014\u00d7\u00b7\u3000")
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix not in SUFFIXES or not path.is_file():
                continue
            try:
                chars.update(path.read_text(encoding="utf-8"))
            except UnicodeDecodeError as error:
                sys.exit(f"subset_font: {path} is not UTF-8: {error}")
    return {c for c in chars if c.isprintable() or c == "\u3000"}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("font", help="a TrueType font or collection (its first face)")
    parser.add_argument("out", help="the subset font to write (TrueType)")
    parser.add_argument("--texts", nargs="+", required=True, help="folders of text files")
    args = parser.parse_args()

    chars = characters(args.texts)
    if args.font.lower().endswith(".ttc"):
        font = TTCollection(args.font).fonts[0]
    else:
        font = TTFont(args.font)
    options = subset.Options()
    options.hinting = False
    options.desubroutinize = True
    options.layout_features = []
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    missing = sorted(c for c in chars if ord(c) not in font.getBestCmap() and ord(c) > 0x20)
    font.save(args.out)
    print(f"subset_font: {len(chars)} characters, {len(missing)} not in the font, "
          f"{pathlib.Path(args.out).stat().st_size} bytes in {args.out}")


if __name__ == "__main__":
    main()
