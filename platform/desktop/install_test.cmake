# Installs the build into a fresh temporary prefix, hides the build folder's
# assets and content (so nothing can be read from the build tree), and runs the
# installed program headless to a screenshot. It passes when the picture is
# written and no file was missing. The build folder is put back in every case.
#   -DBUILD_DIR=<build folder> -DWORK=<scratch folder>
set(prefix "${WORK}/prefix")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()
foreach(path games/frostfruit share/games/frostfruit/assets/sound share/games/frostfruit/content/CSV/level.csv)
  if(NOT EXISTS "${prefix}/${path}")
    message(FATAL_ERROR "the install has no ${path}")
  endif()
endforeach()

# Hide the build tree's assets and content while the installed program runs.
set(hidden "")
foreach(name assets content)
  if(EXISTS "${BUILD_DIR}/${name}" OR IS_SYMLINK "${BUILD_DIR}/${name}")
    file(RENAME "${BUILD_DIR}/${name}" "${BUILD_DIR}/${name}.hidden-by-install-test")
    list(APPEND hidden ${name})
  endif()
endforeach()
execute_process(COMMAND "${prefix}/games/frostfruit" --headless --frames 30
                        --screenshot "${WORK}/installed.png" --data-dir "${WORK}/data"
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
foreach(name ${hidden})
  file(RENAME "${BUILD_DIR}/${name}.hidden-by-install-test" "${BUILD_DIR}/${name}")
endforeach()

if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed program failed (${status}):\n${out}${err}")
endif()
if("${out}${err}" MATCHES "missing file|no assets/")
  message(FATAL_ERROR "the installed program missed files:\n${out}${err}")
endif()
file(SIZE "${WORK}/installed.png" size)
if(size LESS 20000)
  message(FATAL_ERROR "the screenshot is too small to show the level (${size} bytes)")
endif()
message(STATUS "installed program drew ${WORK}/installed.png (${size} bytes)")
