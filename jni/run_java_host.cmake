# Runs the Java host check in a JVM with JNI checking on, and fails when the check
# fails, does not say it passed, or the JVM printed any warning.
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
execute_process(
  COMMAND "${JAVA}" -Xcheck:jni -Djava.library.path=${LIBDIR} -cp "${CLASSES}"
          com.frostfruit.hostcheck.HostDriver ${MODE} "${ROOT}" "${DATA}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
message("${out}")
message("${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the Java host check (${MODE}) ended with status ${status}")
endif()
if(NOT out MATCHES "host check passed")
  message(FATAL_ERROR "the Java host check (${MODE}) did not report success")
endif()
string(REGEX MATCHALL "[^\n]*WARNING[^\n]*" warnings "${out}\n${err}")
if(warnings)
  message(FATAL_ERROR "the JVM printed warnings:\n${warnings}")
endif()
