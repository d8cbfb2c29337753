# Runs the Java host check in a JVM with JNI checking on, and fails when the check
# fails, does not say it passed, or the JVM printed any warning. MODES lists the runs
# made one after the other on one data folder (emptied first); EXPECT_LOG, when given,
# is a text the library's log must hold.
include("${CMAKE_CURRENT_LIST_DIR}/java_command.cmake")
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
string(REPLACE "," ";" MODES "${MODES}")
foreach(mode ${MODES})
  execute_process(
    COMMAND ${java_command} -Xcheck:jni -Djava.library.path=${LIBDIR} -cp "${CLASSES}"
            com.frostfruit.hostcheck.HostDriver ${mode} "${ROOT}" "${DATA}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  message("${out}")
  message("${err}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the Java host check (${mode}) ended with status ${status}")
  endif()
  if(NOT out MATCHES "host check passed")
    message(FATAL_ERROR "the Java host check (${mode}) did not report success")
  endif()
  string(REGEX MATCHALL "[^\n]*WARNING[^\n]*" warnings "${out}\n${err}")
  if(warnings)
    message(FATAL_ERROR "the JVM printed warnings:\n${warnings}")
  endif()
  if(EXPECT_LOG)
    string(FIND "${out}\n${err}" "${EXPECT_LOG}" at)
    if(at LESS 0)
      message(FATAL_ERROR "the log does not say: ${EXPECT_LOG}")
    endif()
  endif()
endforeach()
