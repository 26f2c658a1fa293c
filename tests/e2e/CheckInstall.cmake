# Installs the build into a scratch prefix and checks the desktop integration:
#   cmake -DBUILD_DIR=<build> -DPREFIX=<scratch> -P CheckInstall.cmake

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

set(program "${PREFIX}/bin/PVorbel")
set(desktop "${PREFIX}/share/applications/PVorbel.desktop")
set(icon "${PREFIX}/share/icons/hicolor/scalable/apps/PVorbel.svg")
foreach(f IN ITEMS "${program}" "${desktop}" "${icon}")
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
execute_process(COMMAND test -x "${program}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "not executable: ${program}")
endif()

# The menu entry must start the installed program and name the installed icon.
file(STRINGS "${desktop}" exec_line REGEX "^Exec=")
file(STRINGS "${desktop}" icon_line REGEX "^Icon=")
if(NOT exec_line STREQUAL "Exec=PVorbel")
  message(FATAL_ERROR "${desktop}: expected Exec=PVorbel, found '${exec_line}'")
endif()
get_filename_component(icon_name "${icon}" NAME_WE)
if(NOT icon_line STREQUAL "Icon=${icon_name}")
  message(FATAL_ERROR "${desktop}: expected Icon=${icon_name}, found '${icon_line}'")
endif()

find_program(VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND "${VALIDATE}" "${desktop}" RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "desktop-file-validate rejects ${desktop}:\n${out}")
endif()

# The icon is well-formed SVG with its own size.
file(READ "${icon}" svg)
if(NOT svg MATCHES "<svg[^>]*xmlns=\"http://www.w3.org/2000/svg\"[^>]*viewBox=")
  message(FATAL_ERROR "${icon} is not an SVG with a viewBox")
endif()
