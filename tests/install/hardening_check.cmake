# Checks that every program and library of the build's bin/ folder, and of an install of the
# build, is hardened as the build sets it up (VEK_HARDEN): relocations read-only after start
# (a GNU_RELRO segment) and bound at start (BIND_NOW), a program position independent (PIE), and
# the stack protector's check called, which the compiler puts into every function with an array
# or an address taken on its stack: each file has such functions, but the few named below.
cmake_minimum_required(VERSION 3.25)
find_program(READELF readelf REQUIRED)
include("${CMAKE_CURRENT_LIST_DIR}/elf_files.cmake")

# The files that need no stack protector, and why.
set(no_protected_function
  # A test's program whose only function returns what a call of the library gave.
  lib_settings_probe)

# vek_check_hardening(<folder> <result variable> [RECURSE]): appends to the result a line for
# each fault of the ELF files in the folder, and sets <result variable>_CHECKED to their names.
function(vek_check_hardening folder out)
  vek_elf_files("${folder}" files ${ARGN})
  set(found "")
  set(checked "")
  foreach(file IN LISTS files)
    cmake_path(GET file FILENAME name)
    list(APPEND checked "${name}")
    execute_process(COMMAND "${READELF}" -W --file-header --program-headers --dynamic --dyn-syms
                            "${file}"
                    OUTPUT_VARIABLE elf RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
      list(APPEND found "${file}: readelf failed: ${errors}")
      continue()
    endif()
    set(missing "")
    if(NOT elf MATCHES "\n[ ]*GNU_RELRO ")
      list(APPEND missing "GNU_RELRO")
    endif()
    # BIND_NOW as a tag of its own, or as a flag of FLAGS (NOW in FLAGS_1 is the same).
    if(NOT elf MATCHES "\\((BIND_NOW|FLAGS)\\)[^\n]*BIND_NOW" AND
       NOT elf MATCHES "\\(FLAGS_1\\)[^\n]*[: ]NOW")
      list(APPEND missing "BIND_NOW")
    endif()
    if(NOT elf MATCHES "Type:[ ]+DYN ")
      list(APPEND missing "PIE (a fixed address)")
    elseif(NOT name MATCHES "\\.so(\\.|$)" AND NOT elf MATCHES "\\(FLAGS_1\\)[^\n]*PIE")
      list(APPEND missing "PIE")
    endif()
    if(NOT elf MATCHES "UND __stack_chk_fail" AND NOT name IN_LIST no_protected_function)
      list(APPEND missing "the stack protector")
    endif()
    if(missing)
      list(JOIN missing ", " missing)
      list(APPEND found "${file}: without ${missing}")
    endif()
  endforeach()
  set(${out} "${${out}};${found}" PARENT_SCOPE)
  set(${out}_CHECKED "${checked}" PARENT_SCOPE)
endfunction()

vek_check_build_and_install(hardening vek_check_hardening
  "programs and libraries built without hardening")
