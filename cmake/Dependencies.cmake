# Third-party pieces for tests, stand-ins and benchmarks.  The product
# programs link none of them.

if(MARLUNE_TESTS)
  # Built from the distribution's sources so that the same GoogleTest serves
  # the host, the sanitizer builds and the ARM cross build.
  set(MARLUNE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${MARLUNE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
    add_library(GTest::gmock ALIAS gmock)
  endif()
endif()

if(MARLUNE_BENCH)
  find_package(benchmark REQUIRED)
endif()

if(MARLUNE_SIM)
  find_package(ZLIB REQUIRED)
  find_package(PNG REQUIRED)
  find_package(Freetype REQUIRED)
endif()

find_package(Threads REQUIRED)
