# SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run by CPack on the staged files before it builds the Debian package: the
# program moves to /usr/games, where Debian keeps games, and the desktop entry
# follows it; and the program loses the .comment and .note sections that
# plain strip leaves in, as dh_strip does.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(from "${CPACK_TAMBLIK_BINDIR}/tamblik")
set(to games/tamblik)
if(NOT EXISTS "${usr}/${from}")
    message(FATAL_ERROR "the staged package has no ${usr}/${from}")
endif()

file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/${from}" "${usr}/${to}")
file(GLOB left "${usr}/${CPACK_TAMBLIK_BINDIR}/*")
if(NOT left)
    file(REMOVE_RECURSE "${usr}/${CPACK_TAMBLIK_BINDIR}")
endif()

if(NOT CPACK_TAMBLIK_STRIP)
    message(FATAL_ERROR "no strip program was found when the build was configured")
endif()
execute_process(
    COMMAND "${CPACK_TAMBLIK_STRIP}" --remove-section=.comment --remove-section=.note "${usr}/${to}"
    COMMAND_ERROR_IS_FATAL ANY)

set(entry_file "${usr}/share/applications/${CPACK_TAMBLIK_APP_ID}.desktop")
file(READ "${entry_file}" entry)
set(old "\nExec=${CPACK_PACKAGING_INSTALL_PREFIX}/${from}\n")
string(FIND "${entry}" "${old}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${entry_file} does not start ${CPACK_PACKAGING_INSTALL_PREFIX}/${from}")
endif()
string(REPLACE "${old}" "\nExec=${CPACK_PACKAGING_INSTALL_PREFIX}/${to}\n" entry "${entry}")
file(WRITE "${entry_file}" "${entry}")
