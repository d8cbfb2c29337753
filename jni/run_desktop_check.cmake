# The desktop Java host played in a real window on a virtual display of its own: the
# headless program draws the first menu frame for comparison, then the host check runs
# under -Xcheck:jni. Any JNI warning fails the test, except those JOGL's own natives
# raise (their first stack line is in JOGL), which are counted and listed.
include("${CMAKE_CURRENT_LIST_DIR}/java_command.cmake")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/headless-data" "${WORK}/data")
execute_process(
  COMMAND "${DESKTOP}" --headless --frames 1 --window-size 480x800 --screenshot "${WORK}/menu.png"
          --data-dir "${WORK}/headless-data"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the headless screenshot failed (${status}):\n${out}\n${err}")
endif()
# The display is the check's own (Xvfb picks a free number); a run that never got its
# window (a GL context that failed to come up) is tried again, with a fresh folder.
foreach(attempt 1 2 3)
  file(REMOVE_RECURSE "${WORK}/data")
  execute_process(
    COMMAND "${WITH_DISPLAY}" 800x1000x24
            ${java_command} -Xcheck:jni -Djava.awt.headless=true -Djava.library.path=${LIBDIR} -cp "${CLASSES}"
            com.frostfruit.desktopcheck.DesktopCheck "${ROOT}" "${WORK}/data" "${WORK}/menu.png"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
  message("${out}")
  message("${err}")
  if(status EQUAL 0 OR out MATCHES "ok: the window draws its first frame")
    break()
  endif()
  message("no window on attempt ${attempt}; trying again")
endforeach()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the desktop Java host check ended with status ${status}")
endif()
if(NOT out MATCHES "desktop check passed")
  message(FATAL_ERROR "the desktop Java host check did not report success")
endif()
string(REGEX MATCHALL "WARNING[^\n]*\n[^\n]*" warnings "${out}\n${err}")
set(ours "")
set(jogl 0)
foreach(w ${warnings})
  if(w MATCHES "\n[ \t]*at (com\\.)?jogamp\\.")
    math(EXPR jogl "${jogl} + 1")
  else()
    list(APPEND ours "${w}")
  endif()
endforeach()
if(ours)
  string(REPLACE ";" "\n" shown "${ours}")
  message(FATAL_ERROR "JNI warnings outside JOGL:\n${shown}")
endif()
message("JNI warnings: 0 from the game's library and host, ${jogl} from JOGL's own natives")
