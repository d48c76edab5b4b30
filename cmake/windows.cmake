# What a Windows build (cross-built with MinGW-w64, see mingw-*.cmake) needs
# beyond the common build: the header-only libraries from the build machine,
# GoogleTest from Debian's source, and the programs' version records.
enable_language(RC)

# GCC 12 warns falsely about overlapping copies inside std::string's
# operator+ at -O3 (GCC bug 105329).
add_compile_options(-Wno-restrict)

# CLI11, nlohmann/json and xxHash (inlined) are header-only here: their
# Debian headers serve the cross build as they are. Only these are made
# visible, never the rest of /usr/include.
set(STOWIX_HOST_HEADERS ${PROJECT_BINARY_DIR}/host_headers)
foreach(folder CLI nlohmann xxhash.h)
  if(NOT EXISTS ${STOWIX_HOST_HEADERS}/${folder})
    file(MAKE_DIRECTORY ${STOWIX_HOST_HEADERS})
    file(CREATE_LINK /usr/include/${folder} ${STOWIX_HOST_HEADERS}/${folder} SYMBOLIC)
  endif()
endforeach()
add_library(stowix_host_headers INTERFACE)
target_include_directories(stowix_host_headers SYSTEM INTERFACE ${STOWIX_HOST_HEADERS})
add_library(CLI11::CLI11 ALIAS stowix_host_headers)
add_library(nlohmann_json::nlohmann_json ALIAS stowix_host_headers)
set(CLI11_FOUND TRUE)
set(nlohmann_json_FOUND TRUE)

# The 64-bit programs run here under 64-bit Wine, in a prefix of the build's
# own (scripts/test_windows.sh makes it once): ctest and test discovery go
# through this.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64" AND NOT CMAKE_CROSSCOMPILING_EMULATOR AND EXISTS /usr/lib/wine/wine64)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${PROJECT_BINARY_DIR}/wineprefix WINEDEBUG=-all
      /usr/lib/wine/wine64)
endif()

# GoogleTest for Windows, built from the source that libgtest-dev installs.
macro(stowix_windows_gtest)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Its own sources do not meet our warning flags.
  foreach(target gtest gtest_main)
    target_compile_options(${target} PRIVATE -w)
  endforeach()
endmacro()

# Gives a program its version record (file and product version of the
# project, US English, code page 1252), a manifest and the program's icon
# (app/win32/art/stowix.ico, drawn by scripts/render_icons.sh).
#   stowix_windows_resources(TARGET INTERNAL_NAME name DESCRIPTION text
#                            MANIFEST file [RESOURCES more.rc...])
# The window program Stowix.exe takes INTERNAL_NAME Stowix.
function(stowix_windows_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "INTERNAL_NAME;DESCRIPTION;MANIFEST" "RESOURCES")
  set(STOWIX_RC_INTERNAL_NAME ${arg_INTERNAL_NAME})
  set(STOWIX_RC_DESCRIPTION ${arg_DESCRIPTION})
  set(STOWIX_RC_MANIFEST ${arg_MANIFEST})
  set(STOWIX_RC_ICON ${PROJECT_SOURCE_DIR}/app/win32/art/stowix.ico)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${STOWIX_RC_ICON};${arg_MANIFEST}")
  target_sources(${target} PRIVATE ${rc} ${arg_RESOURCES})
endfunction()

# The programs, the Windows read-me and the licence side by side, as in the
# zip: "Read me" of the window opens readme.txt from the program's own
# directory. Notepad of older Windows wants CR LF line ends.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
configure_file(${PROJECT_SOURCE_DIR}/app/win32/readme.txt ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/readme.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
