# Runs the desktop program with ARGS (a ;-list) and checks its exit status
# (STATUS) and that what it prints matches PATTERN. A file named FILE is
# written first when given, so a run can be pointed below a plain file.
if(DEFINED FILE)
  file(WRITE "${FILE}" "a plain file\n")
endif()
execute_process(COMMAND "${PROGRAM}" ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL STATUS)
  message(FATAL_ERROR "expected exit status ${STATUS}, got ${status}\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${PATTERN}")
  message(FATAL_ERROR "expected output matching '${PATTERN}', got:\n${out}${err}")
endif()
