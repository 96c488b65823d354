#!/usr/bin/env python3
"""Checks the VentaloMgr skin pictures against the sizes and tones the
dialog code was laid out for.

The dialog blits these pictures at fixed coordinates and draws its own
white captions over them, so a picture that changes size, loses its alpha
channel or drifts in tone breaks the layout or the legibility of the text
without any compile error.  This script catches that.

Which pictures there are, their sizes, whether they are opaque and the sets
they are drawn in come from RES_DIR/pictures.txt, the one list of the
pictures; the tones below are this script's own and must cover exactly the
pictures of that list, as must the PNG files of every set's directory
(RES_DIR itself for the design size, RES_DIR/2x for the set twice as large
and so on).  Every set is held to the same tones and shares of opaque and
transparent pixels, at the table's size times the set's factor.

Usage: check_artwork.py [RES_DIR]
RES_DIR defaults to VentaloMgr/res in the repository holding this script.
Exits 0 when every picture conforms, 1 otherwise; prints one line per
failure and a table of what it measured.
"""

import os
import struct
import sys

from PIL import Image

# VentaloMgr/res of the repository holding this script, where the picture
# table's reader lives beside the table.
REPO_RES_DIR = os.path.join(
    os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
    "VentaloMgr", "res")
sys.path.insert(0, REPO_RES_DIR)
import picture_table  # noqa: E402  (found through the path set just above)

# Allowed drift of the opaque / transparent pixel fractions, in percentage
# points, and of the mean colour, per channel (0-255).
FRACTION_TOLERANCE = 3.0
COLOUR_TOLERANCE = 10

# Mean colour of the visible pixels of every picture.
MEAN_COLOURS = {
    "BKGND_LARGE":          "#485255",
    "BKGND_SMALL":          "#434E52",
    "BTN_CLOSE_NORMAL":     "#787878",
    "BTN_CLOSE_HOVER":      "#295B69",
    "BTN_CLOSE_DOWN":       "#1B333F",
    "BTN_MIN_NORMAL":       "#787878",
    "BTN_MIN_HOVER":        "#265B69",
    "BTN_MIN_DOWN":         "#19313E",
    "BTN_STANDARD_NORMAL":  "#375767",
    "BTN_STANDARD_HOVER":   "#3D6374",
    "BTN_STANDARD_DOWN":    "#294250",
    "BTN_STANDARD_DISABLE": "#2D3235",
    "BTN_LONG_NORMAL":      "#385869",
    "BTN_LONG_HOVER":       "#3E6475",
    "BTN_LONG_DOWN":        "#2A4351",
    "CBX_NORMAL":           "#385969",
    "CBX_HOVER":            "#3F6475",
    "CBX_CLICK":            "#2A4452",
    "CBX_CON_BG":           "#35454B",
    "CBX_CON_HOVER":        "#3C718E",
    "CBX_CON_BOTTOM":       "#35454B",
    "CHX_CHECK":            "#638488",
}

# Opaque % and transparent % of every cutout picture (the opaque ones are
# opaque in every pixel).  None means the figure is not fixed.
CUTOUT_SHARES = {
    "BTN_CLOSE_NORMAL":     (None, 93),
    "BTN_CLOSE_HOVER":      (94, None),
    "BTN_CLOSE_DOWN":       (94, None),
    "BTN_MIN_NORMAL":       (None, 98),
    "BTN_MIN_HOVER":        (94, None),
    "BTN_MIN_DOWN":         (94, None),
    "BTN_STANDARD_NORMAL":  (61, 25),
    "BTN_STANDARD_HOVER":   (61, 25),
    "BTN_STANDARD_DOWN":    (61, 25),
    "BTN_STANDARD_DISABLE": (61, 25),
    "BTN_LONG_NORMAL":      (63, 25),
    "BTN_LONG_HOVER":       (63, 25),
    "BTN_LONG_DOWN":        (63, 25),
    "CBX_NORMAL":           (65, None),
    "CBX_HOVER":            (65, None),
    "CBX_CLICK":            (65, None),
    "CHX_CHECK":            (36, 34),
}

ICON_NAME = "VentaloMgr.ico"
# Every size Windows asks for from 100 % to 300 % display scale.
ICON_SIZES = (16, 20, 24, 32, 40, 48, 64, 96, 256)

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def parse_hex(colour):
    colour = colour.lstrip("#")
    return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))


def read_ihdr(data):
    """Returns (width, height, bit depth, colour type) from raw PNG bytes."""
    if data[:8] != PNG_SIGNATURE:
        raise ValueError("not a PNG file (bad signature)")
    length, ctype = struct.unpack(">I4s", data[8:16])
    if ctype != b"IHDR" or length != 13:
        raise ValueError("first chunk is not a 13-byte IHDR")
    width, height, depth, colour_type = struct.unpack(">IIBB", data[16:26])
    return width, height, depth, colour_type


def measure(path):
    """Returns (opaque %, transparent %, mean RGB of pixels with alpha > 0)."""
    with Image.open(path) as im:
        im.load()
        rgba = im.convert("RGBA")
    total = rgba.width * rgba.height
    opaque = transparent = 0
    sums = [0, 0, 0]
    visible = 0
    for r, g, b, a in rgba.getdata():
        if a == 255:
            opaque += 1
        elif a == 0:
            transparent += 1
            continue
        visible += 1
        sums[0] += r
        sums[1] += g
        sums[2] += b
    mean = tuple(s / visible for s in sums) if visible else None
    return 100.0 * opaque / total, 100.0 * transparent / total, mean


def check_picture(res_dir, picture, factor, report):
    """Checks the picture of the set of the given factor."""
    width, height = picture.width * factor, picture.height * factor
    name = picture_table.resource_name(picture.name, factor)
    res_dir = os.path.join(res_dir, picture_table.set_directory(factor))
    if picture.opaque:
        want_opaque, want_clear = 100, 0
    else:
        want_opaque, want_clear = CUTOUT_SHARES[picture.name]
    want_hex = MEAN_COLOURS[picture.name]
    path = os.path.join(res_dir, picture.name + ".png")
    failures = []
    if not os.path.isfile(path):
        return ["%s: missing file %s" % (name, path)]

    with open(path, "rb") as f:
        data = f.read()
    try:
        got_w, got_h, depth, colour_type = read_ihdr(data)
    except ValueError as e:
        return ["%s: %s" % (name, e)]
    if (got_w, got_h) != (width, height):
        failures.append("%s: size %dx%d, expected %dx%d"
                        % (name, got_w, got_h, width, height))
    if depth != 8:
        failures.append("%s: bit depth %d, expected 8" % (name, depth))
    if colour_type != 6:
        failures.append("%s: PNG colour type %d, expected 6 (RGBA)"
                        % (name, colour_type))

    try:
        opaque, clear, mean = measure(path)
    except Exception as e:  # undecodable data is a failure, not a crash
        return failures + ["%s: cannot decode: %s" % (name, e)]

    # what the table says holds exactly: opaque in every pixel, or with
    # fully transparent pixels somewhere
    if picture.opaque and opaque != 100:
        failures.append("%s: %.1f %% opaque, but pictures.txt says every "
                        "pixel is" % (name, opaque))
    if not picture.opaque and clear == 0:
        failures.append("%s: no transparent pixel, but pictures.txt says "
                        "cutout" % name)
    if want_opaque is not None and abs(opaque - want_opaque) > FRACTION_TOLERANCE:
        failures.append("%s: %.1f %% opaque, expected %d %% +- %g"
                        % (name, opaque, want_opaque, FRACTION_TOLERANCE))
    if want_clear is not None and abs(clear - want_clear) > FRACTION_TOLERANCE:
        failures.append("%s: %.1f %% transparent, expected %d %% +- %g"
                        % (name, clear, want_clear, FRACTION_TOLERANCE))
    want_rgb = parse_hex(want_hex)
    if mean is None:
        failures.append("%s: no visible pixels" % name)
    else:
        off = [abs(m - w) for m, w in zip(mean, want_rgb)]
        if max(off) > COLOUR_TOLERANCE:
            failures.append("%s: mean colour (%.0f, %.0f, %.0f), expected %s "
                            "(%d, %d, %d) +- %d per channel"
                            % ((name,) + mean + (want_hex,) + want_rgb
                               + (COLOUR_TOLERANCE,)))

    def fmt(got, want):
        return "%5.1f/%-4s" % (got, "-" if want is None else want)
    report.append("%-24s %4dx%-4d opaque %s clear %s mean %s want %s"
                  % (name, got_w, got_h, fmt(opaque, want_opaque),
                     fmt(clear, want_clear),
                     "#%02X%02X%02X" % tuple(int(round(c)) for c in mean)
                     if mean else "-------", want_hex))
    return failures


def icon_entry_size(data, offset, length):
    """Returns (width, height, bits per pixel) of one embedded icon image,
    read from its own PNG or BITMAPINFOHEADER rather than the directory."""
    blob = data[offset:offset + length]
    if len(blob) != length:
        raise ValueError("image data runs past the end of the file")
    if blob[:8] == PNG_SIGNATURE:
        w, h, depth, colour_type = read_ihdr(blob)
        bpp = depth * {6: 4, 2: 3, 4: 2, 0: 1, 3: 1}.get(colour_type, 0)
        return w, h, bpp
    header_size, w, h2, planes, bpp = struct.unpack("<IiiHH", blob[:16])
    if header_size != 40:
        raise ValueError("unknown image header (size %d)" % header_size)
    return w, h2 // 2, bpp  # DIB height covers the colour and mask rows


def check_icon(res_dir, report):
    path = os.path.join(res_dir, ICON_NAME)
    if not os.path.isfile(path):
        return ["%s: missing file %s" % (ICON_NAME, path)]
    with open(path, "rb") as f:
        data = f.read()
    failures = []
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    if reserved != 0 or kind != 1:
        return ["%s: not an icon file (header %d, %d)"
                % (ICON_NAME, reserved, kind)]
    found = []
    for i in range(count):
        entry = data[6 + 16 * i:6 + 16 * (i + 1)]
        if len(entry) != 16:
            failures.append("%s: directory truncated" % ICON_NAME)
            break
        w, h, _, _, _, bpp, length, offset = struct.unpack("<BBBBHHII", entry)
        w, h = w or 256, h or 256
        try:
            real_w, real_h, real_bpp = icon_entry_size(data, offset, length)
        except (ValueError, struct.error) as e:
            failures.append("%s: image %d unreadable: %s" % (ICON_NAME, i, e))
            continue
        if (real_w, real_h) != (w, h):
            failures.append("%s: image %d is %dx%d but listed as %dx%d"
                            % (ICON_NAME, i, real_w, real_h, w, h))
        if real_bpp != 32:
            failures.append("%s: %dx%d image has %d bits per pixel, "
                            "expected 32" % (ICON_NAME, w, h, real_bpp))
        found.append((w, h))
    for size in ICON_SIZES:
        if (size, size) not in found:
            failures.append("%s: no %dx%d image" % (ICON_NAME, size, size))
    report.append("%-24s images %s" % (ICON_NAME, ", ".join(
        "%dx%d" % wh for wh in sorted(found))))
    return failures


def table_differences(res_dir, pictures, factors):
    """This script's data and every set's PNG files against the table's
    names."""
    names = [p.name for p in pictures]
    cutouts = [p.name for p in pictures if not p.opaque]
    differences = (
        picture_table.key_differences("MEAN_COLOURS", MEAN_COLOURS, names)
        + picture_table.key_differences("CUTOUT_SHARES", CUTOUT_SHARES,
                                        cutouts))
    for factor in factors:
        set_dir = os.path.join(res_dir, picture_table.set_directory(factor))
        files = ([f[:-len(".png")] for f in os.listdir(set_dir)
                  if f.endswith(".png")] if os.path.isdir(set_dir) else [])
        differences += picture_table.key_differences(
            "PNG files in " + set_dir, files, names)
    return differences


def main(argv):
    res_dir = argv[1] if len(argv) > 1 else REPO_RES_DIR
    try:
        pictures, factors = picture_table.read_table(res_dir)
    except (OSError, ValueError) as e:
        print("FAIL %s" % e)
        return 1
    failures = table_differences(res_dir, pictures, factors)
    if failures:
        for line in failures:
            print("FAIL " + line)
        return 1
    report = []
    bad_files = 0
    for factor in factors:
        for picture in pictures:
            found = check_picture(res_dir, picture, factor, report)
            bad_files += bool(found)
            failures += found
    found = check_icon(res_dir, report)
    bad_files += bool(found)
    failures += found

    print("measured in %s (got/expected):" % res_dir)
    for line in report:
        print("  " + line)
    for line in failures:
        print("FAIL " + line)
    checked = len(pictures) * len(factors) + 1
    print("artwork: %d passed, %d failed" % (checked - bad_files, bad_files))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
