# Installation: the programs with what they find beside them (the gateway library, the picture
# bundle, the help and the trace templates) in one private folder, a link to each program on the
# PATH, and for the windowed programs a desktop entry and an icon.
include(GNUInstallDirs)

set(VEK_PROGRAM_DIR "${CMAKE_INSTALL_LIBDIR}/orvalent")
cmake_path(ABSOLUTE_PATH VEK_PROGRAM_DIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           OUTPUT_VARIABLE VEK_PROGRAM_FULL_DIR)

set(vek_programs korvane VekXfr vekreg)
# The programs find the gateway library beside them.
set_target_properties(${vek_programs} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${vek_programs} DavUvavX
        RUNTIME DESTINATION "${VEK_PROGRAM_DIR}"
        LIBRARY DESTINATION "${VEK_PROGRAM_DIR}")
install(FILES "${VEKIMG_BUNDLE}" "${CMAKE_BINARY_DIR}/bin/Korvane.html"
              "${CMAKE_BINARY_DIR}/bin/DavUvavX.cmd"
        DESTINATION "${VEK_PROGRAM_DIR}")
foreach(program IN LISTS vek_programs)
  install(CODE "
    set(link \"\$ENV{DESTDIR}${CMAKE_INSTALL_FULL_BINDIR}/${program}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}${CMAKE_INSTALL_FULL_BINDIR}\")
    file(CREATE_LINK \"${VEK_PROGRAM_FULL_DIR}/${program}\" \"\${link}\" SYMBOLIC)
    message(STATUS \"Linking: \${link}\")")
endforeach()

foreach(entry korvane vekxfr)
  configure_file("${PROJECT_SOURCE_DIR}/assets/desktop/${entry}.desktop.in"
                 "${CMAKE_BINARY_DIR}/desktop/orvalent-${entry}.desktop" @ONLY)
  install(FILES "${CMAKE_BINARY_DIR}/desktop/orvalent-${entry}.desktop"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  install(FILES "${PROJECT_SOURCE_DIR}/assets/vekimg/vek-app-32.svg"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
          RENAME "orvalent-${entry}.svg")
endforeach()
