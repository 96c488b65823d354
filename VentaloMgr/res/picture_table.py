"""Reads pictures.txt, the one list of the skin's pictures, for the scripts
that draw and check them.

The build reads the same table with the same rules (VentaloMgr/res/
pictures.cmake): a line is a name, a width, a height and "opaque" or
"cutout", or the one "sets" line with the factors of the sets every picture
is drawn in (1 first, the design size); blank lines and lines starting with
# are skipped; anything else is an error rather than a line silently left
out.

The set drawn k times larger lies in the directory "<k>x" beside the table,
and its pictures' resource names end in "_<k>X"; the design set is the
table's own directory and names.
"""

import collections
import os
import re

TABLE_NAME = "pictures.txt"

Picture = collections.namedtuple("Picture", "name width height opaque")

_SETS = re.compile(r"sets((?:[ \t]+[1-9][0-9]*)+)")
_ROW = re.compile(r"([A-Z][A-Z0-9_]*)[ \t]+([1-9][0-9]*)[ \t]+([1-9][0-9]*)"
                  r"[ \t]+(opaque|cutout)")


def read_pictures(res_dir):
    """The pictures of res_dir's table, in table order."""
    return read_table(res_dir)[0]


def set_directory(factor):
    """Where the set of the given factor lies, relative to the table."""
    return "" if factor == 1 else "%dx" % factor


def resource_name(name, factor):
    """The IMAGE resource name of a picture in the set of the given factor."""
    return name if factor == 1 else "%s_%dX" % (name, factor)


def read_table(res_dir):
    """(the pictures of res_dir's table in table order, the factors of its
    sets).  Raises ValueError naming the line for a line that is not a
    picture, a name given twice, or a missing, repeated or unordered sets
    line."""
    path = os.path.join(res_dir, TABLE_NAME)
    pictures = []
    factors = None
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            sets = _SETS.fullmatch(line)
            if sets:
                found = [int(v) for v in sets.group(1).split()]
                if factors is not None:
                    raise ValueError("%s:%d: a second sets line"
                                     % (path, number))
                if found[0] != 1 or found != sorted(set(found)):
                    raise ValueError("%s:%d: the sets are 1 and larger "
                                     "factors in rising order: %s"
                                     % (path, number, line))
                factors = found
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
    if factors is None:
        raise ValueError("%s: no sets line" % path)
    return pictures, factors


def key_differences(what, keys, names):
    """Failure lines for a consumer's per-picture data (what, keyed by
    picture name) that does not cover exactly the given table names."""
    keys, names = set(keys), set(names)
    return (["%s: no entry for %s, which pictures.txt lists" % (what, n)
             for n in sorted(names - keys)]
            + ["%s: entry for %s, which pictures.txt does not list"
               % (what, k) for k in sorted(keys - names)])
