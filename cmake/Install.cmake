# Install layout and what a Linux desktop needs beside the programs.
#
# Read first: Debian's layout for games, under any prefix: the game in games/,
# its data in share/games/frostfruit/{assets,content} (the programs find it from
# their own folder, platform/boot/AssetRoot.h), a menu entry, icons, AppStream
# metainfo, manual pages written from the programs' own option tables, and the
# copyright and changelog. Two install components: "game" (what a player needs)
# and "tools" (the designers' level bot and level editor); `make package` makes one Debian
# package of each (packaging/build-debs.sh).
set(FF_APP_ID "org.example.frostfruit" CACHE STRING "Reverse-DNS id of the desktop entry and the AppStream metainfo")
set(FF_HOMEPAGE "https://frostfruit.example.org/" CACHE STRING "Home page; the metainfo's screenshots are under screenshots/")
set(FF_GAMES_DIR games)
set(FF_DATA_DIR share/games/frostfruit)
string(SUBSTRING "${FF_RELEASE_DATE}" 0 4 FF_COPYRIGHT_YEAR)
set(pkg "${CMAKE_SOURCE_DIR}/packaging")
set(out "${CMAKE_BINARY_DIR}/packaging")

# ---- the game --------------------------------------------------------------------
install(DIRECTORY "${FF_ASSET_DIR}/" DESTINATION ${FF_DATA_DIR}/assets COMPONENT game
        PATTERN "artgen_manifest.txt" EXCLUDE)
install(DIRECTORY "${FF_CONTENT_DIR}/" DESTINATION ${FF_DATA_DIR}/content COMPONENT game
        PATTERN "README.md" EXCLUDE)
install(DIRECTORY "${FF_ASSET_DIR}/icons/" DESTINATION share/icons COMPONENT game)
configure_file("${pkg}/linux/frostfruit.desktop.in" "${out}/${FF_APP_ID}.desktop" COPYONLY)
configure_file("${pkg}/linux/frostfruit.metainfo.xml.in" "${out}/${FF_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${out}/${FF_APP_ID}.desktop" DESTINATION share/applications COMPONENT game)
install(FILES "${out}/${FF_APP_ID}.metainfo.xml" DESTINATION share/metainfo COMPONENT game)

# ---- manual pages and documents ----------------------------------------------------
set(manuals "")
set(FF_PROGRAMS "")
foreach(program frostfruit frostfruit-autoplay frostfruit-editor)
  if(TARGET ${program})
    list(APPEND FF_PROGRAMS ${program})
    set(page "${out}/${program}.6")
    add_custom_command(OUTPUT "${page}" "${page}.gz"
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DOUT=${page} -P "${CMAKE_SOURCE_DIR}/cmake/write_manpage.cmake"
      DEPENDS ${program} "${CMAKE_SOURCE_DIR}/cmake/write_manpage.cmake"
      COMMENT "Writing the manual page of ${program}" VERBATIM)
    list(APPEND manuals "${page}" "${page}.gz")
  endif()
endforeach()
add_custom_command(OUTPUT "${out}/changelog.gz"
  COMMAND gzip -9 -n -c "${pkg}/debian/changelog" > "${out}/changelog.gz"
  DEPENDS "${pkg}/debian/changelog" COMMENT "Compressing the changelog")
add_custom_target(ffmanuals ALL DEPENDS ${manuals} "${out}/changelog.gz")

if(TARGET frostfruit)
  install(TARGETS frostfruit RUNTIME DESTINATION ${FF_GAMES_DIR} COMPONENT game)
  install(FILES "${out}/frostfruit.6.gz" DESTINATION share/man/man6 COMPONENT game)
endif()
install(FILES "${pkg}/debian/copyright" "${out}/changelog.gz" DESTINATION share/doc/frostfruit COMPONENT game)

# ---- the designers' tools ----------------------------------------------------------
if(TARGET frostfruit-autoplay)
  install(TARGETS frostfruit-autoplay RUNTIME DESTINATION ${FF_GAMES_DIR} COMPONENT tools)
  install(FILES "${out}/frostfruit-autoplay.6.gz" DESTINATION share/man/man6 COMPONENT tools)
  install(FILES "${pkg}/debian/copyright" "${out}/changelog.gz" DESTINATION share/doc/frostfruit-tools COMPONENT tools)
endif()
if(TARGET frostfruit-editor)
  install(TARGETS frostfruit-editor RUNTIME DESTINATION ${FF_GAMES_DIR} COMPONENT tools)
  install(FILES "${out}/frostfruit-editor.6.gz" DESTINATION share/man/man6 COMPONENT tools)
endif()
