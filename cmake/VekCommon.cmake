# Build settings shared by every target, and the small helpers that keep folder CMakeLists short.
include_guard(GLOBAL)

option(VEK_WERROR "Treat compiler warnings as errors" OFF)
option(VEK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VEK_TSAN "Build with ThreadSanitizer (for the tests of code that runs threads)" OFF)
if(VEK_SANITIZE AND VEK_TSAN)
  message(FATAL_ERROR "VEK_SANITIZE and VEK_TSAN exclude each other")
endif()

set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

find_program(VEK_CCACHE ccache)
if(VEK_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${VEK_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${VEK_CCACHE}")
endif()

# Every target links vek_options: language level, warnings, sanitizers.
add_library(vek_options INTERFACE)
target_compile_features(vek_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(vek_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow
  $<$<BOOL:${VEK_WERROR}>:-Werror>)
target_compile_definitions(vek_options INTERFACE _FILE_OFFSET_BITS=64 _GNU_SOURCE)
# lld links the large sanitizer programs in well under half the time of the default linker.
find_program(VEK_LLD ld.lld)
if(VEK_LLD)
  target_link_options(vek_options INTERFACE -fuse-ld=lld)
endif()
if(VEK_SANITIZE)
  target_compile_options(vek_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(vek_options INTERFACE -fsanitize=address,undefined)
  # The standard library's own checks too: an index past a container's end, an empty optional
  # taken, a bad iterator range stop the test at the fault instead of reading on.
  target_compile_definitions(vek_options INTERFACE _GLIBCXX_ASSERTIONS)
endif()
if(VEK_TSAN)
  target_compile_options(vek_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(vek_options INTERFACE -fsanitize=thread)
endif()

# Hardening, as a distribution builds its C and C++ programs: libc's checked calls (fortify),
# stack protector and stack clash protection, control-flow protection, format strings checked,
# relocations read-only and bound at start, programs position independent (the compiler's
# default here; install.hardening holds it). On in every build but the sanitizer ones, whose
# run-time checks do the same and more and clash with fortify.
if(VEK_SANITIZE OR VEK_TSAN OR VEK_FUZZ)
  set(_vek_harden_default OFF)
else()
  set(_vek_harden_default ON)
endif()
option(VEK_HARDEN "Build hardened (fortify, stack protector, full RELRO)" ${_vek_harden_default})
if(VEK_HARDEN)
  include(CheckCXXCompilerFlag)
  include(CheckCXXSourceCompiles)
  foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "VEK_HAS${flag}" has)
    check_cxx_compiler_flag(${flag} ${has})
    if(${has})
      target_compile_options(vek_options INTERFACE ${flag})
    endif()
  endforeach()
  target_compile_options(vek_options INTERFACE -Wformat -Werror=format-security)
  # Level 3 checks sizes known only at run time too, where the compiler can tell them.
  check_cxx_source_compiles([=[
    #if !defined(__has_builtin) || !__has_builtin(__builtin_dynamic_object_size)
    #error no dynamic object sizes
    #endif
    int main() { return 0; }]=] VEK_HAS_FORTIFY_3)
  if(VEK_HAS_FORTIFY_3)
    set(_vek_fortify 3)
  else()
    set(_vek_fortify 2)
  endif()
  # Fortify works only with optimisation (and warns without it): not in a Debug build, nor in a
  # target built unoptimised (VEK_NO_FORTIFY: the memcheck build's test code).
  target_compile_options(vek_options INTERFACE
    "$<$<AND:$<NOT:$<CONFIG:Debug>>,$<NOT:$<BOOL:$<TARGET_PROPERTY:VEK_NO_FORTIFY>>>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=${_vek_fortify}>")
  target_link_options(vek_options INTERFACE -Wl,-z,relro,-z,now)
endif()

# vek_env_option(<name> <help>): an option that is off unless the environment sets it.
macro(vek_env_option name help)
  set(_vek_env_default OFF)
  if(DEFINED ENV{${name}})
    set(_vek_env_default "$ENV{${name}}")
  endif()
  option(${name} "${help}" ${_vek_env_default})
endmacro()

# Debug information of line tables only: a sanitizer's backtrace still names file and line, and the
# builds and links take markedly less time, but a debugger sees no variables. For builds that are
# only run, not debugged: continuous integration sets VEK_LINE_TABLES_ONLY in its environment.
vek_env_option(VEK_LINE_TABLES_ONLY "Debug information of line tables only")
if(VEK_LINE_TABLES_ONLY)
  # After the build type's -g, so it wins.
  target_compile_options(vek_options INTERFACE -g1)
endif()

# Batches: each target's sources compiled 16 to a translation unit, so the headers they share (Qt,
# googletest, the standard library) are parsed and instantiated once per batch. It cuts a full
# build to about a third; a change then rebuilds its whole batch. Continuous integration sets
# VEK_UNITY_BUILD in its environment; so names local to a file must not clash within a target.
vek_env_option(VEK_UNITY_BUILD "Compile each target's sources in batches")
if(VEK_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
  # In a batch every source is an included file, where gcc takes a class holding a file-local
  # type for one defined in a header.
  target_compile_options(vek_options INTERFACE
    $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>)
endif()

# Output folders: every program, library and resource of the suite lands in one bin/ folder,
# because the programs find their siblings (library, image pack, help) beside themselves.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/lib")
# The tests and tools, which are never installed, find what they link through a run path relative
# to themselves ($ORIGIN/...), so a build folder can be moved or copied and still runs, and no
# build path is written into them.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# vek_run_path(<target> [BESIDE])
# The run path of a program or library that the suite ships, the same in the build tree and
# installed: $ORIGIN alone with BESIDE (it links a library that lies beside it), none otherwise.
# Never an empty or a relative entry: the loader reads either against the current folder, so a
# program started in a folder that another user can write to would load that user's libraries.
# Built with its install run path, the build tree gets no padding for an install-time rewrite
# (an empty entry of its own) and the install copies the program as it was tested.
function(vek_run_path target)
  cmake_parse_arguments(R "BESIDE" "" "" ${ARGN})
  set(path "")
  if(R_BESIDE)
    set(path "$ORIGIN")
  endif()
  set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${path}")
endfunction()

# vek_beside_programs(<target> <source file>)
# A target that keeps a copy of the file in bin/, where the programs look for their siblings.
function(vek_beside_programs target source)
  cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
  cmake_path(GET source FILENAME name)
  set(placed "${CMAKE_BINARY_DIR}/bin/${name}")
  add_custom_command(
    OUTPUT "${placed}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${source}" "${placed}"
    DEPENDS "${source}"
    COMMENT "Placing ${name} beside the programs"
    VERBATIM
  )
  add_custom_target(${target} ALL DEPENDS "${placed}")
endfunction()

# vek_export_list(<shared library> <list file>)
# Links the library with a linker version script made from its export list (one name a line;
# lines that do not start with a letter or '_' are comments): the names global, all else local.
# The list is the one place the exports are kept; the script is made again when it changes.
function(vek_export_list target list)
  cmake_path(ABSOLUTE_PATH list BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list}")
  file(STRINGS "${list}" names REGEX "^[A-Za-z_]")
  if(NOT names)
    message(FATAL_ERROR "${list} names no exports")
  endif()
  foreach(name IN LISTS names)
    if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
      message(FATAL_ERROR "${list}: '${name}' is not a C name")
    endif()
  endforeach()
  list(JOIN names ";\n    " globals)
  cmake_path(GET list FILENAME list_name)
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}.map")
  # CONFIGURE writes only a changed script, so a new configure run relinks nothing.
  file(CONFIGURE OUTPUT "${script}" CONTENT
    "/* Made from ${list_name} by CMake. */\n{\n  global:\n    ${globals};\n  local:\n    *;\n};\n")
  target_link_options(${target} PRIVATE "-Wl,--version-script=${script}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${script}")
endfunction()

# The window and end-to-end tests under valgrind's memcheck: a build without sanitizers registers
# each of those test executables as one ctest test that runs it whole, with the programs it
# starts from VEK_TEST_BIN, through tests/memcheck/memcheck-run (valgrind reads a program's line
# tables at every start, seconds for the large ones, so a start per case would cost hours); the
# target vek_memcheck_tests builds what that run needs.
option(VEK_MEMCHECK "Run the window and end-to-end tests under valgrind's memcheck" OFF)
if(VEK_MEMCHECK AND (VEK_SANITIZE OR VEK_TSAN))
  message(FATAL_ERROR "VEK_MEMCHECK wants a build without sanitizers")
endif()
if(VEK_MEMCHECK)
  add_custom_target(vek_memcheck_tests)
endif()

# Each test executable run whole, as one ctest test, instead of once per case: a case's own run
# costs a start of the executable (the sanitizers' and Qt's set-up, a quarter of a second), more
# than most cases take, well over a thousand times a run. Continuous integration sets
# VEK_WHOLE_TEST_RUNS in its environment; a developer's ctest -R still picks single cases.
vek_env_option(VEK_WHOLE_TEST_RUNS "Register each test executable as one test, not a test per case")

# vek_add_test(<name> SOURCES <files...> [LIBS <targets...>] [ENV <VAR=value...>] [LABELS <l...>]
#              [NOT_UNDER_MEMCHECK <Suite.Case pattern...>] [LONGEST])
# One GoogleTest executable, each of its cases registered with ctest at test time. Every case
# runs with the Qt offscreen platform and VEK_TEST_BIN (the folder of the built programs), so a
# plain ctest in any build folder runs it as the presets do; ENV adds or overrides variables.
# The labels e2e and window put the test in the memcheck run: every executable that makes a
# widget or starts a program carries one (tests/memcheck/labels_check.cmake holds it for those
# linking Qt Widgets). NOT_UNDER_MEMCHECK names, as
# GoogleTest filter patterns ('*' any text, '?' one character), the cases that cannot hold under
# valgrind: the memcheck run leaves them out of the executable's filter, and the other builds
# give them the label no_memcheck besides their own. LONGEST marks an executable that runs far
# longer than the others of its label, so that a run whole (under memcheck above all) starts first.
function(vek_add_test name)
  cmake_parse_arguments(T "LONGEST" "" "SOURCES;LIBS;ENV;LABELS;NOT_UNDER_MEMCHECK" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE vek_options vek_test_support ${T_LIBS} GTest::gtest GTest::gtest_main)
  vek_link_sanitizer_options(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  # A test program starts once per case, well over a thousand times a run. Linked at a fixed
  # address it has no start-up relocations to apply (some hundred thousand in a sanitizer build,
  # a third of a short case's time). ThreadSanitizer wants its programs position independent.
  if(NOT VEK_TSAN)
    target_link_options(${name} PRIVATE -no-pie)
  endif()
  set(env "VEK_TEST_BIN=${CMAKE_BINARY_DIR}/bin" "QT_QPA_PLATFORM=offscreen" ${T_ENV})
  # For the check that every executable driving windows carries one of the memcheck run's labels.
  set_property(GLOBAL APPEND PROPERTY VEK_TEST_EXECUTABLES ${name})
  set_property(TARGET ${name} PROPERTY VEK_TEST_LABELS "${T_LABELS}")
  set(memchecked FALSE)
  if("e2e" IN_LIST T_LABELS OR "window" IN_LIST T_LABELS)
    set(memchecked TRUE)
  endif()
  # What ctest starts first when it runs executables whole, for want of the times of a run before
  # (a fresh build has none): the end-to-end ones, then the window ones, the longest of each first,
  # so that no long run starts last and holds up the end on its own.
  set(cost 1)
  if("e2e" IN_LIST T_LABELS)
    set(cost 100)
  elseif("window" IN_LIST T_LABELS)
    set(cost 10)
  endif()
  if(T_LONGEST)
    math(EXPR cost "${cost} * 10")
  endif()
  if(VEK_MEMCHECK AND NOT memchecked)
    # The memcheck build runs only the window and end-to-end tests; the sanitizer build runs the
    # others.
    return()
  endif()
  if(VEK_MEMCHECK)
    set(filter "")
    if(T_NOT_UNDER_MEMCHECK)
      list(JOIN T_NOT_UNDER_MEMCHECK ":" skipped)
      set(filter "--gtest_filter=-${skipped}")
    endif()
    add_test(NAME ${name}
      COMMAND "${PROJECT_SOURCE_DIR}/tests/memcheck/memcheck-run" $<TARGET_FILE:${name}> ${filter})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" LABELS "${T_LABELS}" COST ${cost})
    add_dependencies(vek_memcheck_tests ${name})
    return()
  endif()
  if(VEK_WHOLE_TEST_RUNS)
    # The end-to-end executables in four shards (GoogleTest's own split of the cases), the window
    # ones in two, so that no one run holds up the end.
    set(shards 1)
    if("e2e" IN_LIST T_LABELS)
      set(shards 4)
    elseif("window" IN_LIST T_LABELS)
      set(shards 2)
    endif()
    math(EXPR last "${shards} - 1")
    foreach(shard RANGE ${last})
      set(test ${name})
      set(test_env ${env})
      if(shards GREATER 1)
        math(EXPR number "${shard} + 1")
        set(test "${name}/${number}of${shards}")
        list(APPEND test_env "GTEST_TOTAL_SHARDS=${shards}" "GTEST_SHARD_INDEX=${shard}")
      endif()
      add_test(NAME ${test} COMMAND ${name})
      set_tests_properties(${test} PROPERTIES ENVIRONMENT "${test_env}" TIMEOUT 1500 COST ${cost})
      if(T_LABELS)
        set_tests_properties(${test} PROPERTIES LABELS "${T_LABELS}")
      endif()
    endforeach()
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30 TEST_LIST ${name}_cases)
  # gtest_discover_tests splits a list-valued property into separate arguments, so the
  # environment and the labels are set by a script that ctest runs after registering the cases.
  set(props "ENVIRONMENT [==[${env}]==]")
  if(T_LABELS)
    string(APPEND props " LABELS [==[${T_LABELS}]==]")
  endif()
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
  file(WRITE "${script}"
    "if(${name}_cases)\n  set_tests_properties(\${${name}_cases} PROPERTIES ${props})\n")
  if(T_NOT_UNDER_MEMCHECK)
    # The filter patterns as one regular expression over the cases' names.
    set(skipped "")
    foreach(pattern IN LISTS T_NOT_UNDER_MEMCHECK)
      # Names of cases hold letters, digits, '_', '/' and '.'.
      string(REPLACE "." "[.]" pattern "${pattern}")
      string(REPLACE "*" ".*" pattern "${pattern}")
      string(REPLACE "?" "." pattern "${pattern}")
      list(APPEND skipped "^${pattern}$")
    endforeach()
    list(JOIN skipped "|" skipped)
    set(labels ${T_LABELS} no_memcheck)
    file(APPEND "${script}"
      "  foreach(case IN LISTS ${name}_cases)\n"
      "    if(case MATCHES [==[${skipped}]==])\n"
      "      set_tests_properties(\"\${case}\" PROPERTIES LABELS [==[${labels}]==])\n"
      "    endif()\n"
      "  endforeach()\n")
  endif()
  file(APPEND "${script}" "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# Sanitizer defaults and the suppressions of reports that are no fault of ours, built into every
# program and test executable of a sanitized build.
function(_vek_suppressions_text file kind out)
  set(supp "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/sanitizer/${file}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${supp}")
  file(STRINGS "${supp}" lines REGEX "^${kind}:")
  list(JOIN lines "\\n" text)
  # The lines as one C string, each ended by a line break.
  set(${out} "${text}\\n" PARENT_SCOPE)
endfunction()
if(VEK_SANITIZE OR VEK_TSAN)
  _vek_suppressions_text(lsan_suppressions.txt leak lsan)
  _vek_suppressions_text(tsan_suppressions.txt race tsan)
  # The symbolizer by its full path: clang's sanitizers look for it on PATH, which a test may have
  # changed by the time a report is written (at exit, for a leak).
  find_program(VEK_LLVM_SYMBOLIZER NAMES llvm-symbolizer-14 llvm-symbolizer
               PATHS /usr/lib/llvm-14/bin)
  set(symbolizer "")
  if(VEK_LLVM_SYMBOLIZER)
    set(symbolizer ":external_symbolizer_path=${VEK_LLVM_SYMBOLIZER}")
  endif()
  add_library(vek_sanitizer_options OBJECT "${CMAKE_CURRENT_LIST_DIR}/sanitizer/sanitizer_options.cpp")
  target_compile_definitions(vek_sanitizer_options PRIVATE "VEK_SYMBOLIZER=\"${symbolizer}\""
                                                           "VEK_LSAN_SUPPRESSIONS=\"${lsan}\""
                                                           "VEK_TSAN_SUPPRESSIONS=\"${tsan}\"")
  target_link_libraries(vek_sanitizer_options PUBLIC vek_options)
endif()
function(vek_link_sanitizer_options target)
  if(VEK_SANITIZE OR VEK_TSAN)
    target_link_libraries(${target} PRIVATE vek_sanitizer_options)
  endif()
endfunction()

# vek_add_fuzz_replay(<name> SOURCES <harness...> LIBS <targets...> CORPUS <dir>)
# A libFuzzer harness. The normal build links it with a small driver that replays the corpus, as
# a ctest case; a clang build with VEK_FUZZ=ON links it with libFuzzer, and its ctest case (label
# fuzz) replays the corpus and then fuzzes for VEK_FUZZ_SECONDS.
option(VEK_FUZZ "Link fuzz harnesses with libFuzzer (clang only)" OFF)
set(VEK_FUZZ_SECONDS 8 CACHE STRING "Seconds of fuzzing per harness in its ctest case")
if(VEK_FUZZ)
  # Coverage feedback from the code under test too, not only from the harness itself.
  target_compile_options(vek_options INTERFACE -fsanitize=fuzzer-no-link)
  # What the fuzz build runs, so it need build nothing else.
  add_custom_target(vek_fuzz_harnesses)
endif()
function(vek_add_fuzz_replay name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(VEK_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(vek_fuzz_harnesses ${name})
  else()
    add_executable(${name} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
  endif()
  target_link_libraries(${name} PRIVATE vek_options ${F_LIBS})
  vek_link_sanitizer_options(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  if(VEK_FUZZ)
    # The checked-in corpus is only read: what the run finds goes to a folder of the build, and
    # an input that crashes is kept beside the harness to reproduce with.
    set(found "${CMAKE_BINARY_DIR}/fuzz/${name}.found")
    file(MAKE_DIRECTORY "${found}")
    add_test(NAME fuzz.${name}
      COMMAND ${name} -max_total_time=${VEK_FUZZ_SECONDS} -timeout=10
              -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz/${name}- ${found} ${F_CORPUS})
    math(EXPR limit "${VEK_FUZZ_SECONDS} + 120")
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT ${limit})
  else()
    add_test(NAME fuzz_replay.${name} COMMAND ${name} ${F_CORPUS})
  endif()
endfunction()

# vek_add_library(<name> SOURCES <files...> [PUBLIC <targets...>] [PRIVATE <targets...>] [AUTOMOC])
# One module of the suite as a static library. Includes are rooted at src/ ("common/nsk/nsk_names.h").
function(vek_add_library name)
  cmake_parse_arguments(L "AUTOMOC" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC vek_options ${L_PUBLIC} PRIVATE ${L_PRIVATE})
  if(L_AUTOMOC)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()
