# varnek_check_web_host(<value>)
#
# Refuses a build default that the launcher would refuse at run time: the
# launcher's own parser (app/WebHostParser.cpp) is compiled and run on the
# value, and a value it does not take ends the configuration with its
# message. The value goes through a file, so that every byte reaches the
# parser as it stands. A value once taken is not checked again until it or
# the parser changes.
function(varnek_check_web_host value)
  set(parser ${PROJECT_SOURCE_DIR}/app/WebHostParser.cpp ${PROJECT_SOURCE_DIR}/app/ShownValue.cpp)
  set(parser_hash "")
  foreach(source IN LISTS parser)
    file(SHA256 ${source} source_hash)
    string(APPEND parser_hash ${source_hash})
  endforeach()
  set(key "${parser_hash} ${value}")
  if(DEFINED CACHE{VARNEK_WEB_HOST_TAKEN} AND "$CACHE{VARNEK_WEB_HOST_TAKEN}" STREQUAL "${key}")
    return()
  endif()

  set(value_file ${CMAKE_BINARY_DIR}/CMakeFiles/VarnekWebHost.txt)
  file(WRITE ${value_file} "${value}")
  # On Windows the check runs under the tree's emulator, statically linked
  # so that it needs no mingw DLL beside it.
  set(link_options)
  set(link_libraries)
  if(WIN32)
    set(link_options LINK_OPTIONS -static)
    set(link_libraries LINK_LIBRARIES ws2_32)
  endif()
  try_run(run_result compile_result
    SOURCES ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckWebHost.cpp ${parser}
    NO_CACHE
    CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${PROJECT_SOURCE_DIR}"
    CXX_STANDARD 20
    CXX_STANDARD_REQUIRED ON
    ${link_options}
    ${link_libraries}
    COMPILE_OUTPUT_VARIABLE compile_output
    RUN_OUTPUT_VARIABLE run_output
    ARGS ${value_file})
  file(REMOVE ${value_file})
  if(NOT compile_result)
    message(FATAL_ERROR "The check of VARNEK_WEB_HOST did not compile:\n${compile_output}")
  endif()
  if(NOT run_result EQUAL 0)
    # A leading space keeps CMake from wrapping the one-line message.
    message(FATAL_ERROR " ${run_output}")
  endif()
  set(VARNEK_WEB_HOST_TAKEN "${key}" CACHE INTERNAL "The VARNEK_WEB_HOST value the parser took, with the parser's hash")
endfunction()
