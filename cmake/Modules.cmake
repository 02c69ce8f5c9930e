# Project modules are OBJECT libraries: components register themselves with the reflection
# registry from static initialisers, and objects linked directly are never dropped by the linker
# the way unreferenced members of a static archive are. Executables link the closure of the
# modules they use (computed in orchard_finalize), each module exactly once.

# Every .cpp below DIR except those in subfolders that declare a module or tests of their own
# (a CMakeLists.txt of their own), so that a nested module's files are compiled once, by it.
function(_orchard_own_sources out dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
  foreach(own ${lists})
    get_filename_component(nested ${own} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${nested}/")
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# orchard_module(NAME DIR [DEPS ...]): a module from every .cpp below DIR.
function(orchard_module name dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  # The folder and dependencies, for the module table (orchard_finalize) the include check reads.
  set_property(GLOBAL PROPERTY ORCHARD_DIR_${name} ${dir})
  _orchard_own_sources(srcs ${dir})
  if(NOT srcs)  # a module that is only headers so far
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
    set_property(GLOBAL APPEND PROPERTY ORCHARD_MODULES ${name})
    set_property(GLOBAL PROPERTY ORCHARD_DEPS_${name} ${M_DEPS})
    return()
  endif()
  add_library(${name} OBJECT ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  set_property(GLOBAL APPEND PROPERTY ORCHARD_MODULES ${name})
  set_property(GLOBAL PROPERTY ORCHARD_DEPS_${name} ${M_DEPS})
endfunction()

# Links modules (and, at finalize, every module they depend on) into an executable.
function(orchard_link_modules target)
  set_property(TARGET ${target} APPEND PROPERTY ORCHARD_WANTS ${ARGN})
  set_property(GLOBAL APPEND PROPERTY ORCHARD_EXECUTABLES ${target})
endfunction()

function(_orchard_closure out)
  get_property(modules GLOBAL PROPERTY ORCHARD_MODULES)
  set(result "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue m)
    if(m IN_LIST result OR NOT m IN_LIST modules)
      continue()
    endif()
    list(APPEND result ${m})
    get_property(deps GLOBAL PROPERTY ORCHARD_DEPS_${m})
    list(APPEND queue ${deps})
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Writes every module as "NAME<TAB>FOLDER<TAB>DEPS;..." (folders relative to the source tree) to
# modules.tsv in the build folder, for scripts/check-includes.
function(_orchard_write_module_table)
  get_property(modules GLOBAL PROPERTY ORCHARD_MODULES)
  set(table "")
  foreach(m ${modules})
    get_property(dir GLOBAL PROPERTY ORCHARD_DIR_${m})
    get_property(deps GLOBAL PROPERTY ORCHARD_DEPS_${m})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    string(APPEND table "${m}\t${rel}\t${deps}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/modules.tsv "${table}")
endfunction()

# Called once at the end of the top-level CMakeLists, when every module is known.
function(orchard_finalize)
  _orchard_write_module_table()
  get_property(exes GLOBAL PROPERTY ORCHARD_EXECUTABLES)
  list(REMOVE_DUPLICATES exes)
  foreach(exe ${exes})
    get_property(wants TARGET ${exe} PROPERTY ORCHARD_WANTS)
    _orchard_closure(closure ${wants})
    target_link_libraries(${exe} PRIVATE ${closure})
  endforeach()
endfunction()

# orchard_tests(NAME DIR MODULES ...): one gtest executable from every .cpp below DIR, its tests
# discovered into CTest. Tests find the trees through ORCHARD_TEST_SOURCE_DIR and
# ORCHARD_TEST_BINARY_DIR (compiled in), or the ORCHARD_SOURCE_DIR environment variable.
function(orchard_tests name dir)
  _orchard_own_sources(srcs ${dir})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE ORCHARD_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ORCHARD_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  orchard_link_modules(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock)
  # One variable only: gtest_discover_tests splits a list of them into separate properties.
  # NO_PRETTY_VALUES: CTest names are the GoogleTest names; otherwise CMake appends a dump of the
  # parameter, which for structs is a byte dump that changes from run to run.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "ORCHARD_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# Adds every immediate subfolder of the current source folder that has a CMakeLists.txt, so
# that a new module or test folder needs no edit of its parent.
function(orchard_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
