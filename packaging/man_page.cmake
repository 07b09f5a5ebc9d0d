# Builds the manual page of a program from its own --help with help2man, so
# that the page always says what --help says; the include file adds the
# sections --help does not carry. Run as
#   cmake -DHELP2MAN=... -DPROGRAM=... -DINCLUDE=... -DNAME=...
#         -DOUTPUT=page.1.gz -P man_page.cmake
foreach(var HELP2MAN PROGRAM INCLUDE NAME OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "man_page.cmake: ${var} is not set")
  endif()
endforeach()


get_filename_component(page "${OUTPUT}" NAME_WLE)
get_filename_component(dir "${OUTPUT}" DIRECTORY)
# The include file's Russian example lines pass through only in a UTF-8 locale.
execute_process(
  COMMAND "${HELP2MAN}" --locale=C.UTF-8 --no-info --section=1 "--name=${NAME}"
          "--include=${INCLUDE}" "--output=${dir}/${page}" "${PROGRAM}"
  COMMAND_ERROR_IS_FATAL ANY)
# --help ends with its exit statuses under "Exit status:", which help2man
# makes a subsection of the options; a manual page gives them a section.
file(READ "${dir}/${page}" roff)
string(REPLACE ".SS \"Exit status:\"" ".SH \"EXIT STATUS\"" roff "${roff}")
file(WRITE "${dir}/${page}" "${roff}")
# gzip -n: no name or time stamp inside, so that the same page gives the same file.
execute_process(COMMAND gzip -9n -c "${dir}/${page}" OUTPUT_FILE "${OUTPUT}" COMMAND_ERROR_IS_FATAL ANY)
