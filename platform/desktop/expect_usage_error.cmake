# Runs the desktop program with a flag it does not know and checks that it
# refuses with exit status 2 and prints its usage.
execute_process(COMMAND "${PROGRAM}" --no-such-flag RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "expected exit status 2, got ${status}")
endif()
if(NOT "${out}${err}" MATCHES "Usage:")
  message(FATAL_ERROR "no usage message printed")
endif()
