# pvorbel_write_metainfo(OUT SCREENSHOT_URL) writes the AppStream metainfo to
# OUT. Both the build and the package checks call it, so that the checks can
# validate the screenshot entry a release with a public address will carry.
#
# AppStream accepts nothing but a web address for a screenshot (appstreamcli
# rejects a file path or a relative name with web-url-expected, and does not
# let that be downgraded), so the README's screenshot is named only when its
# public address is given; an empty SCREENSHOT_URL leaves the entry out.
function(pvorbel_write_metainfo out screenshot_url)
  set(SCREENSHOTS "")
  if(NOT screenshot_url STREQUAL "")
    file(READ "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/screenshot.xml.in" entry)
    string(CONFIGURE "${entry}" entry @ONLY)
    # The entry goes on the line after the template's last element.
    string(REGEX REPLACE "\n$" "" entry "${entry}")
    set(SCREENSHOTS "\n${entry}")
  endif()
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/PVorbel.metainfo.xml.in" "${out}" @ONLY)
endfunction()

# As a script: cmake -DOUT=<file> -DSCREENSHOT_URL=<address> -P WriteMetainfo.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  pvorbel_write_metainfo("${OUT}" "${SCREENSHOT_URL}")
endif()
