# bin/korvane_scripted: korvane's program body under the scripted driver, for the end-to-end tests
# and the program benchmark. It lies in bin/ beside korvane because the body looks for its help,
# pictures and trace templates beside the program that runs it.
if(NOT TARGET korvane_scripted)
  vek_korvane_program_executable(korvane_scripted
    ${CMAKE_CURRENT_LIST_DIR}/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/script_driver.cpp)
  target_include_directories(korvane_scripted PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
