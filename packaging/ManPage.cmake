# Writes a man page whose OPTIONS section is made from the program's own --help, so the two
# cannot drift. Run as: cmake -DPROGRAM=... -DTEMPLATE=... -DOUTPUT=... [-DVARS=k=v;...] -P ManPage.cmake
# Option lines of --help look like "  --flag ARG   what it does [env NAME]".
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${status}); cannot write ${OUTPUT}")
endif()

# roff: a backslash and a hyphen-minus are written escaped.
function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(options "")
# A semicolon would split CMake's list of lines, so it travels as a marker until written.
string(REPLACE ";" "@SEMICOLON@" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^ +(--[A-Za-z0-9-]+)( [^ ]+)?  +(.*)$")
    continue()
  endif()
  set(flag "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" argument)
  set(text "${CMAKE_MATCH_3}")
  roff_escape("${flag}" flag)
  roff_escape("${argument}" argument)
  roff_escape("${text}" text)
  string(REPLACE "@SEMICOLON@" ";" text "${text}")
  string(APPEND options ".TP\n\\fB${flag}\\fR")
  if(NOT argument STREQUAL "")
    string(APPEND options " \\fI${argument}\\fR")
  endif()
  string(APPEND options "\n${text}\n")
endforeach()
if(options STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help listed no options; cannot write ${OUTPUT}")
endif()

file(READ "${TEMPLATE}" page)
string(REPLACE "@TINTARO_MAN_OPTIONS@" "${options}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
