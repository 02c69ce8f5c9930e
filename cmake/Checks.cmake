# Checks of the tree itself, run as tests: stable test names and module boundaries.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

add_test(NAME check.test_names
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-test-names
          ${CMAKE_CTEST_COMMAND} ${CMAKE_BINARY_DIR})
add_test(NAME check.test_names.self_test
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-test-names --self-test)
