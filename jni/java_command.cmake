# The command that starts the JVM for a host check: JAVA itself, or, for a library
# built with AddressSanitizer (PRELOAD names its runtime), JAVA with that runtime
# preloaded. The JVM takes segmentation faults, bus errors and arithmetic traps for
# its own null checks and safepoints, so the sanitizer leaves those signals to it;
# the JVM's memory at exit is its own, so leaks are not looked for.
set(java_command "${JAVA}")
if(PRELOAD)
  set(java_command "${CMAKE_COMMAND}" -E env "LD_PRELOAD=${PRELOAD}"
      "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:detect_leaks=0"
      "${JAVA}")
endif()
