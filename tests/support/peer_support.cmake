# The private home folder, the launcher of the suite's programs and the test peers' launcher,
# shared by the tests and the benchmarks (which run the programs and the host simulator too).
set(_vek_support "${PROJECT_SOURCE_DIR}/tests/support")

add_library(vek_test_support STATIC "${_vek_support}/temp_home.cpp"
  "${_vek_support}/child_program.cpp")
target_include_directories(vek_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(vek_test_support PUBLIC vek_options)

# The test peers of tests/peer run as children of one test: the launcher, the reader of their
# transcripts, and the gateway simulator's own layer.
add_library(vek_peer_support STATIC "${_vek_support}/gateway_sim.cpp"
  "${_vek_support}/json_line.cpp" "${_vek_support}/peer_process.cpp"
  "${_vek_support}/vsftpd_server.cpp")
target_include_directories(vek_peer_support PUBLIC ${PROJECT_SOURCE_DIR}/tests
  PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(vek_peer_support PUBLIC vek_options)
target_compile_definitions(vek_peer_support PRIVATE VEK_PEER_DIR="${PROJECT_SOURCE_DIR}/tests/peer")

# korvane's road to the host: the simulator, the connection object and a session over the real
# library, for the end-to-end tests and the benchmarks that send host requests.
# Its recording message double reports a box nobody could answer through googletest.
find_package(GTest REQUIRED)
add_library(vek_gateway_road STATIC "${_vek_support}/gateway_road.cpp")
target_link_libraries(vek_gateway_road PUBLIC vek_session_gateway vek_session_logon vek_peer_support
  vek_test_support vek_common_ui GTest::gtest)
