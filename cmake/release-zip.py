#!/usr/bin/env python3
"""Writes the release zip byte for byte the same from the same sources:
    release-zip.py OUT.zip EPOCH LAUNCHER.exe README-player.txt
Entries in a fixed order, dated EPOCH (the commit's time), with fixed
permissions. The player's readme goes in as README.txt in UTF-8 with a
byte-order mark and CR LF line ends, which every Notepad shows right."""
import sys
import time
import zipfile

out, epoch, launcher, readme = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
# A zip dates its entries in local time from 1980 on, to two seconds.
stamp = time.gmtime(max(epoch, 315532800))[:6]

with open(readme, encoding="utf-8") as source:
    text = source.read().replace("\r\n", "\n")
readme_bytes = "\ufeff".encode("utf-8") + text.replace("\n", "\r\n").encode("utf-8")
with open(launcher, "rb") as source:
    launcher_bytes = source.read()

with zipfile.ZipFile(out, "w") as archive:
    for name, data in (("Launcher.exe", launcher_bytes), ("README.txt", readme_bytes)):
        entry = zipfile.ZipInfo(name, date_time=stamp)
        entry.compress_type = zipfile.ZIP_DEFLATED
        entry.create_system = 3
        entry.external_attr = 0o100644 << 16
        archive.writestr(entry, data, compresslevel=9)
