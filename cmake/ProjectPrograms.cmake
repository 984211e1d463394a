# SPDX-License-Identifier: MIT
# add_window_program(<Program> WINDOW <library> CORE <library> ID <id> APP_ID <app id>
#                    SOURCES <src>...)
# A program of one window: the window library (its definition, class and generated ui header;
# the icon data/<id>.svg compiled in, with pictures of it rendered at build time), the thin
# executable <Program> from main.cpp, and the install rules for the program, its icon, and
# under its reverse-DNS <app id> (also its Wayland app id) its launcher entry
# data/<app id>.desktop and its AppStream data data/<app id>.metainfo.xml; its manual page
# data/<Program>.1.

# The sizes Qt's X11 back end hands the window system at start (16, 32, 64 and 128 px), at
# device pixel ratios 1 and 2; at other scales the SVG is drawn at start as before.
set(WINDOW_ICON_PICTURE_SIZES 16 32 64 128 256) # the largest last

# Renders an icon through Qt's own SVG icon engine; runs at build time on the offscreen platform.
add_executable(rasterise_icon ${CMAKE_CURRENT_LIST_DIR}/rasterise_icon.cpp)
target_link_libraries(rasterise_icon PRIVATE Qt6::Gui)
project_warnings(rasterise_icon)

function(add_window_program program)
    cmake_parse_arguments(P "" "WINDOW;CORE;ID;APP_ID" "SOURCES" ${ARGN})
    set(data ${PROJECT_SOURCE_DIR}/data)

    add_library(${P_WINDOW} STATIC ${P_SOURCES})
    # The generated ui header is part of the window class's interface.
    target_include_directories(${P_WINDOW} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
        ${CMAKE_CURRENT_BINARY_DIR}/${P_WINDOW}_autogen/include)
    target_link_libraries(${P_WINDOW} PUBLIC ${P_CORE} vcl_forms)
    project_warnings(${P_WINDOW})
    # Qt's resource setup also reaches programs that link the static library.
    qt_add_resources(${P_WINDOW} ${P_ID}_icon PREFIX /icons BASE ${data} FILES ${data}/${P_ID}.svg)

    # The same icon as pictures, which the form hands the window system (vcl/forms/forms.cpp).
    set(pictures_dir ${CMAKE_CURRENT_BINARY_DIR}/${P_ID}_icon_pictures)
    set(pictures "")
    foreach(size IN LISTS WINDOW_ICON_PICTURE_SIZES)
        list(APPEND pictures ${pictures_dir}/${size}.rgba)
    endforeach()
    # A sanitizer build's leak check would fail the build on what Qt keeps until exit.
    add_custom_command(OUTPUT ${pictures}
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:rasterise_icon>
            ${data}/${P_ID}.svg ${pictures_dir} ${WINDOW_ICON_PICTURE_SIZES}
        DEPENDS rasterise_icon ${data}/${P_ID}.svg
        COMMENT "Rendering the ${program} icon for the window system"
        VERBATIM)
    # The sizes taken at start stay uncompressed: inflating them was a fifth of what the program
    # does beyond a bare window, and they touch 87 KiB. The largest, for high-DPI screens only,
    # is kept small with zlib, whose inflate is in memory anyway (zstd's decoder would add
    # 0.2 MiB).
    list(POP_BACK pictures largest)
    qt_add_resources(${P_WINDOW} ${P_ID}_icon_pictures PREFIX /icons/window BASE ${pictures_dir}
        FILES ${pictures} OPTIONS --no-compress)
    qt_add_resources(${P_WINDOW} ${P_ID}_icon_largest PREFIX /icons/window BASE ${pictures_dir}
        FILES ${largest} OPTIONS --compress-algo zlib)

    add_executable(${program} main.cpp)
    target_link_libraries(${program} PRIVATE ${P_WINDOW})
    target_compile_definitions(${program} PRIVATE PROGRAM_ID="${P_APP_ID}"
        PROGRAM_VERSION="${PROJECT_VERSION}")
    project_warnings(${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${data}/${P_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${data}/${P_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    package_program(${program} ${data}/${program}.1)
    install(FILES ${data}/${P_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endfunction()
