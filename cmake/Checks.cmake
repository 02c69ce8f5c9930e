# Checks of the tree itself, run as tests: stable test names and module boundaries.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

add_test(NAME check.test_names
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-test-names
          ${CMAKE_CTEST_COMMAND} ${CMAKE_BINARY_DIR})
add_test(NAME check.test_names.self_test
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-test-names --self-test)

# Includes across modules only along declared DEPS (the table is written by orchard_finalize).
add_test(NAME check.module_includes
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-includes
          ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/modules.tsv)
add_test(NAME check.module_includes.self_test
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-includes --self-test)
