# Debian packages of the three programs, one component each:
#   cpack --config <build>/CPackConfig.cmake   (scripts/package.sh does it)
# The package version is the project version; the programs' own version
# lines are separate and stay as they are.

if(NOT PROJECT_VERSION)
  message(FATAL_ERROR "packaging: project() needs a VERSION, the packages take theirs from it")
endif()

set(MARLUNE_PACKAGE_PREFIX /usr)
set(MARLUNE_CONTROLLER_LIBEXEC libexec/marlune)
set(MARLUNE_CONTROLLER_PAGES share/marlune/pages)
set(MARLUNE_PACKAGE_CONTACT "Marlune display team <display-team@marlune.invalid>")

set(_pkg_dir ${CMAKE_CURRENT_LIST_DIR})
set(_pkg_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_pkg_out})

# Debian architecture of what this build compiles for (armhf for the cross
# build), from the compiler's target triplet.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
                OUTPUT_VARIABLE _pkg_triplet OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND dpkg-architecture -t${_pkg_triplet} -qDEB_HOST_ARCH
                OUTPUT_VARIABLE _pkg_arch OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET RESULT_VARIABLE _pkg_arch_rc)
if(NOT _pkg_arch_rc EQUAL 0 OR NOT _pkg_arch)
  execute_process(COMMAND dpkg --print-architecture
                  OUTPUT_VARIABLE _pkg_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()

# Component name, package name, one-line summary.
set(_pkg_components controller convert demo)
set(_pkg_name_controller marlune-display-controller)
set(_pkg_name_convert marlune-quillon-convert)
set(_pkg_name_demo marlune-panel-demo)

# --- files that are not built by the program folders -----------------------

# The unit names the folders the package installs to.
configure_file(${_pkg_dir}/controller/marlune-display-controller.service.in
               ${_pkg_out}/marlune-display-controller.service @ONLY)
install(FILES ${_pkg_out}/marlune-display-controller.service
        DESTINATION lib/systemd/system COMPONENT controller)
# The settings file, every key commented out with its built-in value.  It
# is a conffile (listed in the control archive's conffiles below): dpkg
# keeps an administrator's changes on upgrade.
install(FILES ${_pkg_dir}/controller/display.conf DESTINATION /etc/marlune COMPONENT controller)
install(FILES ${_pkg_dir}/controller/receiver-status.conf
        DESTINATION share/doc/${_pkg_name_controller}/examples COMPONENT controller)

# Manual pages and changelogs, compressed as Debian wants them (no name or
# time stamp in the gzip header, so rebuilds give the same bytes).
set(_pkg_gz_outputs)
function(_pkg_gzip source output)
  add_custom_command(OUTPUT ${output}
                     COMMAND gzip -9nc ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
  set(_pkg_gz_outputs ${_pkg_gz_outputs} ${output} PARENT_SCOPE)
endfunction()

_pkg_gzip(${_pkg_dir}/man/QuillonConvert.1 ${_pkg_out}/QuillonConvert.1.gz)
_pkg_gzip(${_pkg_dir}/man/PanelDemo.1 ${_pkg_out}/PanelDemo.1.gz)
_pkg_gzip(${_pkg_dir}/man/MarluneDisplayController.8 ${_pkg_out}/MarluneDisplayController.8.gz)
install(FILES ${_pkg_out}/QuillonConvert.1.gz DESTINATION share/man/man1 COMPONENT convert)
install(FILES ${_pkg_out}/PanelDemo.1.gz DESTINATION share/man/man1 COMPONENT demo)
install(FILES ${_pkg_out}/MarluneDisplayController.8.gz DESTINATION share/man/man8 COMPONENT controller)

# The changelog entry's date is the build's date: SOURCE_DATE_EPOCH when set
# (scripts/package.sh takes it from the last commit, so that two builds of
# one commit are the same), else now.
string(TIMESTAMP MARLUNE_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

foreach(_c IN LISTS _pkg_components)
  set(_name ${_pkg_name_${_c}})
  configure_file(${_pkg_dir}/changelog.in ${_pkg_out}/${_c}/changelog @ONLY)
  _pkg_gzip(${_pkg_out}/${_c}/changelog ${_pkg_out}/${_c}/changelog.gz)
  install(FILES ${_pkg_out}/${_c}/changelog.gz DESTINATION share/doc/${_name} COMPONENT ${_c})
  install(FILES ${_pkg_dir}/copyright DESTINATION share/doc/${_name} COMPONENT ${_c})
endforeach()
add_custom_target(package-files ALL DEPENDS ${_pkg_gz_outputs})

# --- CPack --------------------------------------------------------------------

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marlune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Marlune")
set(CPACK_PACKAGE_CONTACT ${MARLUNE_PACKAGE_CONTACT})
set(CPACK_PACKAGING_INSTALL_PREFIX ${MARLUNE_PACKAGE_PREFIX})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL ${_pkg_components})
set(CPACK_DEB_COMPONENT_INSTALL ON)
# Same bytes from two builds of one commit (see Reproducible.cmake).
set(CPACK_POST_BUILD_SCRIPTS ${_pkg_dir}/Reproducible.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${_pkg_arch})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://marlune.invalid/status-display")
# Dependencies come from the shared libraries the programs link
# (dpkg-shlibdeps).
if(CMAKE_CROSSCOMPILING)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  get_filename_component(_pkg_cross_libdir ${CMAKE_CXX_COMPILER} DIRECTORY)
  get_filename_component(_pkg_cross_libdir ${_pkg_cross_libdir}/../${_pkg_triplet}/lib ABSOLUTE)
  configure_file(${_pkg_dir}/CrossDepends.cmake.in ${_pkg_out}/CrossDepends.cmake @ONLY)
  set(CPACK_PROJECT_CONFIG_FILE ${_pkg_out}/CrossDepends.cmake)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

set(CPACK_DEBIAN_CONTROLLER_PACKAGE_NAME ${_pkg_name_controller})
set(CPACK_DEBIAN_CONVERT_PACKAGE_NAME ${_pkg_name_convert})
set(CPACK_DEBIAN_DEMO_PACKAGE_NAME ${_pkg_name_demo})
set(CPACK_DEBIAN_CONTROLLER_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_CONVERT_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION misc)

set(CPACK_COMPONENT_CONTROLLER_DESCRIPTION
"status display controller of the Marlune GNSS receiver unit
MarluneDisplayController drives the unit's 320x240 key-operated status
display (an FT81x graphics controller on a bit-banged SPI bus over sysfs
GPIO) and shows the receiver's status and configuration pages. It gets
everything it shows from the receiver-status service on 127.0.0.1:9088,
or where its settings in /etc/marlune/display.conf say.

The package holds the program, its page bitmaps and a systemd service that
starts it at boot and restarts it when it ends.")
set(CPACK_COMPONENT_CONVERT_DESCRIPTION
"receiver log converter between binary and ASCII forms
QuillonConvert converts receiver log files between the binary log format
and the ASCII log format, checks the CRC of every frame, copies NMEA
sentences through, lists the messages it knows, reports the time span of
a log and runs a built-in self-test.")
set(CPACK_COMPONENT_DEMO_DESCRIPTION
"drawing demos for the Marlune status display hardware
PanelDemo brings the unit's FT81x graphics controller up over sysfs GPIO
and runs one of fourteen drawing demos, or shows lines of text taken from
its command line or from a file. It is a bench tool for checking the
display hardware.")

# Only the controller has maintainer scripts: they enable, start and stop
# its service.  Its conffiles list names the settings file.
set(CPACK_DEBIAN_CONTROLLER_PACKAGE_CONTROL_EXTRA
    ${_pkg_dir}/controller/postinst ${_pkg_dir}/controller/prerm ${_pkg_dir}/controller/postrm
    ${_pkg_dir}/controller/conffiles)
set(CPACK_DEBIAN_CONTROLLER_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

include(CPack)
