# Fails when code outside the engine includes one of the engine's private
# headers (CMakeLists.txt lists them): the game, the hosts, the tools, the
# benchmarks and the fuzzers see the engine's public headers only. The engine's
# own tests (tests/engine/) may look inside.
#   -DSOURCE_DIR=<source tree> -DPRIVATE_HEADERS=<list>
set(offenders "")
foreach(dir Classes platform tools bench fuzz jni hosts tests/game tests/platform tests/replay tests/content tests/support)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${dir}/*.cpp" "${SOURCE_DIR}/${dir}/*.h")
  foreach(f ${files})
    file(STRINGS "${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"engine/")
    foreach(line ${includes})
      foreach(h ${PRIVATE_HEADERS})
        if(line MATCHES "\"${h}\"")
          file(RELATIVE_PATH rel "${SOURCE_DIR}" "${f}")
          list(APPEND offenders "${rel} includes ${h}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "private engine headers used outside the engine:\n  ${text}")
endif()
