# add_window_program(<Program> WINDOW <library> CORE <library> ID <id> SOURCES <src>...)
# A program of one window: the window library (its definition, class and generated ui header;
# the icon data/<id>.svg compiled in), the thin executable <Program> from main.cpp, and the
# install rules for the program, its launcher entry data/<id>.desktop and its icon.
function(add_window_program program)
    cmake_parse_arguments(P "" "WINDOW;CORE;ID" "SOURCES" ${ARGN})
    set(data ${PROJECT_SOURCE_DIR}/data)

    add_library(${P_WINDOW} STATIC ${P_SOURCES})
    # The generated ui header is part of the window class's interface.
    target_include_directories(${P_WINDOW} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
        ${CMAKE_CURRENT_BINARY_DIR}/${P_WINDOW}_autogen/include)
    target_link_libraries(${P_WINDOW} PUBLIC ${P_CORE} vcl_forms)
    project_warnings(${P_WINDOW})
    # Qt's resource setup also reaches programs that link the static library.
    qt_add_resources(${P_WINDOW} ${P_ID}_icon PREFIX /icons BASE ${data} FILES ${data}/${P_ID}.svg)

    add_executable(${program} main.cpp)
    target_link_libraries(${program} PRIVATE ${P_WINDOW})
    project_warnings(${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${data}/${P_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${data}/${P_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endfunction()
