include(GoogleTest)
enable_testing()

# Prefix for tests that start a built program themselves (CLI tests): empty on
# the host, the emulator command in the cross build.
if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " MARLUNE_TEST_LAUNCHER)
else()
  set(MARLUNE_TEST_LAUNCHER "")
endif()

# marlune_add_gtest(<name> SOURCES ... [LIBS ...] [LABELS ...])
# One GoogleTest executable registered with CTest.  On the host each test case
# is its own CTest entry; in the cross build the whole executable runs once
# under the emulator.
function(marlune_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    MARLUNE_TEST_LAUNCHER="${MARLUNE_TEST_LAUNCHER}"
    MARLUNE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT 900)
  else()
    # gtest_discover_tests flattens its property list, so a second label
    # would be read as a property name: give it the first label only and
    # set the whole list on the discovered tests right after.
    set(_first_label "")
    if(T_LABELS)
      list(GET T_LABELS 0 _first_label)
    endif()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS "${_first_label}" TIMEOUT 300)
    list(LENGTH T_LABELS _label_count)
    if(_label_count GREATER 1)
      set(_labels_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
      file(WRITE ${_labels_script}
        "foreach(_test IN LISTS ${name}_TESTS)\n"
        "  set_tests_properties(\"\${_test}\" PROPERTIES LABELS \"${T_LABELS}\")\n"
        "endforeach()\n")
      set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_labels_script})
    endif()
  endif()
endfunction()

# Makes a target wait for the page bitmaps, and the stand-in touch patch
# beside them, when the build draws them.
function(marlune_depend_on_page_bitmaps target)
  if(TARGET page-bitmaps)
    add_dependencies(${target} page-bitmaps)
  endif()
  if(TARGET touch-patch)
    add_dependencies(${target} touch-patch)
  endif()
endfunction()
