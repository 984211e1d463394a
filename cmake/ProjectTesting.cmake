# SPDX-License-Identifier: MIT
# add_project_test(<name> SOURCES <src>... [LIBS <lib>...] [LABELS <label>...] [GUI])
# One test executable, linked against the libraries under test (never their sources).
# GUI tests run on GUI_TEST_PLATFORM (offscreen by default).
function(add_project_test name)
    cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    project_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    set(env "")
    if(T_GUI)
        list(APPEND env "QT_QPA_PLATFORM=${GUI_TEST_PLATFORM}")
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT 300)
    if(env)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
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
