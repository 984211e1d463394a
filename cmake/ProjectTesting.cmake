# SPDX-License-Identifier: MIT
# add_project_test(<name> [SOURCES <src>... | TARGET <executable> | COMMAND <command>...]
#                  [ARGS <arg>...] [LIBS <lib>...] [LABELS <label>...] [GUI]
#                  [ENVIRONMENT <var=value>...] [WRAPPER <command>...]
#                  [PROPERTIES <property> <value>...])
# One test. With SOURCES, its own executable <name>, linked against the libraries under test
# (never their sources) and tests/support; with TARGET, a run of an executable made before, for
# instance under another environment; with COMMAND, a script or tool. ARGS follow the program.
# GUI tests run on GUI_TEST_PLATFORM (offscreen by default) unless ENVIRONMENT names
# QT_QPA_PLATFORM. WRAPPER runs the test through a command (xvfb-run ...); PROPERTIES are further
# test properties (SKIP_RETURN_CODE 77 for a wrapper or tool that may be missing, TIMEOUT).
#
# Built for Windows (the windows preset), a program of the build runs under Wine
# (cmake/windows/wine-test), a window test in a virtual desktop of its own; a test with a
# WRAPPER, a tool of the build machine, is left out, and so is a run of a test left out.
function(add_project_test name)
    cmake_parse_arguments(T "GUI" "TARGET"
        "SOURCES;COMMAND;ARGS;LIBS;LABELS;ENVIRONMENT;WRAPPER;PROPERTIES" ${ARGN})
    if(WIN32 AND (T_WRAPPER OR (T_TARGET AND NOT TARGET ${T_TARGET}))) # a run of one left out
        return()
    endif()
    if(T_SOURCES)
        set(T_TARGET ${name})
        add_executable(${name} ${T_SOURCES})
        target_link_libraries(${name} PRIVATE Qt6::Test test_support ${T_LIBS})
        project_warnings(${name})
    endif()
    if(T_TARGET)
        set(command $<TARGET_FILE:${T_TARGET}>)
    elseif(T_COMMAND)
        set(command ${T_COMMAND})
    else()
        message(FATAL_ERROR "add_project_test(${name}): SOURCES, TARGET or COMMAND")
    endif()
    if(WIN32 AND T_TARGET)
        # Qt Test's own log file: under Wine its standard output does not reliably reach us.
        get_target_property(links ${T_TARGET} LINK_LIBRARIES)
        set(T_WRAPPER ${WINE_TEST})
        if("Qt6::Test" IN_LIST links)
            list(APPEND T_WRAPPER --qtest ${CMAKE_BINARY_DIR}/wine-logs/${name}.txt)
            if(T_GUI)
                list(APPEND T_WRAPPER --desktop)
            endif()
        endif()
    endif()
    add_test(NAME ${name} COMMAND ${T_WRAPPER} ${command} ${T_ARGS})
    set(env ${T_ENVIRONMENT})
    if(T_GUI AND NOT env MATCHES "(^|;)QT_QPA_PLATFORM=")
        list(APPEND env "QT_QPA_PLATFORM=${GUI_TEST_PLATFORM}")
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT 300)
    if(env)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
    endif()
    if(T_PROPERTIES)
        set_tests_properties(${name} PROPERTIES ${T_PROPERTIES})
    endif()
    if(WIN32 AND T_GUI)
        # One Wine prefix: its regional settings, which window tests change, are everyone's.
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_regional_settings)
    endif()
endfunction()

# find_test_tool(<var> <program> <Debian package>)
# <var> is the command that runs <program>; where it is not installed, a command that says so
# and ends with 77, which tests using it report as skipped (SKIP_RETURN_CODE 77).
function(find_test_tool var program package)
    find_program(${var}_PATH ${program})
    if(${var}_PATH)
        set(${var} ${${var}_PATH} PARENT_SCOPE)
    else()
        set(${var} sh -c "echo '${program} is not installed (Debian package ${package}): skipped' && exit 77"
            PARENT_SCOPE)
    endif()
endfunction()

if(WIN32)
    string(REPLACE ";" ":" dlls "${WINDOWS_DLL_DIRS}")
    set(WINE_TEST ${PROJECT_SOURCE_DIR}/cmake/windows/wine-test ${CMAKE_BINARY_DIR} ${dlls})
    # For scripts that run test programs under Wine themselves (scripts/soak --windows).
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/wine-dlls CONTENT "${dlls}\n")
endif()
