# One way to declare every target of the tree, so that warnings, sanitizers and QML modules
# are set up the same everywhere.

function(corvanta_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# corvanta_add_module(<target> URI <uri> [SOURCES ...] [QML_FILES ...] [RESOURCES ...] [LIBS ...])
# A subsystem: one static library with its own QML module, linked into the application module.
function(corvanta_add_module target)
    cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;RESOURCES;LIBS;INCLUDES" ${ARGN})
    qt_add_library(${target} STATIC)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    if(ARG_SOURCES)
        target_sources(${target} PRIVATE ${ARG_SOURCES})
    endif()
    # Files are reached as qrc:/<uri path>/<file name>, whatever sub-folder they sit in.
    foreach(file IN LISTS ARG_QML_FILES ARG_RESOURCES)
        get_filename_component(file_name "${file}" NAME)
        set_source_files_properties("${file}" PROPERTIES QT_RESOURCE_ALIAS "${file_name}")
    endforeach()
    string(REPLACE "." "/" module_path "${ARG_URI}")
    qt_add_qml_module(${target}
        URI ${ARG_URI}
        VERSION 1.0
        RESOURCE_PREFIX /
        OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/qml/${module_path}"
        QML_FILES ${ARG_QML_FILES}
        RESOURCES ${ARG_RESOURCES}
        NO_PLUGIN_OPTIONAL
    )
    set_target_properties(${target}plugin PROPERTIES POSITION_INDEPENDENT_CODE ON)
    # qmltyperegistrar includes headers by base name.
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_INCLUDES})
    target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick ${ARG_LIBS})
    corvanta_target_defaults(${target})
endfunction()

# corvanta_add_gtest(<target> LABELS <label> SOURCES ... [LIBS ...])
# A GoogleTest executable with the shared headless main; every case becomes one CTest test.
function(corvanta_add_gtest target)
    cmake_parse_arguments(ARG "" "" "LABELS;SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE corvanta_test_support ${ARG_LIBS})
    corvanta_target_defaults(${target})
    # One label per executable: a list does not survive discovery. Folders add their own
    # (tests/e2e labels its tests "e2e").
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS "${ARG_LABELS}"
    )
endfunction()

# corvanta_add_gtest_folders(PREFIX <p> LABELS <label> [LIBS ...] [SOURCES ...] [DEPENDS ...])
# One test executable per sub-folder of the current source folder: <p>_<folder>_tests from the
# folder's *.cpp plus SOURCES, so the areas of a subsystem build and fail apart.
function(corvanta_add_gtest_folders)
    cmake_parse_arguments(ARG "" "PREFIX;LABELS" "LIBS;SOURCES;DEPENDS" ${ARGN})
    file(GLOB areas LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(area IN LISTS areas)
        if(IS_DIRECTORY "${area}")
            get_filename_component(name "${area}" NAME)
            file(GLOB sources CONFIGURE_DEPENDS "${area}/*.cpp")
            if(sources)
                set(target ${ARG_PREFIX}_${name}_tests)
                corvanta_add_gtest(${target} LABELS ${ARG_LABELS}
                    SOURCES ${sources} ${ARG_SOURCES} LIBS ${ARG_LIBS})
                target_include_directories(${target} PRIVATE "${area}")
                if(ARG_DEPENDS)
                    add_dependencies(${target} ${ARG_DEPENDS})
                endif()
            endif()
        endif()
    endforeach()
endfunction()
