# varnek_layer(<target> DEPS <targets...> [EXCLUDE <regex>])
#
# One library per layer folder: every .cpp of the folder (files matching
# EXCLUDE left out, for the optional backends), public include root at the
# repository top so that includes read "platform/win/user/WinUser.h".
function(varnek_layer target)
  cmake_parse_arguments(L "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${L_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${L_DEPS})
  endif()
endfunction()

# varnek_test_suite(<name> DEPS <targets...> [TIMEOUT <seconds>] [SERIAL])
#
# One GoogleTest executable per folder under tests/, every .cpp in it.
# SERIAL runs its tests one at a time with nothing else beside them (for
# suites that start whole desktops).
function(varnek_test_suite name)
  cmake_parse_arguments(T "SERIAL" "TIMEOUT" "DEPS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(properties TIMEOUT ${T_TIMEOUT})
  if(T_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock)
  if(NOT "varnek_test_main" IN_LIST T_DEPS)
    target_link_libraries(test_${name} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 120 PROPERTIES ${properties})
endfunction()
