# The layers, lowest first. A target of a layer may link targets of its own
# layer and of layers below it, never above: at the end of configuration
# every layer target's link libraries are followed through every target they
# name, and reaching a higher layer is a fatal error naming both targets.
#
#   base       platform/win/base     Win32 types, memory, resources, strings, start-up services
#   display    platform/display      the presenter and input sink interfaces
#   web        platform/web          the engine interface and the view site interface (base, display)
#   backend    platform/headless     the headless presenter of the tests (display only)
#              platform/gtk          the GTK presenter and the WebKitGTK engine (display, web only)
#   gdi        platform/win/gdi      drawing; knows no window (base, display)
#   user       platform/win/user     the window system (gdi, base, display); platform_win
#   scripted   platform/scripted     the scripted engine of the tests, living in windows (web, user)
#   framework  platform/afx          the dialog framework (user, web)
#   control    browser/, skin/       the browser control and the skinned window (framework)
#   app        app/                  the launcher's windows (control, framework)
#
# The backends lie under the window system, not above it: the window system
# reports to the presenter and the framework hands views to the engine, and
# the backend knows neither (as a display driver sits under user32). Only the
# launcher's executable, which is no layer, puts a backend and the window
# system together (app/main.cpp).
set(VARNEK_LAYERS base display web backend gdi user scripted framework control app)

# varnek_layer_rank(<target> <layer>)
#
# Declares the layer of a target made without varnek_layer.
function(varnek_layer_rank target layer)
  if(NOT layer IN_LIST VARNEK_LAYERS)
    message(FATAL_ERROR "${target}: unknown layer '${layer}' (layers: ${VARNEK_LAYERS})")
  endif()
  set_property(TARGET ${target} PROPERTY VARNEK_LAYER ${layer})
  set_property(GLOBAL APPEND PROPERTY VARNEK_LAYER_TARGETS ${target})
endfunction()

# varnek_layer(<target> LAYER <layer> DEPS <targets...> [EXCLUDE <regex>])
#
# One library per layer folder: every .cpp of the folder (files matching
# EXCLUDE left out, for the optional backends), public include root at the
# repository top so that includes read "platform/win/user/WinUser.h".
function(varnek_layer target)
  cmake_parse_arguments(L "" "EXCLUDE;LAYER" "DEPS" ${ARGN})
  if(NOT L_LAYER)
    message(FATAL_ERROR "varnek_layer(${target}): LAYER is required")
  endif()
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
  varnek_layer_rank(${target} ${L_LAYER})
endfunction()

# The targets a target's link libraries name, generator expressions and
# directory markers taken apart into the names inside them.
function(_varnek_linked_targets target out)
  set(items)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND items ${direct})
    endif()
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND items ${interface})
  endif()
  set(found)
  foreach(item IN LISTS items)
    string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" names "${item}")
    foreach(name IN LISTS names)
      if(TARGET ${name} AND NOT name STREQUAL target)
        list(APPEND found ${name})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_varnek_check_layers)
  get_property(layered GLOBAL PROPERTY VARNEK_LAYER_TARGETS)
  foreach(target IN LISTS layered)
    get_target_property(layer ${target} VARNEK_LAYER)
    list(FIND VARNEK_LAYERS ${layer} rank)
    # Breadth first over everything the target links, with the way there.
    set(queue ${target})
    set(seen ${target})
    set(path_${target} ${target})
    while(queue)
      list(POP_FRONT queue current)
      _varnek_linked_targets(${current} linked)
      foreach(dep IN LISTS linked)
        if(dep IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${dep})
        set(path_${dep} "${path_${current}} -> ${dep}")
        get_target_property(dep_layer ${dep} VARNEK_LAYER)
        if(dep_layer)
          list(FIND VARNEK_LAYERS ${dep_layer} dep_rank)
          if(dep_rank GREATER rank)
            message(FATAL_ERROR "Layer check: ${target} (layer ${layer}) links ${dep} (layer ${dep_layer}), "
                                "a higher layer: ${path_${dep}}")
          endif()
        endif()
        list(APPEND queue ${dep})
      endforeach()
    endwhile()
  endforeach()
endfunction()

# Once every target is made: at the end of the top directory.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _varnek_check_layers)

# varnek_test_suite(<name> DEPS <targets...> [LABEL <label>] [TIMEOUT <seconds>] [PROCESSORS <n>] [SERIAL])
#
# One GoogleTest executable per folder under tests/, every .cpp in it.
# LABEL is the CTest label its tests carry (`ctest -L unit`): unit (the
# default), scenario, e2e, soak, fuzz or packaging.
# PROCESSORS is how many of ctest's -j slots each test takes (for tests that
# keep several processes busy); SERIAL runs its tests one at a time with
# nothing else beside them.
function(varnek_test_suite name)
  cmake_parse_arguments(T "SERIAL" "LABEL;TIMEOUT;PROCESSORS" "DEPS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  set(properties TIMEOUT ${T_TIMEOUT} LABELS ${T_LABEL})
  if(T_PROCESSORS)
    list(APPEND properties PROCESSORS ${T_PROCESSORS})
  endif()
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
