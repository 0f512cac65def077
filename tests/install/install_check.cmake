# Installs the build into a fresh folder below BUILD and checks what a desktop needs: each
# windowed program beside its companion files, a link to it on the PATH, and a desktop entry
# whose command is the installed program and whose icon is installed.
cmake_minimum_required(VERSION 3.25)
set(root "${BUILD}/install-check")
file(REMOVE_RECURSE "${root}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix /opt/orvalent-check
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors
                COMMAND_ECHO NONE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the install failed: ${errors}")
endif()
set(prefix "${root}/opt/orvalent-check")
foreach(file lib/orvalent/korvane lib/orvalent/VekXfr lib/orvalent/libDavUvavX.so
             lib/orvalent/vekimg.rcc lib/orvalent/Korvane.html lib/orvalent/DavUvavX.cmd
             lib/orvalent/Sounds/1-01-Horn.wav lib/orvalent/Sounds/0-02-Bang.wav)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(entry korvane:korvane vekxfr:VekXfr)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 program)
  if(NOT IS_SYMLINK "${prefix}/bin/${program}")
    message(FATAL_ERROR "no link to ${program} in bin/")
  endif()
  set(desktop "${prefix}/share/applications/orvalent-${name}.desktop")
  file(STRINGS "${desktop}" lines)
  if(NOT "Exec=/opt/orvalent-check/lib/orvalent/${program}" IN_LIST lines AND
     NOT "Exec=/opt/orvalent-check/lib/orvalent/${program} %f" IN_LIST lines)
    message(FATAL_ERROR "${desktop} does not start the installed ${program}: ${lines}")
  endif()
  if(NOT "Icon=orvalent-${name}" IN_LIST lines OR
     NOT EXISTS "${prefix}/share/icons/hicolor/scalable/apps/orvalent-${name}.svg")
    message(FATAL_ERROR "${desktop} names no installed icon")
  endif()
endforeach()
file(REMOVE_RECURSE "${root}")
