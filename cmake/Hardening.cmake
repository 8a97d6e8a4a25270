# Hardened builds: the flags Debian's dpkg-buildflags gives with every
# hardening feature on (stack protector, fortified C library calls, format
# checks, read-only relocations bound at start-up), and position-independent
# executables.  On by default, except in the sanitizer and fuzz builds, whose
# own instrumentation these would disturb.  Optimisation and debug info stay
# with the build type: -g, -O and the file prefix map of dpkg-buildflags are
# left out.
#
# Fortified calls are kept to the product code (the folders before sim/,
# tools/ and tests/, see the top CMakeLists.txt): the C library then marks
# calls such as system() and write() whose result must be used, and the test
# and tool code ignores some of those on purpose.  The tests still run the
# product libraries as fortified.
#
# Every 32-bit build also gets large-file support, whatever the option: the
# converter reads receiver logs beyond 2 GiB on the board.

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_compile_definitions(_FILE_OFFSET_BITS=64 _LARGEFILE_SOURCE)
endif()

if(MARLUNE_SANITIZE OR MARLUNE_FUZZ)
  set(_hardening_default OFF)
else()
  set(_hardening_default ON)
endif()
option(MARLUNE_HARDENING "Build with the hardening flags of dpkg-buildflags" ${_hardening_default})
if(NOT MARLUNE_HARDENING)
  return()
endif()

# The flags for the architecture this build compiles for.
set(_hardening_cpp)
set(_hardening_cxx)
set(_hardening_ld)
find_program(MARLUNE_DPKG_BUILDFLAGS dpkg-buildflags)
if(MARLUNE_DPKG_BUILDFLAGS)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
                  OUTPUT_VARIABLE _hardening_triplet OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND dpkg-architecture -t${_hardening_triplet} -qDEB_HOST_ARCH
                  OUTPUT_VARIABLE _hardening_arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  set(_hardening_env DEB_BUILD_MAINT_OPTIONS=hardening=+all)
  if(_hardening_arch)
    list(APPEND _hardening_env DEB_HOST_ARCH=${_hardening_arch})
  endif()
  foreach(_kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${_hardening_env}
                            ${MARLUNE_DPKG_BUILDFLAGS} --get ${_kind}
                    OUTPUT_VARIABLE _flags OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    separate_arguments(_flags UNIX_COMMAND "${_flags}")
    list(FILTER _flags EXCLUDE REGEX "^-g|^-O|^-ffile-prefix-map=|^-fdebug-prefix-map=")
    if(_kind STREQUAL CPPFLAGS)
      set(_hardening_cpp ${_flags})
    elseif(_kind STREQUAL CXXFLAGS)
      set(_hardening_cxx ${_flags})
    else()
      set(_hardening_ld ${_flags})
    endif()
  endforeach()
endif()
if(NOT _hardening_cxx OR NOT _hardening_ld)
  # No dpkg-buildflags: what it gives on Debian 12.
  set(_hardening_cpp -Wdate-time -D_FORTIFY_SOURCE=2)
  set(_hardening_cxx -fstack-protector-strong -Wformat -Werror=format-security)
  set(_hardening_ld -Wl,-z,relro -Wl,-z,now)
endif()

# The C library checks fortified calls only in optimised code, and warns
# (an error here) when asked to without optimisation.
foreach(_flag IN LISTS _hardening_cpp)
  if(_flag MATCHES "^-D_FORTIFY_SOURCE")
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:${_flag}>)
  else()
    add_compile_options(${_flag})
  endif()
endforeach()
add_compile_options(${_hardening_cxx})
add_link_options(${_hardening_ld})

# Drops the fortify flag for the folders added after this call.
function(marlune_fortify_products_only)
  get_directory_property(_options COMPILE_OPTIONS)
  list(FILTER _options EXCLUDE REGEX "_FORTIFY_SOURCE")
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${_options}")
endfunction()

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
message(STATUS "Hardening: ${_hardening_cpp} ${_hardening_cxx} ${_hardening_ld} -fPIE -pie")
