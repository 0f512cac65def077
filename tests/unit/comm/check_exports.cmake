# Compares the dynamic symbols libDavUvavX.so defines with the documented export list.
# Run as: cmake -DLIBRARY=<path> -DEXPORTS=<exports.list> -DNM=<nm> -P check_exports.cmake
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE nm_out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${nm_out}")
set(found "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^.* ([^ ]+)$" "\\1" name "${line}")
  list(APPEND found "${name}")
endforeach()
list(SORT found)

file(STRINGS ${EXPORTS} wanted REGEX "^[A-Za-z_]")
list(SORT wanted)

if(NOT found STREQUAL wanted)
  set(extra ${found})
  list(REMOVE_ITEM extra ${wanted})
  set(missing ${wanted})
  list(REMOVE_ITEM missing ${found})
  message(FATAL_ERROR "exported symbols differ\n  not documented: ${extra}\n  missing: ${missing}")
endif()
list(LENGTH found count)
message(STATUS "libDavUvavX.so exports exactly its ${count} documented names")
