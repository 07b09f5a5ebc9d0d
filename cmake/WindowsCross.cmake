# What the Windows (MinGW-w64) cross build needs besides the toolchain file:
# the header-only libraries of the Debian packages, and Wine to run tests.
#
enable_language(RC)

# Only the libraries' own folders are put on the include path, never
# /usr/include as a whole: its glibc headers must not reach MinGW.
set(KIVANOR_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${KIVANOR_HOST_HEADERS})
foreach(folder CLI rapidjson)
  if(EXISTS /usr/include/${folder} AND NOT EXISTS ${KIVANOR_HOST_HEADERS}/${folder})
    file(CREATE_LINK /usr/include/${folder} ${KIVANOR_HOST_HEADERS}/${folder} SYMBOLIC)
  endif()
endforeach()
add_library(kivanor_host_headers INTERFACE)
target_include_directories(kivanor_host_headers SYSTEM INTERFACE ${KIVANOR_HOST_HEADERS})
add_library(CLI11::CLI11 ALIAS kivanor_host_headers)
set(RAPIDJSON_INCLUDE_DIRS ${KIVANOR_HOST_HEADERS})

# Every test program runs under 64-bit Wine in a prefix of this build's own.
set(KIVANOR_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${KIVANOR_WINEPREFIX})
