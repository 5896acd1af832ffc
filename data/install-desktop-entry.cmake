# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the desktop entry with Exec naming the installed program by its
# full path, so the menu starts it whether or not its folder is on the PATH
# (~/.local/bin is only there from the next login). Runs at install time,
# where --prefix has its final say. Set before it runs:
#   tamblik_desktop_in   the entry in the source tree
#   tamblik_desktop_out  where to write the installed form (in the build tree)
#   tamblik_bindir       the program's folder, relative to the prefix or absolute
#   tamblik_appdir       the entries' folder, likewise
cmake_path(ABSOLUTE_PATH tamblik_bindir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           OUTPUT_VARIABLE program_dir)
cmake_path(APPEND program_dir tamblik OUTPUT_VARIABLE program)
cmake_path(NORMAL_PATH program)

# The entry's quoting: a path of plain characters stands as it is, any other
# is put in double quotes, where ", `, $ and \ take a backslash; the value's
# own escaping then doubles every backslash, and % is a field code unless
# doubled.
if(program MATCHES "[\n\r]")
    message(FATAL_ERROR "the program's path cannot stand in a desktop entry: ${program}")
endif()
set(exec "${program}")
if(NOT exec MATCHES "^[-A-Za-z0-9/._+,:@=%]+$")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\"" exec "${exec}")
    string(REPLACE "`" "\\`" exec "${exec}")
    string(REPLACE "$" "\\$" exec "${exec}")
    set(exec "\"${exec}\"")
    string(REPLACE "\\" "\\\\" exec "${exec}")
endif()
string(REPLACE "%" "%%" exec "${exec}")

file(READ "${tamblik_desktop_in}" entry)
string(FIND "${entry}" "\nExec=tamblik\n" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${tamblik_desktop_in} has no line Exec=tamblik to complete")
endif()
string(REPLACE "\nExec=tamblik\n" "\nExec=${exec}\n" entry "${entry}")
cmake_path(GET tamblik_desktop_in FILENAME name)
file(WRITE "${tamblik_desktop_out}/${name}" "${entry}")
cmake_path(ABSOLUTE_PATH tamblik_appdir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           OUTPUT_VARIABLE app_dir)
file(INSTALL DESTINATION "${app_dir}" TYPE FILE FILES "${tamblik_desktop_out}/${name}")
