# Helpers of the install checks, which read the ELF files of a build's bin/ folder and of an
# install of the build.

# vek_elf_files(<folder> <result variable> [RECURSE]): the ELF files of the folder (no links).
function(vek_elf_files folder out)
  cmake_parse_arguments(E "RECURSE" "" "" ${ARGN})
  if(E_RECURSE)
    file(GLOB_RECURSE files LIST_DIRECTORIES false "${folder}/*")
  else()
    file(GLOB files LIST_DIRECTORIES false "${folder}/*")
  endif()
  set(elf "")
  foreach(file IN LISTS files)
    if(IS_SYMLINK "${file}")
      continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      list(APPEND elf "${file}")
    endif()
  endforeach()
  set(${out} "${elf}" PARENT_SCOPE)
endfunction()

# Each of them must have been found and checked, so a check cannot pass on an empty folder.
set(VEK_SHIPPED korvane vekConfig VekXfr vekreg libDavUvavX.so)
function(vek_expect_checked where checked)
  foreach(name IN LISTS VEK_SHIPPED)
    if(NOT name IN_LIST checked)
      message(FATAL_ERROR "${name} not found in ${where}")
    endif()
  endforeach()
endfunction()

# vek_check_build_and_install(<name> <check function> <what the faults are>)
# Runs the check function, vek_check_...(<folder> <result variable> [RECURSE]) like the ones of
# the install checks, over BUILD's bin/ folder, then over an install of BUILD into a fresh folder
# below it (prefix /opt/orvalent-<name>); each must hold every shipped file. Fails on any fault.
function(vek_check_build_and_install name check what)
  set(faults "")
  cmake_language(CALL ${check} "${BUILD}/bin" faults)
  vek_expect_checked("${BUILD}/bin" "${faults_CHECKED}")

  set(root "${BUILD}/install-${name}")
  set(prefix "/opt/orvalent-${name}")
  file(REMOVE_RECURSE "${root}")
  set(ENV{DESTDIR} "${root}")
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}"
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the install failed: ${errors}")
  endif()
  cmake_language(CALL ${check} "${root}${prefix}" faults RECURSE)
  vek_expect_checked("the install" "${faults_CHECKED}")
  file(REMOVE_RECURSE "${root}")

  list(REMOVE_ITEM faults "")
  if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "${what}:\n${text}")
  endif()
endfunction()
