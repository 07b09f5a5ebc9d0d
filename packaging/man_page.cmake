# Builds the manual page of a program from its own --help with help2man, so
# that the page always says what --help says; the include file adds the
# sections --help does not carry. Run as
#   cmake -DHELP2MAN=... -DPROGRAM=... -DINCLUDE=... -DNAME=... -DVERSION=...
#         -DOUTPUT=page.1.gz -P man_page.cmake
# The version comes from the program's --version when it answers one, else
# from the project's version.
foreach(var HELP2MAN PROGRAM INCLUDE NAME VERSION OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "man_page.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND "${PROGRAM}" --version RESULT_VARIABLE version_status OUTPUT_QUIET ERROR_QUIET)
set(version_option)
if(NOT version_status EQUAL 0)
  set(version_option "--version-string=${VERSION}")
endif()

get_filename_component(page "${OUTPUT}" NAME_WLE)
get_filename_component(dir "${OUTPUT}" DIRECTORY)
# The include file's Russian example lines pass through only in a UTF-8 locale.
execute_process(
  COMMAND "${HELP2MAN}" --locale=C.UTF-8 --no-info --section=1 "--name=${NAME}"
          "--include=${INCLUDE}" ${version_option} "--output=${dir}/${page}" "${PROGRAM}"
  COMMAND_ERROR_IS_FATAL ANY)
# gzip -n: no name or time stamp inside, so that the same page gives the same file.
execute_process(COMMAND gzip -9n -c "${dir}/${page}" OUTPUT_FILE "${OUTPUT}" COMMAND_ERROR_IS_FATAL ANY)
