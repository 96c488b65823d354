"""Reads pictures.txt, the one list of the skin's pictures, for the scripts
that draw and check them.

The build reads the same table with the same rules (VentaloMgr/res/
pictures.cmake): a line is a name, a width, a height and "opaque" or
"cutout"; blank lines and lines starting with # are skipped; anything else
is an error rather than a line silently left out.
"""

import collections
import os
import re

TABLE_NAME = "pictures.txt"

Picture = collections.namedtuple("Picture", "name width height opaque")

_ROW = re.compile(r"([A-Z][A-Z0-9_]*)[ \t]+([1-9][0-9]*)[ \t]+([1-9][0-9]*)"
                  r"[ \t]+(opaque|cutout)")


def read_pictures(res_dir):
    """The pictures of res_dir's table, in table order.  Raises ValueError
    naming the line for a line that is not a picture or a name given
    twice."""
    path = os.path.join(res_dir, TABLE_NAME)
    pictures = []
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            match = _ROW.fullmatch(line)
            if not match:
                raise ValueError("%s:%d: not a picture line: %s"
                                 % (path, number, line))
            name, width, height, alpha = match.groups()
            if any(p.name == name for p in pictures):
                raise ValueError("%s:%d: %s is listed twice"
                                 % (path, number, name))
            pictures.append(Picture(name, int(width), int(height),
                                    alpha == "opaque"))
    return pictures


def key_differences(what, keys, names):
    """Failure lines for a consumer's per-picture data (what, keyed by
    picture name) that does not cover exactly the given table names."""
    keys, names = set(keys), set(names)
    return (["%s: no entry for %s, which pictures.txt lists" % (what, n)
             for n in sorted(names - keys)]
            + ["%s: entry for %s, which pictures.txt does not list"
               % (what, k) for k in sorted(keys - names)])
