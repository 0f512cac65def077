# Version record of every program and library: vek_version_record() generates a source file that
# puts one fixed record (src/platform/files/version_record_layout.h) into the ELF section ".vekver" of
# its target, where the version-record reader finds it in the file without loading it.
include_guard(GLOBAL)

set(VEK_VERSION_COMPANY "Orvalent Inc.")  # CompanyName unless a call gives another
set(_vek_version_source_dir "${CMAKE_CURRENT_LIST_DIR}/../src")

# Splits "a[.b[.c[.d]]]" (each 0..65535) into the two 32-bit words of the record, as decimal
# numbers in <ms_var> and <ls_var>; <ok_var> is FALSE for any other text.
function(_vek_version_words text ms_var ls_var ok_var)
  set(${ok_var} FALSE PARENT_SCOPE)
  if(NOT text MATCHES "^[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?$")
    return()
  endif()
  string(REPLACE "." ";" parts "${text}")
  list(APPEND parts 0 0 0)
  list(SUBLIST parts 0 4 parts)
  foreach(part IN LISTS parts)
    string(LENGTH "${part}" digits)
    if(digits GREATER 5 OR part GREATER 65535)
      return()
    endif()
  endforeach()
  list(GET parts 0 w0)
  list(GET parts 1 w1)
  list(GET parts 2 w2)
  list(GET parts 3 w3)
  math(EXPR ms "(${w0} << 16) | ${w1}")
  math(EXPR ls "(${w2} << 16) | ${w3}")
  set(${ms_var} ${ms} PARENT_SCOPE)
  set(${ls_var} ${ls} PARENT_SCOPE)
  set(${ok_var} TRUE PARENT_SCOPE)
endfunction()

# A text as a C++ string literal of hexadecimal escapes, so that no character of it (quotes,
# backslashes, UTF-8) needs escaping rules; fails when it does not fit its field with the NUL.
function(_vek_version_literal target field text out_var)
  string(LENGTH "${text}" bytes)
  if(bytes GREATER 127)
    message(FATAL_ERROR "vek_version_record(${target}): ${field} is ${bytes} bytes; at most 127 fit")
  endif()
  string(HEX "${text}" hex)
  string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
  set(${out_var} "\"${escaped}\"" PARENT_SCOPE)
endfunction()

# vek_version_record(<target> [COMPANY <text>] [DESCRIPTION <text>] [INTERNAL_NAME <text>]
#                    [ORIGINAL_FILENAME <text>] [PRODUCT_NAME <text>] [PRODUCT_VERSION <text>]
#                    [FILE_VERSION <a.b.c.d>] [COPYRIGHT <text>] [TRADEMARKS <text>]
#                    [COMMENTS <text>] [PRIVATE_BUILD <text>] [SPECIAL_BUILD <text>])
# Gives an executable or shared library its version record. Defaults: COMPANY is
# VEK_VERSION_COMPANY, FILE_VERSION and PRODUCT_VERSION the project version in four parts,
# INTERNAL_NAME the target's name, ORIGINAL_FILENAME its file name; the rest is empty. FILE_VERSION
# is both the FileVersion text and the numeric file version; the numeric product version comes
# from PRODUCT_VERSION when that is one to four dotted numbers, else from FILE_VERSION.
# Each text holds at most 127 bytes of UTF-8.
function(vek_version_record target)
  set(fields COMPANY DESCRIPTION INTERNAL_NAME ORIGINAL_FILENAME PRODUCT_NAME PRODUCT_VERSION
      FILE_VERSION COPYRIGHT TRADEMARKS COMMENTS PRIVATE_BUILD SPECIAL_BUILD)
  cmake_parse_arguments(PARSE_ARGV 1 V "" "${fields}" "")
  if(V_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vek_version_record(${target}): unknown arguments ${V_UNPARSED_ARGUMENTS}")
  endif()
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
    message(FATAL_ERROR "vek_version_record(${target}): only executables and shared libraries carry a version record")
  endif()
  get_target_property(done ${target} VEK_VERSION_RECORD)
  if(done)
    message(FATAL_ERROR "vek_version_record(${target}): the target has a version record already")
  endif()
  set_target_properties(${target} PROPERTIES VEK_VERSION_RECORD ON)

  # Defaults for what the call leaves out.
  set(project_version "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
  foreach(part PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
      string(APPEND project_version ".0")
    else()
      string(APPEND project_version ".${PROJECT_VERSION_${part}}")
    endif()
  endforeach()
  get_target_property(output_name ${target} OUTPUT_NAME)
  if(NOT output_name)
    set(output_name ${target})
  endif()
  if(type STREQUAL "EXECUTABLE")
    set(file_name "${output_name}${CMAKE_EXECUTABLE_SUFFIX}")
  else()
    set(file_name "${CMAKE_SHARED_LIBRARY_PREFIX}${output_name}${CMAKE_SHARED_LIBRARY_SUFFIX}")
  endif()
  foreach(default IN ITEMS "COMPANY;${VEK_VERSION_COMPANY}" "INTERNAL_NAME;${target}"
                           "ORIGINAL_FILENAME;${file_name}" "FILE_VERSION;${project_version}"
                           "PRODUCT_VERSION;${project_version}")
    list(GET default 0 field)
    list(GET default 1 value)
    if(NOT DEFINED V_${field})
      set(V_${field} "${value}")
    endif()
  endforeach()

  _vek_version_words("${V_FILE_VERSION}" file_ms file_ls ok)
  if(NOT ok)
    message(FATAL_ERROR "vek_version_record(${target}): FILE_VERSION \"${V_FILE_VERSION}\" is not a.b.c.d with numbers up to 65535")
  endif()
  _vek_version_words("${V_PRODUCT_VERSION}" product_ms product_ls ok)
  if(NOT ok)
    set(product_ms ${file_ms})
    set(product_ls ${file_ls})
  endif()

  # In the order of the record's text fields.
  set(texts "")
  foreach(field COMPANY DESCRIPTION FILE_VERSION INTERNAL_NAME COPYRIGHT TRADEMARKS
                ORIGINAL_FILENAME PRODUCT_NAME PRODUCT_VERSION COMMENTS PRIVATE_BUILD SPECIAL_BUILD)
    _vek_version_literal(${target} ${field} "${V_${field}}" literal)
    string(APPEND texts "    ${literal},\n")
  endforeach()

  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_version_record.cpp")
  file(WRITE "${out}.new" "\
// Version record of ${target}, generated by vek_version_record(); do not edit.
#include \"platform/files/version_record_layout.h\"

namespace {

namespace layout = vek::platform::version_layout;

// retain: kept by --gc-sections although nothing refers to it; used: kept by the compiler.
[[gnu::section(VEK_VERSION_RECORD_SECTION), gnu::used, gnu::retain]] const layout::Record
    kVersionRecord = {
    VEK_VERSION_RECORD_MAGIC,
    layout::MakeLe16(layout::kFormat),
    layout::MakeLe16(layout::kTextSize),
    layout::MakeLe32(sizeof(layout::Record)),
    layout::MakeLe32(${file_ms}u),
    layout::MakeLe32(${file_ls}u),
    layout::MakeLe32(${product_ms}u),
    layout::MakeLe32(${product_ls}u),
${texts}};

}  // namespace
")
  file(COPY_FILE "${out}.new" "${out}" ONLY_IF_DIFFERENT)
  file(REMOVE "${out}.new")
  target_sources(${target} PRIVATE "${out}")
  set_source_files_properties("${out}" TARGET_DIRECTORY ${target}
    PROPERTIES INCLUDE_DIRECTORIES "${_vek_version_source_dir}")
endfunction()
