# SPDX-License-Identifier: MIT
# add_window_program(<Program> WINDOW <library> CORE <library> ID <id> APP_ID <app id>
#                    SOURCES <src>...)
# A program of one window: the window library <library> (its definition, class and generated
# ui header; the icon's pictures compiled in) and the thin executable <Program> from main.cpp.
# Tests and benchmarks link the window library by its name.
#
# install_window_program(<Program> ID <id> APP_ID <app id>): the program, its launcher entry
# data/<app id>.desktop, its AppStream data data/<app id>.metainfo.xml and its manual page
# data/<Program>.1 (both configured with the releases, ProjectPackage.cmake), and its icon, the
# SVG and each picture.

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
    cmake_parse_arguments(P "" "WINDOW;CORE;ID;APP_ID" "SOURCES" ${ARGN})
    add_library(${P_WINDOW} STATIC ${P_SOURCES})
    # The generated ui header is part of the window class's interface.
    set(autogen ${CMAKE_CURRENT_BINARY_DIR}/${P_WINDOW}_autogen)
    set_target_properties(${P_WINDOW} PROPERTIES AUTOGEN_BUILD_DIR ${autogen})
    target_include_directories(${P_WINDOW} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${autogen}/include)
    target_link_libraries(${P_WINDOW} PUBLIC ${P_CORE} vcl_forms)
    project_warnings(${P_WINDOW})
    # Qt's resource setup also reaches programs that link the static library.
    icon_pictures(pictures ${P_ID})
    qt_add_resources(${P_WINDOW} ${P_ID}_icon PREFIX /icons
        BASE ${PROJECT_SOURCE_DIR}/data/icons FILES ${pictures})

    add_executable(${program} main.cpp)
    target_link_libraries(${program} PRIVATE ${P_WINDOW} vcl_program)
    target_compile_definitions(${program} PRIVATE PROGRAM_ID="${P_APP_ID}"
        PROGRAM_VERSION="${PROJECT_VERSION}")
    project_warnings(${program})
    if(WIN32)
        windows_program(${program} ${P_ID} ${P_APP_ID})
    endif()
endfunction()

function(install_window_program program)
    cmake_parse_arguments(P "" "ID;APP_ID" "" ${ARGN})
    set(data ${PROJECT_SOURCE_DIR}/data)
    if(WIN32)
        install(TARGETS ${program} RUNTIME DESTINATION .)
        return()
    endif()
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${data}/${P_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    foreach(file ${P_APP_ID}.metainfo.xml ${program}.1) # with the release (ProjectPackage.cmake)
        configure_file(${data}/${file} ${CMAKE_CURRENT_BINARY_DIR}/${file} @ONLY)
    endforeach()
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${P_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    package_program(${program} ${CMAKE_CURRENT_BINARY_DIR}/${program}.1)
    set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    install(FILES ${data}/${P_ID}.svg DESTINATION ${icons}/scalable/apps)
    icon_pictures(pictures ${P_ID})
    foreach(picture IN LISTS pictures)
        get_filename_component(size ${picture} DIRECTORY)
        get_filename_component(size ${size} NAME)
        install(FILES ${picture} DESTINATION ${icons}/${size}/apps)
    endforeach()
endfunction()
