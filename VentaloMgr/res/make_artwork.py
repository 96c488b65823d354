#!/usr/bin/env python3
"""Draws the VentaloMgr skin: the dialog backgrounds, button plates, combo
box parts, the check box strip and the application icon.

Run it with a Python that has Pillow (Debian: python3-pil):

    /usr/bin/python3 VentaloMgr/res/make_artwork.py

and it rewrites every picture next to this script (or writes them into the
directory given as its argument).  Which pictures there are, and their
sizes, come from pictures.txt; this script knows how to draw each of them.
The output is deterministic (no randomness, no timestamps, no PNG text
chunks), so a rerun that changes nothing leaves git with nothing to show.

Every picture is drawn once for each set of pictures.txt: at the design
size, and at two and three times it into the directories 2x and 3x, for
screens set to a larger scale.  Each set is drawn at its own size, with
every length of the drawing (radii, insets, lines, glyphs) times the
set's factor, so a one-pixel line of the design is k pixels wide in the
set k times larger.

The dialog has no system caption and paints itself from these pictures,
with its own white text on top.  That is why the pictures carry no words,
keep the text area of the backgrounds calm, and are sized to the pixel:
the dialog code places them at fixed coordinates.
"""

import io
import math
import os
import struct
import sys

from PIL import Image, ImageChops, ImageDraw

import picture_table

HERE = os.path.dirname(os.path.abspath(__file__))

# Shapes are drawn this many times larger and box-filtered down, which
# gives exact area coverage on curved and diagonal edges.
SS = 8


# --------------------------------------------------------------------------
# Palette.  One steel blue accent on dark grey-blue; every state is a
# lighter or darker step of the same hue so the skin reads as one piece.

def rgb(hex_colour):
    hex_colour = hex_colour.lstrip("#")
    return tuple(int(hex_colour[i:i + 2], 16) for i in (0, 2, 4))


WHITE = rgb("#F2F6F8")
GLYPH_GREY = rgb("#787878")          # close / minimise glyph at rest
GLYPH_PRESSED = rgb("#C8D2D6")       # ... and while held down

# Page background: caption band on top, body below.
# The body tone drifts from a touch lighter under the caption to darker at
# the foot; the small (reminder) page is a shade darker than the settings.
BODY_LARGE = (rgb("#525B5C"), rgb("#444D52"))
BODY_SMALL = (rgb("#4B565A"), rgb("#3D484E"))
CAPTION_TOP = rgb("#3E4A4F")
CAPTION_BOTTOM = rgb("#364146")
CAPTION_SHADOW = rgb("#262E31")      # last caption row, the band's lower edge
CAPTION_LIGHT = rgb("#5E6A6E")       # first body row, catches the "light"
WINDOW_EDGE = rgb("#22292C")         # one-pixel frame round the window
EMBLEM_BLUE = rgb("#5E93AD")

# Button plates: (gradient top, gradient bottom, border, soft edge).
# The white captions (silver when disabled) stand at 4.5:1 or more against
# every tone of the face: each plate is darkened evenly in linear light, so
# it keeps its hue, until its gradient's top reaches that ratio; the normal
# plate further (5.6:1), so that hovering still lightens it clearly, and the
# pressed one by the normal plate's factor, so that it stays darker.  The
# disabled plate's silver caption needs a darker grey, taken well below the
# page's tone so that the plate still stands out from the page.
PLATE_NORMAL = (rgb("#466C7E"), rgb("#35586B"), rgb("#223C49"), rgb("#172932"))
PLATE_HOVER = (rgb("#4F7B8D"), rgb("#3C6477"), rgb("#264554"), rgb("#19303A"))
PLATE_DOWN = (rgb("#2B4857"), rgb("#325060"), rgb("#152734"), rgb("#0C181F"))
PLATE_DISABLE = (rgb("#363C3F"), rgb("#2C3235"), rgb("#1F2427"), rgb("#15181B"))

# Caption buttons (close, minimise): a plate that hangs from the top edge.
CAPTION_BTN_HOVER = (rgb("#275F6F"), rgb("#1C4D5B"))
CAPTION_BTN_DOWN = (rgb("#132C39"), rgb("#16303C"))

# Drop-down list rows.
LIST_ROW = rgb("#35454B")
LIST_EDGE = rgb("#2A383D")
LIST_BOTTOM_FACE = rgb("#3A4A50")
# the hovered row, dark enough for the white item text at 4.5:1
LIST_HILITE_TOP = rgb("#417A9A")
LIST_HILITE_BOTTOM = rgb("#386A85")

# Check box strip.  The unticked box's outline, blended over the page at
# CHECK_FRAME_ALPHA, stands at 3:1 or more against the lightest page tone
# behind it.
CHECK_FRAME = rgb("#92C7C4")
CHECK_FRAME_HOT = rgb("#A9DBDB")
CHECK_PRESSED_FRAME = rgb("#588A91")
CHECK_INSET = rgb("#4A6666")
CHECK_PRESSED_INSET = rgb("#2C4650")
CHECK_PRESSED_FILL = rgb("#2C4E5C")
CHECK_PRESSED_GROUND = rgb("#485256")  # the page tone round the pressed box
CHECK_TICK = WHITE
CHECK_FRAME_ALPHA = 214

# Application icon.
ICON_TILE_TOP = rgb("#45535A")
ICON_TILE_BOTTOM = rgb("#262F34")
ICON_TILE_EDGE = rgb("#56656C")
ICON_FAN_TOP = rgb("#8CC2DB")
ICON_FAN_BOTTOM = rgb("#4E86A3")


# --------------------------------------------------------------------------
# Drawing helpers.  Masks are "L" images (0 = outside, 255 = inside);
# colour comes in only when a mask is painted onto a layer.

def supersampled(size, draw):
    """Calls draw(ImageDraw, scale) on a canvas SS times larger than size
    and returns the box-filtered mask at size."""
    w, h = size
    big = Image.new("L", (w * SS, h * SS), 0)
    draw(ImageDraw.Draw(big), SS)
    return big.resize(size, Image.BOX)


def draw_rounded(d, s, box, radius, corners=(True, True, True, True)):
    """Filled rounded rectangle on a canvas scaled by s.  box is
    (x0, y0, x1, y1) in pixel-edge coordinates of the final picture, so
    whole numbers give straight edges that land exactly on pixel borders.
    corners picks which corners are rounded: top-left, top-right,
    bottom-right, bottom-left."""
    x0, y0, x1, y1 = [round(v * s) for v in box]
    r = round(radius * s)
    d.rectangle([x0, y0, x1 - 1, y1 - 1], fill=255)
    if r <= 0:
        return
    # cut each rounded corner square away, then put back its quarter disc
    # (the whole disc is drawn, but its other three quarters lie inside
    # the rectangle already)
    squares = [(x0, y0), (x1 - r, y0), (x1 - r, y1 - r), (x0, y1 - r)]
    centres = [(x0 + r, y0 + r), (x1 - r, y0 + r),
               (x1 - r, y1 - r), (x0 + r, y1 - r)]
    for on, (sx, sy), (cx, cy) in zip(corners, squares, centres):
        if on:
            d.rectangle([sx, sy, sx + r - 1, sy + r - 1], fill=0)
            d.ellipse([cx - r, cy - r, cx + r - 1, cy + r - 1], fill=255)


def rounded_mask(size, box, radius, corners=(True, True, True, True)):
    return supersampled(
        size, lambda d, s: draw_rounded(d, s, box, radius, corners))


def ring_mask(size, box, radius, width=1.0):
    """The band of the given width just inside a rounded rectangle."""
    x0, y0, x1, y1 = box
    outer = rounded_mask(size, box, radius)
    inner = rounded_mask(size, (x0 + width, y0 + width, x1 - width,
                                y1 - width), max(radius - width, 0))
    return ImageChops.subtract(outer, inner)


def scale_mask(mask, factor):
    return mask.point(lambda v: min(255, int(v * factor + 0.5)))


def vgradient(size, top, bottom, y0=0, y1=None):
    """Opaque RGBA picture blending from top to bottom between rows y0 and
    y1 (clamped outside them)."""
    w, h = size
    if y1 is None:
        y1 = h - 1
    im = Image.new("RGBA", size)
    d = ImageDraw.Draw(im)
    span = max(y1 - y0, 1)
    for y in range(h):
        t = min(max((y - y0) / span, 0.0), 1.0)
        colour = tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom))
        d.line([(0, y), (w - 1, y)], fill=colour + (255,))
    return im


def paint(size, source, mask):
    """A layer: source (a colour or an RGBA picture) seen through mask."""
    if isinstance(source, tuple):
        layer = Image.new("RGBA", size, source[:3] + (255,))
    else:
        layer = source.copy()
    layer.putalpha(mask)
    return layer


def stack(size, *layers):
    """Composites layers bottom to top onto a transparent canvas."""
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    for layer in layers:
        out = Image.alpha_composite(out, layer)
    return out


def pixel_mask(size, pixels):
    """A crisp mask from a list of (x, y) pixels."""
    mask = Image.new("L", size, 0)
    for p in pixels:
        mask.putpixel(p, 255)
    return mask


# --------------------------------------------------------------------------
# The fan emblem, shared by the caption band and the application icon.

def fan_mask(size, centre, radius, blades, hub_radius, ring_width,
             sweep=0.9, spread=0.5):
    """A housing ring round a hub with curved blades, as one mask.  All
    lengths are in final pixels.  Each blade leaves the hub narrow, bends
    with the direction of spin (sweep, radians at the tip) and opens out
    to take spread of its share of the circle at the tip."""
    cx, cy = centre
    inner = hub_radius * 0.8
    outer = radius - ring_width - max(radius * 0.1, 0.8)
    share = 2 * math.pi / blades

    def blade(i):
        base = share * i - math.pi / 2
        steps = 24
        lead, trail = [], []
        for k in range(steps + 1):
            t = k / steps
            r = inner + (outer - inner) * t
            a = base + sweep * t * t
            b = a + spread * share * math.sin(math.pi * t / 2) \
                + 0.15 * share * math.sin(math.pi * t)
            lead.append((cx + r * math.cos(a), cy + r * math.sin(a)))
            trail.append((cx + r * math.cos(b), cy + r * math.sin(b)))
        return lead + trail[::-1]

    def circle(d, s, r, fill):
        d.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s],
                  fill=fill)

    def draw(d, s):
        circle(d, s, radius, 255)
        circle(d, s, radius - ring_width, 0)
        for i in range(blades):
            d.polygon([(x * s, y * s) for x, y in blade(i)], fill=255)
        circle(d, s, hub_radius, 255)

    return supersampled(size, draw)


def hub_dot_mask(size, centre, radius):
    cx, cy = centre
    return supersampled(size, lambda d, s: d.ellipse(
        [(cx - radius) * s, (cy - radius) * s,
         (cx + radius) * s, (cy + radius) * s], fill=255))


# --------------------------------------------------------------------------
# Page backgrounds.

CAPTION_HEIGHT = 42


def band(d, x0, y0, x1, y1, colour):
    """Fills the pixels x0..x1, y0..y1 (inclusive) with an opaque colour:
    a one-pixel line of the design size is a band k pixels wide in the
    set drawn k times larger."""
    d.rectangle([x0, y0, x1, y1], fill=colour + (255,))


def background(size, body_top, body_bottom, k):
    w, h = size
    caption_height = CAPTION_HEIGHT * k
    body = vgradient(size, body_top, body_bottom, caption_height + k, h - 1)
    caption = vgradient((w, caption_height), CAPTION_TOP, CAPTION_BOTTOM)
    body.paste(caption, (0, 0))
    d = ImageDraw.Draw(body)
    # a crisp step between caption and body: dark line, then a light one
    band(d, 0, caption_height - k, w - 1, caption_height - 1, CAPTION_SHADOW)
    band(d, 0, caption_height, w - 1, caption_height + k - 1, CAPTION_LIGHT)

    # emblem at the left of the caption band, where a title bar icon sits
    em = fan_mask(size, (24.5 * k, 21.0 * k), 11.0 * k, 5, 2.6 * k, 1.6 * k)
    body = Image.alpha_composite(body, paint(size, EMBLEM_BLUE, em))

    # the window has no system frame, so it draws its own edge
    d = ImageDraw.Draw(body)
    d.rectangle([0, 0, w - 1, h - 1], outline=WINDOW_EDGE + (255,), width=k)
    return body


# --------------------------------------------------------------------------
# Rounded button plates (standard, long, combo face).

PLATE_RADIUS = 5.5
PLATE_SIDE = 4         # transparent margin left and right of the plate
PLATE_TOP = 6          # ... above it


def plate(size, plate_height, colours, k):
    """A rounded plate with a soft rim and a top highlight; the dialog
    writes the caption over its centre."""
    w, h = size
    top, bottom, border, soft = colours
    radius = PLATE_RADIUS * k
    box = (PLATE_SIDE * k, PLATE_TOP * k, w - PLATE_SIDE * k,
           (PLATE_TOP + plate_height) * k)
    x0, y0, x1, y1 = box

    # Soft rim: two faint steps round the plate, deeper below it, so the
    # plate seems to sit a little above the page without a hard outline.
    near = rounded_mask(size, (x0 - 1 * k, y0 - 1 * k, x1 + 1 * k, y1 + 2 * k),
                        radius + 1 * k)
    far = rounded_mask(size, (x0 - 2 * k, y0 - 1 * k, x1 + 2 * k, y1 + 3 * k),
                       radius + 0.5 * k)
    rim = ImageChops.lighter(scale_mask(near, 0.5), scale_mask(far, 0.2))

    body = rounded_mask(size, box, radius)
    face = vgradient(size, top, bottom, y0, y1 - k)
    edge = ring_mask(size, box, radius, k)

    # a faint one-pixel highlight just under the top border, stopping
    # where the corners start to curve
    glint = supersampled(size, lambda d, s: draw_rounded(
        d, s, (x0 + radius, y0 + 1 * k, x1 - radius, y0 + 2 * k), 0))
    glint = scale_mask(glint, 0.35)

    return stack(size,
                 paint(size, soft, rim),
                 paint(size, face, body),
                 paint(size, border, edge),
                 paint(size, WHITE, glint))


def combo_face(size, plate_height, colours, k):
    """The closed combo box: a plate with a divider and a drop-down arrow
    at the right; the dialog writes the selected item on the left part."""
    w, h = size
    im = plate(size, plate_height, colours, k)
    top, border = colours[0], colours[2]
    y0, y1 = PLATE_TOP * k, (PLATE_TOP + plate_height) * k
    # an engraved divider: a dark line with a light one beside it
    divider_x = w - (PLATE_SIDE + 27) * k
    d = ImageDraw.Draw(im)
    band(d, divider_x, y0 + 5 * k, divider_x + k - 1, y1 - 5 * k - 1, border)
    band(d, divider_x + k, y0 + 5 * k, divider_x + 2 * k - 1, y1 - 5 * k - 1,
         tuple(min(255, c + 22) for c in top))

    # downward chevron centred in the right segment
    cx = (divider_x + 2 * k + w - PLATE_SIDE * k) / 2.0
    cy = (y0 + y1) / 2.0 + 0.5 * k
    half, rise, stroke = 4.0 * k, 3.5 * k, 1.6 * k

    def chevron(d, s):
        pts = [(cx - half, cy - rise / 2), (cx, cy + rise / 2),
               (cx + half, cy - rise / 2)]
        d.line([(x * s, y * s) for x, y in pts], fill=255,
               width=round(stroke * s), joint="curve")

    arrow = supersampled(size, chevron)
    return Image.alpha_composite(im, paint(size, WHITE, arrow))


# --------------------------------------------------------------------------
# Caption buttons: close and minimise, in the top right corner.

def close_glyph(size, k):
    # Centred on a pixel centre of the design size (half a pixel left of the
    # middle of the even width) so both diagonals run through whole pixels
    # and stay sharp; the larger sets draw the same cross k times larger.
    w, h = size
    cx = ((w // k - 1) // 2 + 0.5) * k
    cy = ((h // k - 1) // 2 + 0.5) * k
    arm, stroke = 4.0 * k, 1.6 * k

    def draw(d, s):
        for sx in (-1, 1):
            d.line([((cx - arm) * s, (cy - sx * arm) * s),
                    ((cx + arm) * s, (cy + sx * arm) * s)],
                   fill=255, width=round(stroke * s))

    return supersampled(size, draw)


def min_glyph(size, k):
    # pixel aligned so it stays crisp: 9 x 2 pixels of the design size,
    # centred
    w, h = size
    x0, y0 = (w // k - 9) // 2 * k, h // k // 2 * k
    return pixel_mask(size, [(x, y) for x in range(x0, x0 + 9 * k)
                             for y in range(y0, y0 + 2 * k)])


def caption_plate(size, colours, k):
    """A plate filling the button, with a rounded lower-left corner and a
    half transparent bottom row so it melts into the page."""
    w, h = size
    top, bottom = colours
    mask = rounded_mask(size, (0, 0, w, h), 7.5 * k,
                        corners=(False, False, False, True))
    soft = Image.new("L", size, 255)
    ImageDraw.Draw(soft).rectangle([0, h - k, w - 1, h - 1], fill=110)
    mask = ImageChops.multiply(mask, soft)
    return paint(size, vgradient(size, top, bottom), mask)


def caption_button(size, k, glyph, plate_colours=None, glyph_colour=WHITE):
    """At rest just the glyph on a clear picture; hovered or pressed, the
    glyph on a plate."""
    mask = glyph(size, k)
    if plate_colours is None:
        return paint(size, glyph_colour, mask)
    return stack(size, caption_plate(size, plate_colours, k),
                 paint(size, glyph_colour, mask))


# --------------------------------------------------------------------------
# Drop-down list rows.

def list_row(size, top, bottom, k):
    w, h = size
    im = vgradient(size, top, bottom)
    d = ImageDraw.Draw(im)
    # the list's own left and right border runs through every row
    band(d, 0, 0, k - 1, h - 1, LIST_EDGE)
    band(d, w - k, 0, w - 1, h - 1, LIST_EDGE)
    return im


def list_bottom(size, k):
    im = list_row(size, LIST_ROW, LIST_ROW, k)
    w, h = size
    d = ImageDraw.Draw(im)
    # close the list with a darker last line; the rows above it are a
    # shade lighter so the strip as a whole keeps the row tone
    band(d, k, 0, w - k - 1, h - k - 1, LIST_BOTTOM_FACE)
    band(d, 0, h - k, w - 1, h - 1, LIST_EDGE)
    return im


# --------------------------------------------------------------------------
# Check box strip: six 13 x 12 cells of the design size, by state index
#   0 unchecked, 1 checked, 2 unchecked hot, 3 checked hot,
#   4 unchecked pressed, 5 checked pressed.

CHECK_CELL = (13, 12)
CHECK_BOX = (1, 1, 12, 12)       # the box inside a cell, x0 y0 x1 y1
# The tick's centre line, relative to the top-left of the box's 7 x 7
# inside, in pixel-edge coordinates of the design size: down from the left,
# then up to the top right.  Each column of pixels takes the pixels whose
# centres lie within one design pixel above or below the line, so the tick
# is a staircase of whole pixels at every size (two pixels tall a column at
# the design size, with steps of one pixel in the larger sets) and never
# blurs.
TICK_LINE = ((0.5, 3.0), (2.5, 5.0), (6.5, 1.0))
TICK_COLUMNS = 7


def tick_pixels(k):
    """The tick's pixels for the set drawn k times larger, relative to the
    top-left of the box's inside."""
    (ax, ay), (vx, vy), (bx, by) = [(x * k, y * k) for x, y in TICK_LINE]
    pixels = []
    for x in range(TICK_COLUMNS * k):
        c = x + 0.5
        if c <= vx:
            y = ay + (vy - ay) * (c - ax) / (vx - ax)
        else:
            y = vy + (by - vy) * (c - vx) / (bx - vx)
        pixels += [(x, row) for row in range(TICK_COLUMNS * k)
                   if y - k <= row + 0.5 < y + k]
    return pixels


def check_cell(state, k):
    """One cell of the strip, 13 x 12 design pixels, for the given state
    index."""
    cell = (CHECK_CELL[0] * k, CHECK_CELL[1] * k)
    checked = state % 2 == 1
    kind = state // 2  # 0 normal, 1 hot, 2 pressed
    bx0, by0, bx1, by1 = [v * k for v in CHECK_BOX]

    def square(inset):
        m = Image.new("L", cell, 0)
        ImageDraw.Draw(m).rectangle(
            [bx0 + inset, by0 + inset, bx1 - 1 - inset, by1 - 1 - inset],
            fill=255)
        return m

    outline = square(0)
    # clip the four corner pixels so the box looks softened, not boxy
    for x, y in ((bx0, by0), (bx1 - k, by0), (bx0, by1 - k),
                 (bx1 - k, by1 - k)):
        ImageDraw.Draw(outline).rectangle([x, y, x + k - 1, y + k - 1],
                                          fill=0)
    inset = square(k)
    inside = square(2 * k)
    outer_ring = ImageChops.subtract(outline, inset)
    inner_ring = ImageChops.subtract(inset, inside)

    tick = pixel_mask(cell, [(bx0 + 2 * k + x, by0 + 2 * k + y)
                             for x, y in tick_pixels(k)])

    if kind == 2:
        # pressed: drawn fully opaque over the page tone
        layers = [Image.new("RGBA", cell, CHECK_PRESSED_GROUND + (255,)),
                  paint(cell, CHECK_PRESSED_FRAME, outer_ring),
                  paint(cell, CHECK_PRESSED_INSET, inner_ring),
                  paint(cell, CHECK_PRESSED_FILL, inside)]
    else:
        # a light frame with a darker inset line inside it, both a little
        # see-through so they take on the page tone; the inside stays clear
        frame = CHECK_FRAME_HOT if kind == 1 else CHECK_FRAME
        alpha = CHECK_FRAME_ALPHA / 255.0
        layers = [paint(cell, frame, scale_mask(outer_ring, alpha)),
                  paint(cell, CHECK_INSET, scale_mask(inner_ring, alpha))]
    if checked:
        layers.append(paint(cell, CHECK_TICK, tick))
    return stack(cell, *layers)


def check_strip(size, k):
    # the tick and the box are drawn pixel by pixel for this cell size
    w, h = CHECK_CELL[0] * k, CHECK_CELL[1] * k
    if size != (w * 6, h):
        raise ValueError("the check box strip is six %d x %d cells, not %d x %d"
                         % ((w, h) + size))
    strip = Image.new("RGBA", size, (0, 0, 0, 0))
    for state in range(6):
        strip.paste(check_cell(state, k), (state * w, 0))
    return strip


# --------------------------------------------------------------------------
# Application icon.

# Every size Windows asks for from 100 % to 300 %: the small icon (16 at
# 100 %, 20, 24, 32, 40, 48 up to 300 %), the large one (32 at 100 % up to 96)
# and the big tiles and lists (256).
ICON_SIZES = (16, 20, 24, 32, 40, 48, 64, 96, 256)


def icon_image(n):
    """The fan emblem on a dark rounded tile.  At 16 pixels a five-blade
    fan turns to mush, so that size gets four bolder blades, a thinner
    ring and no hub dot."""
    size = (n, n)
    k = n / 32.0
    small = n <= 16
    inset = 0 if small else 0.5 * k
    tile_box = (inset, inset, n - inset, n - inset)
    corner = max(2.5, 6.0 * k)
    tile = rounded_mask(size, tile_box, corner)
    tile_edge = ring_mask(size, tile_box, corner, max(1.0, k))
    centre = (n / 2.0, n / 2.0)
    if small:
        fan = fan_mask(size, centre, 7.2, 4, 1.6, 1.2)
        dot = Image.new("L", size, 0)
    else:
        fan = fan_mask(size, centre, n * 0.40, 5, 3.2 * k, 2.0 * k)
        dot = hub_dot_mask(size, centre, 1.2 * k)

    return stack(size,
                 paint(size, vgradient(size, ICON_TILE_TOP, ICON_TILE_BOTTOM),
                       tile),
                 paint(size, ICON_TILE_EDGE, scale_mask(tile_edge, 0.8)),
                 paint(size, vgradient(size, ICON_FAN_TOP, ICON_FAN_BOTTOM),
                       fan),
                 paint(size, ICON_TILE_BOTTOM, dot))


def dib_bytes(im):
    """A 32-bit BGRA icon image with its AND mask, as Windows stores small
    icons; 32-bit with alpha is used by everything from XP on."""
    w, h = im.size
    px = im.load()
    colour = bytearray()
    for y in range(h - 1, -1, -1):          # bottom-up rows
        for x in range(w):
            r, g, b, a = px[x, y]
            colour += bytes((b, g, r, a))
    stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if px[x, y][3] == 0:            # 1 = screen shows through
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    # the DIB height counts the colour rows and the mask rows together
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0,
                         len(colour) + len(mask), 0, 0, 0, 0)
    return header + bytes(colour) + bytes(mask)


def png_bytes(im):
    buf = io.BytesIO()
    im.save(buf, "PNG", compress_level=9)
    return buf.getvalue()


def write_icon(path, images):
    """Writes an .ico: DIB entries for the small sizes, PNG from 64 up,
    which every Windows since Vista reads and which keeps the large ones a
    fraction of their uncompressed size."""
    blobs = [png_bytes(im) if im.width >= 64 else dib_bytes(im)
             for im in images]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for im, blob in zip(images, blobs):
        out += struct.pack("<BBBBHHII", im.width % 256, im.height % 256,
                           0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    with open(path, "wb") as f:
        f.write(out)


# --------------------------------------------------------------------------
# Every picture the dialog loads, by resource name: how to draw it at the
# size pictures.txt gives.  The plates' heights within their pictures are
# part of the drawing.

def drawings():
    """Each picture's drawing: called with the size (the table's size times
    k) and k, the factor of the set it is drawn for."""
    return {
        "BKGND_LARGE": lambda size, k: background(size, *BODY_LARGE, k),
        "BKGND_SMALL": lambda size, k: background(size, *BODY_SMALL, k),

        "BTN_CLOSE_NORMAL": lambda size, k: caption_button(
            size, k, close_glyph, None, GLYPH_GREY),
        "BTN_CLOSE_HOVER": lambda size, k: caption_button(
            size, k, close_glyph, CAPTION_BTN_HOVER),
        "BTN_CLOSE_DOWN": lambda size, k: caption_button(
            size, k, close_glyph, CAPTION_BTN_DOWN, GLYPH_PRESSED),
        "BTN_MIN_NORMAL": lambda size, k: caption_button(
            size, k, min_glyph, None, GLYPH_GREY),
        "BTN_MIN_HOVER": lambda size, k: caption_button(
            size, k, min_glyph, CAPTION_BTN_HOVER),
        "BTN_MIN_DOWN": lambda size, k: caption_button(
            size, k, min_glyph, CAPTION_BTN_DOWN, GLYPH_PRESSED),

        "BTN_STANDARD_NORMAL": lambda size, k: plate(size, 26, PLATE_NORMAL, k),
        "BTN_STANDARD_HOVER": lambda size, k: plate(size, 26, PLATE_HOVER, k),
        "BTN_STANDARD_DOWN": lambda size, k: plate(size, 26, PLATE_DOWN, k),
        "BTN_STANDARD_DISABLE": lambda size, k: plate(size, 26, PLATE_DISABLE,
                                                      k),
        "BTN_LONG_NORMAL": lambda size, k: plate(size, 27, PLATE_NORMAL, k),
        "BTN_LONG_HOVER": lambda size, k: plate(size, 27, PLATE_HOVER, k),
        "BTN_LONG_DOWN": lambda size, k: plate(size, 27, PLATE_DOWN, k),

        "CBX_NORMAL": lambda size, k: combo_face(size, 27, PLATE_NORMAL, k),
        "CBX_HOVER": lambda size, k: combo_face(size, 27, PLATE_HOVER, k),
        "CBX_CLICK": lambda size, k: combo_face(size, 27, PLATE_DOWN, k),
        "CBX_CON_BG": lambda size, k: list_row(size, LIST_ROW, LIST_ROW, k),
        "CBX_CON_HOVER": lambda size, k: list_row(size, LIST_HILITE_TOP,
                                                  LIST_HILITE_BOTTOM, k),
        "CBX_CON_BOTTOM": list_bottom,

        "CHX_CHECK": check_strip,
    }


def main(out_dir=HERE):
    pictures, factors = picture_table.read_table(HERE)
    draw = drawings()
    differences = picture_table.key_differences(
        "make_artwork.py drawings", draw, [p.name for p in pictures])
    if differences:
        sys.exit("\n".join(differences))
    # Every set is drawn at its own size, never enlarged from a smaller one,
    # so its edges are as sharp as the design size's.
    for k in factors:
        set_dir = os.path.join(out_dir, picture_table.set_directory(k))
        os.makedirs(set_dir, exist_ok=True)
        for picture in pictures:
            size = (picture.width * k, picture.height * k)
            im = draw[picture.name](size, k)
            assert im.mode == "RGBA" and im.size == size, picture.name
            with open(os.path.join(set_dir, picture.name + ".png"), "wb") as f:
                f.write(png_bytes(im))
    write_icon(os.path.join(out_dir, "VentaloMgr.ico"),
               [icon_image(n) for n in ICON_SIZES])


if __name__ == "__main__":
    # An optional directory receives the pictures instead of this one.
    main(sys.argv[1] if len(sys.argv) > 1 else HERE)
