#!/usr/bin/env python3
"""Writes a UTF-8 text file as UTF-16 little endian with a byte-order mark and
CR LF line ends: the form in which the system's profile reader reads the
shipped texts of every language, and Wine's registry editor a file with
names beyond ASCII."""
import sys

source, target = sys.argv[1], sys.argv[2]
with open(source, encoding="utf-8") as f:
    text = f.read()
with open(target, "wb") as f:
    f.write(b"\xff\xfe" + text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-16-le"))
