# Installation: the programs with what they find beside them (the gateway library, the picture
# bundle, the help, the trace templates and the default sounds) in one private folder, a link to
# each program on the PATH, and for the windowed programs a desktop entry and an icon. Paths
# follow the prefix the install is run with (cmake --install --prefix), and DESTDIR for a package.
include(GNUInstallDirs)

set(VEK_PROGRAM_DIR "${CMAKE_INSTALL_LIBDIR}/orvalent")
cmake_path(RELATIVE_PATH VEK_PROGRAM_DIR BASE_DIRECTORY "${CMAKE_INSTALL_BINDIR}"
           OUTPUT_VARIABLE vek_program_dir_from_bin)

set(vek_programs korvane vekConfig VekXfr vekreg)
# korvane finds the gateway library beside it (its run path is set with the program); the other
# programs and the library itself load nothing of the suite's and search no folder of their own.
foreach(target vekConfig VekXfr vekreg DavUvavX)
  vek_run_path(${target})
endforeach()
install(TARGETS ${vek_programs} DavUvavX
        RUNTIME DESTINATION "${VEK_PROGRAM_DIR}"
        LIBRARY DESTINATION "${VEK_PROGRAM_DIR}")
install(FILES "${VEKIMG_BUNDLE}" "${CMAKE_BINARY_DIR}/bin/Korvane.html"
              "${CMAKE_BINARY_DIR}/bin/DavUvavX.cmd"
        DESTINATION "${VEK_PROGRAM_DIR}")
install(DIRECTORY "${CMAKE_BINARY_DIR}/bin/Sounds" DESTINATION "${VEK_PROGRAM_DIR}")
foreach(program IN LISTS vek_programs)
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK \"${vek_program_dir_from_bin}/${program}\" \"\${bin}/${program}\" SYMBOLIC)
    message(STATUS \"Linking: \${bin}/${program}\")")
endforeach()

foreach(entry korvane vekconfig vekxfr)
  set(template "${PROJECT_SOURCE_DIR}/assets/desktop/${entry}.desktop.in")
  install(CODE "
    set(VEK_PROGRAM_FULL_DIR \"\${CMAKE_INSTALL_PREFIX}/${VEK_PROGRAM_DIR}\")
    set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/orvalent-${entry}.desktop\")
    configure_file(\"${template}\" \"\${entry}\" @ONLY)
    message(STATUS \"Installing: \${entry}\")")
  install(FILES "${PROJECT_SOURCE_DIR}/assets/vekimg/vek-app-32.svg"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
          RENAME "orvalent-${entry}.svg")
endforeach()
