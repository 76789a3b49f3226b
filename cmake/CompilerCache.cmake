# SPDX-License-Identifier: GPL-3.0-or-later
# A compiler cache when one is installed: a clone that was built before on this machine, even in
# another folder, then compiles only what changed. Paths are hashed relative to the source tree
# (and the build folder's own path is left out), so clones and worktrees share their entries.
# The cache never decides what is built: without ccache, or with -DTAKTORA_CCACHE=OFF, the same
# commands run directly.
option(TAKTORA_CCACHE "Compile through ccache when it is installed" ON)
if(TAKTORA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(TAKTORA_CCACHE_PROGRAM ccache)
  if(TAKTORA_CCACHE_PROGRAM)
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${TAKTORA_CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  endif()
endif()

# Generated sources that differ between two clones of the same commit miss the cache. Qt's
# resource compiler stores each file's modification time, which a clone sets to the moment of
# checkout: every custom command gets a fixed SOURCE_DATE_EPOCH, which it takes instead. (Files
# in resources carry no time the program reads; the QML it loads is compiled into it.)
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1700000000")
