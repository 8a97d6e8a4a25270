# Run by cpack once it has built the packages (CPACK_POST_BUILD_SCRIPTS).
# CPack stamps every archive member with the time of its run.  With
# SOURCE_DATE_EPOCH set (scripts/package.sh sets it to the last commit's
# time), each package is packed again by dpkg-deb, which takes that time for
# the ar members and as the latest time of every file in the archives, with
# root as owner and the names in order: two builds of one commit then give
# the same bytes.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  foreach(_deb IN LISTS CPACK_PACKAGE_FILES)
    set(_tree ${_deb}.tree)
    file(REMOVE_RECURSE ${_tree})
    execute_process(COMMAND dpkg-deb -R ${_deb} ${_tree}
                    RESULT_VARIABLE _rc ERROR_VARIABLE _err)
    if(_rc EQUAL 0)
      execute_process(COMMAND dpkg-deb --root-owner-group -b ${_tree} ${_deb}
                      RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_VARIABLE _err)
    endif()
    file(REMOVE_RECURSE ${_tree})
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "packing ${_deb} again failed: ${_err}")
    endif()
  endforeach()
endif()
