# Writes a program's manual page from its own option table (PROGRAM --manpage)
# to OUT, and OUT.gz compressed the way Debian wants it (no name, no time stamp).
#   -DPROGRAM=<program> -DOUT=<file>
execute_process(COMMAND "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0 "${PROGRAM}" --manpage
                OUTPUT_FILE "${OUT}.tmp" RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --manpage failed (${status}): ${err}")
endif()
file(RENAME "${OUT}.tmp" "${OUT}")
execute_process(COMMAND gzip -9 -n -c "${OUT}" OUTPUT_FILE "${OUT}.gz" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip of ${OUT} failed")
endif()
