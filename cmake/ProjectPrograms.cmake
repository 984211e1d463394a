# SPDX-License-Identifier: MIT
# add_window_program(<Program> WINDOW <library> CORE <library> ID <id> APP_ID <app id>
#                    SOURCES <src>...)
# A program of one window: the window library (its definition, class and generated ui header;
# the icon's pictures data/icons/<N>x<N>/<id>.png compiled in), the thin executable <Program>
# from main.cpp, and the install rules for the program, its icon (the SVG and each picture),
# and under its reverse-DNS <app id> (also its Wayland app id) its launcher entry
# data/<app id>.desktop and its AppStream data data/<app id>.metainfo.xml; its manual page
# data/<Program>.1.

# The sizes scripts/icons draws from each SVG.
set(ICON_SIZES 16 22 24 32 48 64 128 256)

# icon_pictures(<out> <id>): the PNGs of data/<id>.svg, one per size.
function(icon_pictures out id)
    set(pictures "")
    foreach(size IN LISTS ICON_SIZES)
        list(APPEND pictures ${PROJECT_SOURCE_DIR}/data/icons/${size}x${size}/${id}.png)
    endforeach()
    set(${out} ${pictures} PARENT_SCOPE)
endfunction()

# window_of(<library-out> <definition-out> <id>): the window library and the definition (.ui)
# that add_window_program made for the program <id>; the one map from a program to its window.
function(window_of library definition id)
    get_property(lib GLOBAL PROPERTY WINDOW_LIBRARY_${id})
    get_property(ui GLOBAL PROPERTY WINDOW_DEFINITION_${id})
    if(NOT lib)
        message(FATAL_ERROR "no window program '${id}' (add_window_program comes first)")
    endif()
    set(${library} ${lib} PARENT_SCOPE)
    set(${definition} ${ui} PARENT_SCOPE)
endfunction()

# program_name(<out> <id>): the program's executable name for <id> (Sferon for sferon).
function(program_name out id)
    get_property(name GLOBAL PROPERTY WINDOW_PROGRAM_${id})
    set(${out} ${name} PARENT_SCOPE)
endfunction()

function(add_window_program program)
    cmake_parse_arguments(P "" "WINDOW;CORE;ID;APP_ID" "SOURCES" ${ARGN})
    set(data ${PROJECT_SOURCE_DIR}/data)

    add_library(${P_WINDOW} STATIC ${P_SOURCES})
    # The generated ui header is part of the window class's interface.
    set(autogen ${CMAKE_CURRENT_BINARY_DIR}/${P_WINDOW}_autogen)
    set_target_properties(${P_WINDOW} PROPERTIES AUTOGEN_BUILD_DIR ${autogen})
    target_include_directories(${P_WINDOW} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${autogen}/include)
    list(FILTER P_SOURCES INCLUDE REGEX "\\.ui$")
    set_property(GLOBAL PROPERTY WINDOW_LIBRARY_${P_ID} ${P_WINDOW})
    set_property(GLOBAL PROPERTY WINDOW_PROGRAM_${P_ID} ${program})
    set_property(GLOBAL PROPERTY WINDOW_DEFINITION_${P_ID} ${CMAKE_CURRENT_SOURCE_DIR}/${P_SOURCES})
    target_link_libraries(${P_WINDOW} PUBLIC ${P_CORE} vcl_forms)
    project_warnings(${P_WINDOW})
    # Qt's resource setup also reaches programs that link the static library.
    icon_pictures(pictures ${P_ID})
    qt_add_resources(${P_WINDOW} ${P_ID}_icon PREFIX /icons BASE ${data}/icons FILES ${pictures})

    add_executable(${program} main.cpp)
    target_link_libraries(${program} PRIVATE ${P_WINDOW})
    target_compile_definitions(${program} PRIVATE PROGRAM_ID="${P_APP_ID}"
        PROGRAM_VERSION="${PROJECT_VERSION}")
    project_warnings(${program})
    if(WIN32)
        windows_program(${program} ${P_ID} ${P_APP_ID})
        install(TARGETS ${program} RUNTIME DESTINATION .)
        return()
    endif()
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${data}/${P_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${data}/${P_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    package_program(${program} ${data}/${program}.1)
    install(FILES ${data}/${P_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size IN LISTS ICON_SIZES)
        install(FILES ${data}/icons/${size}x${size}/${P_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
endfunction()
