# Checks the run paths of every program and library of the build's bin/ folder, then installs the
# build into a fresh folder below BUILD and checks every one installed: $ORIGIN alone where a
# file links a library that lies beside it, no run path where it links none. An empty or relative
# entry is refused by name: the loader reads it against the current folder, so a program started
# in a folder another user can write to would load that user's libraries.
cmake_minimum_required(VERSION 3.25)
find_program(READELF readelf REQUIRED)
include("${CMAKE_CURRENT_LIST_DIR}/elf_files.cmake")

# vek_check_run_paths(<folder> <result variable> [RECURSE]): appends to the result a line for
# each fault of the ELF files in the folder, and sets <result variable>_CHECKED to their names.
function(vek_check_run_paths folder out)
  vek_elf_files("${folder}" files ${ARGN})
  set(found "")
  set(checked "")
  foreach(file IN LISTS files)
    cmake_path(GET file FILENAME name)
    cmake_path(GET file PARENT_PATH beside)
    list(APPEND checked "${name}")
    execute_process(COMMAND "${READELF}" -d "${file}" OUTPUT_VARIABLE dynamic
                    RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
      list(APPEND found "${file}: readelf failed: ${errors}")
      continue()
    endif()
    # What it links that lies beside it.
    set(siblings "")
    string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${dynamic}")
    foreach(line IN LISTS needed)
      string(REGEX REPLACE ".*\\[(.*)\\].*" "\\1" library "${line}")
      if(EXISTS "${beside}/${library}")
        list(APPEND siblings "${library}")
      endif()
    endforeach()
    # Its run paths, of either kind, as the loader would read them.
    set(paths "")
    string(REGEX MATCHALL "\\((RPATH|RUNPATH)\\)[^\n]*" tags "${dynamic}")
    foreach(line IN LISTS tags)
      string(REGEX REPLACE ".*\\[(.*)\\].*" "\\1" path "${line}")
      list(APPEND paths "${path}")
      string(REPLACE ":" ";" entries "x${path}x") # keeps the empty entries at either end
      string(REGEX REPLACE "^x" "" entries "${entries}")
      string(REGEX REPLACE "x$" "" entries "${entries}")
      set(empty FALSE)
      foreach(entry IN LISTS entries)
        if(entry STREQUAL "")
          set(empty TRUE)
        elseif(NOT entry MATCHES "^/" AND NOT entry MATCHES "^\\$ORIGIN(/|$)")
          list(APPEND found "${file}: a relative run path entry '${entry}' in [${path}]")
        endif()
      endforeach()
      if(empty)
        list(APPEND found "${file}: an empty run path entry (the current folder) in [${path}]")
      endif()
    endforeach()
    if(siblings AND NOT paths STREQUAL "$ORIGIN")
      list(APPEND found "${file}: links ${siblings} beside it, but its run path is [${paths}], not [$ORIGIN]")
    elseif(NOT siblings AND paths)
      list(APPEND found "${file}: links nothing beside it, but has the run path [${paths}]")
    endif()
  endforeach()
  set(${out} "${${out}};${found}" PARENT_SCOPE)
  set(${out}_CHECKED "${checked}" PARENT_SCOPE)
endfunction()

vek_check_build_and_install(run-path vek_check_run_paths
  "run paths that search other folders than the program's own")
