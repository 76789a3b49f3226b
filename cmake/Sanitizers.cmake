# SPDX-License-Identifier: GPL-3.0-or-later
# TAKTORA_SANITIZE: OFF, ON (AddressSanitizer and UndefinedBehaviorSanitizer, the test build) or
# thread (ThreadSanitizer, for the tests whose code runs on worker threads; see scripts/test).
set(TAKTORA_SANITIZE OFF CACHE STRING "Sanitizers: OFF, ON (address and undefined) or thread")
set_property(CACHE TAKTORA_SANITIZE PROPERTY STRINGS OFF ON thread)

if(TAKTORA_SANITIZE STREQUAL "thread")
  # -O1: unoptimized code under ThreadSanitizer is too slow for the engine's real-time tests.
  # -Wno-tsan: Qt's Q_GLOBAL_STATIC ends with a memory fence, which GCC reports in every file
  # that expands one (the QML loader among them); ThreadSanitizer does not model fences, and the
  # suppressions file covers what that may cost.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -O1 -Wno-tsan)
  add_link_options(-fsanitize=thread)
elseif(TAKTORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
