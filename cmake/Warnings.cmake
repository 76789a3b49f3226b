# SPDX-License-Identifier: GPL-3.0-or-later
# Our own code builds warning-free; third-party headers come in as system includes.
# Warnings become errors only where asked for (the test command turns it on): a newer compiler
# on a user's machine may warn about things ours does not, and must never break their build.
option(TAKTORA_WARNINGS_FATAL "Treat compiler warnings as errors" OFF)

function(taktora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(TAKTORA_WARNINGS_FATAL)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
