# Configures the project afresh with each value below as VARNEK_WEB_HOST and
# expects the configuration to fail with the launcher's message, the value
# shown escaped. (The version keeps the list commands from dropping the empty
# value.)
cmake_minimum_required(VERSION 3.25)

set(values
  "games.example.net:0"
  "games.example.net/server"
  "games.example.net:8808\n"
  "user@games.example.net"
  "")
set(shown
  [["games.example.net:0", which is not a web host: the port is not from 1 to 65535]]
  [["games.example.net/server", which is not a web host: it holds a path]]
  [["games.example.net:8808\n", which is not a web host: it holds a control character]]
  [["user@games.example.net", which is not a web host: it holds user information]]
  [["", which is not a web host: it is empty]])

list(LENGTH values count)
math(EXPR last "${count} - 1")
set(failures "")
foreach(i RANGE ${last})
  list(GET values ${i} value)
  list(GET shown ${i} expected)
  file(REMOVE_RECURSE ${WORK_DIR})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} "-DVARNEK_WEB_HOST=${value}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  string(FIND "${output}" "the setting VARNEK_WEB_HOST is ${expected}" at)
  if(result EQUAL 0 OR at EQUAL -1)
    string(APPEND failures "value ${i} (${expected}): status ${result}, output:\n${output}\n")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
