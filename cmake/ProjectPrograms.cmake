# SPDX-License-Identifier: MIT
# The programs, read from data/programs: PROGRAMS, their names in its order, and for each
# PROGRAM_<name>_DIR (its folder), PROGRAM_<name>_APP_ID and PROGRAM_<name>_ID (the app id's last
# part). The top CMakeLists.txt adds each folder, which makes its program with add_window_program.
#
# add_window_program(<Program> CORE <library> SOURCES <src>...)
# A program of one window: the window library <folder>_window (its definition, class and
# generated ui header; the icon's pictures compiled in), which tests and benchmarks link by that
# name, and the thin executable <Program> from main.cpp, installed with its launcher entry
# data/<app id>.desktop, its AppStream data data/<app id>.metainfo.xml and its manual page
# data/<Program>.1 (both configured with the releases, ProjectPackage.cmake), and its icon, the
# SVG and each picture.

function(read_programs)
    set(file ${PROJECT_SOURCE_DIR}/data/programs)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(STRINGS ${file} lines)
    set(programs "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*(#|$)")
            continue()
        endif()
        if(NOT line MATCHES "^([A-Za-z][A-Za-z0-9_]*)[ \t]+([^ \t]+)[ \t]+([^ \t]+\\.([a-z][a-z0-9_]*))[ \t]*$")
            message(FATAL_ERROR "data/programs: not '<name> <folder> <app id>': '${line}'")
        endif()
        list(APPEND programs ${CMAKE_MATCH_1})
        set(PROGRAM_${CMAKE_MATCH_1}_DIR ${CMAKE_MATCH_2} PARENT_SCOPE)
        set(PROGRAM_${CMAKE_MATCH_1}_APP_ID ${CMAKE_MATCH_3} PARENT_SCOPE)
        set(PROGRAM_${CMAKE_MATCH_1}_ID ${CMAKE_MATCH_4} PARENT_SCOPE)
    endforeach()
    if(NOT programs)
        message(FATAL_ERROR "data/programs names no program")
    endif()
    set(PROGRAMS ${programs} PARENT_SCOPE)
endfunction()
read_programs()

# icon_pictures(<out> <id>): the pictures scripts/icons drew from data/<id>.svg, as
# data/icons/<N>x<N>/<id>.png; the sizes are the ones it draws.
function(icon_pictures out id)
    file(GLOB pictures ${PROJECT_SOURCE_DIR}/data/icons/*/${id}.png)
    if(NOT pictures)
        message(FATAL_ERROR "no pictures of data/${id}.svg in data/icons (scripts/icons)")
    endif()
    set(${out} ${pictures} PARENT_SCOPE)
endfunction()

function(add_window_program program)
    cmake_parse_arguments(P "" "CORE" "SOURCES" ${ARGN})
    if(NOT program IN_LIST PROGRAMS)
        message(FATAL_ERROR "add_window_program(${program}): not in data/programs")
    endif()
    set(id ${PROGRAM_${program}_ID})
    set(app_id ${PROGRAM_${program}_APP_ID})
    set(window ${PROGRAM_${program}_DIR}_window)
    add_library(${window} STATIC ${P_SOURCES})
    # The generated ui header is part of the window class's interface.
    set(autogen ${CMAKE_CURRENT_BINARY_DIR}/${window}_autogen)
    set_target_properties(${window} PROPERTIES AUTOGEN_BUILD_DIR ${autogen})
    target_include_directories(${window} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${autogen}/include)
    target_link_libraries(${window} PUBLIC ${P_CORE} vcl_forms)
    project_warnings(${window})
    # Qt's resource setup also reaches programs that link the static library.
    icon_pictures(pictures ${id})
    qt_add_resources(${window} ${id}_icon PREFIX /icons
        BASE ${PROJECT_SOURCE_DIR}/data/icons FILES ${pictures})

    add_executable(${program} main.cpp)
    target_link_libraries(${program} PRIVATE ${window} vcl_program)
    target_compile_definitions(${program} PRIVATE PROGRAM_ID="${app_id}"
        PROGRAM_VERSION="${PROJECT_VERSION}")
    project_warnings(${program})
    if(WIN32)
        windows_program(${program} ${id} ${app_id})
        install(TARGETS ${program} RUNTIME DESTINATION .)
        return()
    endif()

    set(data ${PROJECT_SOURCE_DIR}/data)
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${data}/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    foreach(file ${app_id}.metainfo.xml ${program}.1) # with the release (ProjectPackage.cmake)
        configure_file(${data}/${file} ${CMAKE_CURRENT_BINARY_DIR}/${file} @ONLY)
    endforeach()
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${app_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    package_program(${program} ${CMAKE_CURRENT_BINARY_DIR}/${program}.1)
    set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    install(FILES ${data}/${id}.svg DESTINATION ${icons}/scalable/apps)
    foreach(picture IN LISTS pictures)
        get_filename_component(size ${picture} DIRECTORY)
        get_filename_component(size ${size} NAME)
        install(FILES ${picture} DESTINATION ${icons}/${size}/apps)
    endforeach()
endfunction()
