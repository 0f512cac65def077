# The private home folder and the test peers' launcher, shared by the tests and the benchmarks
# (which run the host simulator too).
set(_vek_support "${PROJECT_SOURCE_DIR}/tests/support")

add_library(vek_test_support STATIC "${_vek_support}/temp_home.cpp")
target_include_directories(vek_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(vek_test_support PUBLIC vek_options)

# The test peers of tests/peer run as children of one test: the launcher, the reader of their
# transcripts, and the gateway simulator's own layer.
add_library(vek_peer_support STATIC "${_vek_support}/gateway_sim.cpp"
  "${_vek_support}/json_line.cpp" "${_vek_support}/peer_process.cpp")
target_include_directories(vek_peer_support PUBLIC ${PROJECT_SOURCE_DIR}/tests
  PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(vek_peer_support PUBLIC vek_options)
target_compile_definitions(vek_peer_support PRIVATE VEK_PEER_DIR="${PROJECT_SOURCE_DIR}/tests/peer")
