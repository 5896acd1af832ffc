#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Checks that the places naming the release and the licence agree: the
# project's version, the Debian changelog's latest entry, the metainfo's
# latest release and the manual page's header; the metainfo's project
# licence, the package's copyright file and the sources' own headers; and
# the metainfo's licence in its header and in the copyright file.
# Usage: check-metadata.py SOURCE_DIR VERSION
import email.utils
import re
import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

src, version = Path(sys.argv[1]), sys.argv[2]
data = src / "data"
metainfo_file = data / "hu.quorvel.Tamblik.metainfo.xml"
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def changelog(field):
    return subprocess.run(["dpkg-parsechangelog", "-l", str(data / "changelog"), "-S", field],
                          capture_output=True, text=True, check=True).stdout.strip()


def spdx_licence(path):
    # (The tag is split here so that this file's own header is its only one.)
    found = re.findall("SPDX-" + r"License-Identifier: (\S+)", path.read_text(encoding="utf-8"))
    return found[0] if len(found) == 1 else None


# The release.
metainfo = ET.parse(metainfo_file).getroot()
releases = metainfo.findall("releases/release")
check(releases, "the metainfo lists no release")
latest = releases[0] if releases else ET.Element("release")
log_version = changelog("Version")
# The changelog's date in its own time zone, as its author wrote the day.
log_date = email.utils.parsedate_to_datetime(changelog("Date")).date().isoformat()
check(log_version == version, f"the changelog's latest entry is {log_version}, the project {version}")
check(latest.get("version") == version,
      f"the metainfo's latest release is {latest.get('version')}, the project {version}")
check(latest.get("date") == log_date,
      f"the metainfo's latest release is dated {latest.get('date')}, the changelog's {log_date}")
header = next((line for line in (data / "tamblik.6").read_text(encoding="utf-8").splitlines()
               if line.startswith(".TH ")), "")
check(f'"Tamblik {version}"' in header, f"the manual page's header names another version: {header}")

# The licence.
project_licence = metainfo.findtext("project_license")
paragraphs = [dict(re.findall(r"^([A-Za-z-]+): *(.*)$", p, re.M))
              for p in (data / "copyright").read_text(encoding="utf-8").split("\n\n")]
by_files = {p["Files"]: p.get("License") for p in paragraphs if "Files" in p}
check(project_licence, "the metainfo names no project_license")
check(by_files.get("*") == project_licence,
      f"the copyright file's licence for all files is {by_files.get('*')}, "
      f"the metainfo's project_license {project_licence}")
for source in [src / "src" / "main.cpp", src / "src" / "qml" / "uMain.qml", src / "CMakeLists.txt"]:
    check(spdx_licence(source) == project_licence,
          f"{source} is under {spdx_licence(source)}, the project under {project_licence}")
metadata_licence = metainfo.findtext("metadata_license")
check(spdx_licence(metainfo_file) == metadata_licence,
      f"the metainfo file is under {spdx_licence(metainfo_file)}, "
      f"its metadata_license says {metadata_licence}")
check(by_files.get("data/" + metainfo_file.name) == metadata_licence,
      f"the copyright file gives the metainfo {by_files.get('data/' + metainfo_file.name)}, "
      f"its metadata_license says {metadata_licence}")

for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
if failures:
    sys.exit(1)
print(f"release {version} of {log_date} and licence {project_licence} agree")
