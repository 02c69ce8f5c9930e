# orchard_module(NAME DIR [DEPS ...]): a static library from every .cpp below DIR.
# Components register themselves with the reflection registry from static initialisers, so
# consumers link modules whole (see orchard_link_modules).
function(orchard_module name dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endfunction()

# Link modules so that their self-registering types are never dropped by the linker.
function(orchard_link_modules target)
  foreach(m ${ARGN})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${m}>")
  endforeach()
endfunction()

# orchard_tests(NAME DIR MODULES ...): one gtest executable from every .cpp below DIR.
function(orchard_tests name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  orchard_link_modules(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ORCHARD_SOURCE_DIR=${CMAKE_SOURCE_DIR};ORCHARD_BINARY_DIR=${CMAKE_BINARY_DIR}")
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
