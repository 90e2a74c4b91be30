"""Prints deb-src entries (deb822) for this machine's Debian archive sources.

Reads the enabled apt sources (deb822 .sources files and one-line .list files) and copies each
Debian archive entry (signed by the Debian archive keyring, or a URI ending in /debian) with
its type changed to deb-src, so that apt-get source uses the mirror the machine already uses.
"""
import glob
import re
import sys


def deb822_stanzas(path):
    text = open(path, encoding="utf-8").read()
    for block in re.split(r"\n\s*\n", text):
        fields = {}
        for line in block.splitlines():
            if line.startswith("#") or ":" not in line or line[:1].isspace():
                continue
            key, value = line.split(":", 1)
            fields[key.strip()] = value.strip()
        if fields:
            yield fields


def one_line_entries(path):
    for line in open(path, encoding="utf-8"):
        line = line.split("#", 1)[0].strip()
        if not line.startswith("deb "):
            continue
        line = re.sub(r"^deb\s+(\[[^]]*\]\s+)?", "", line)
        parts = line.split()
        if len(parts) >= 3:
            yield {"URIs": parts[0], "Suites": parts[1], "Components": " ".join(parts[2:])}


def is_debian_archive(fields):
    uris = fields.get("URIs", "")
    return "debian-archive-keyring" in fields.get("Signed-By", "") or any(
        re.search(r"/debian/?$", uri) for uri in uris.split())


entries = []
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        entries += [e for e in one_line_entries(path) if is_debian_archive(e)]
    except OSError:
        pass
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    if path.endswith("keldora-deb-src.sources"):
        continue
    for fields in deb822_stanzas(path):
        if "deb" in fields.get("Types", "").split() and fields.get("Enabled", "yes") != "no" \
                and is_debian_archive(fields):
            entries.append(fields)

if not entries:
    sys.exit("no Debian archive source found in /etc/apt to make a deb-src entry from")
seen = set()
for fields in entries:
    key = (fields["URIs"], fields["Suites"])
    if key in seen:
        continue
    seen.add(key)
    print("Types: deb-src")
    for name in ("URIs", "Suites", "Components", "Signed-By"):
        if name in fields:
            print(f"{name}: {fields[name]}")
    print()
