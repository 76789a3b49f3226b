# Our own code builds warning-free; third-party headers come in as system includes.
function(taktora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()
