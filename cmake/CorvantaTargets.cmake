# One way to declare every target of the tree, so that warnings, sanitizers and QML modules
# are set up the same everywhere.

function(corvanta_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# corvanta_add_module(<target> URI <uri> [SOURCES ...] [QML_FILES ...] [RESOURCES ...] [LIBS ...])
# A subsystem: one library with its own QML module, linked into the application module. Its
# library registers the module's types with Qt when it loads, so its imports load no plug-in; a
# static library is linked into a program that references it with CORVANTA_IMPORT_QML_MODULE, a
# shared one (CORVANTA_SHARED_LIBS) whole.
function(corvanta_add_module target)
    cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;RESOURCES;LIBS;INCLUDES" ${ARGN})
    qt_add_library(${target} ${CORVANTA_LIBRARY_TYPE})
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
    set_property(GLOBAL APPEND PROPERTY CORVANTA_QML_MODULE_URIS "${ARG_URI}")
    qt_add_qml_module(${target}
        URI ${ARG_URI}
        VERSION 1.0
        RESOURCE_PREFIX /
        OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/qml/${module_path}"
        QML_FILES ${ARG_QML_FILES}
        RESOURCES ${ARG_RESOURCES}
        # No plug-in: each import would read the metadata of every registered static plug-in.
        NO_PLUGIN
    )
    # qmltyperegistrar includes headers by base name.
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_INCLUDES})
    target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick ${ARG_LIBS})
    corvanta_target_defaults(${target})
endfunction()

# corvanta_add_gtest(<target> LABELS <label> SOURCES ... [LIBS ...] [ENVIRONMENT VAR=value ...]
#                    [TIMEOUT <seconds>] [COST <seconds>])
# A GoogleTest executable with the shared headless main; every case becomes one CTest test.
# COST is about how long each case runs: a parallel run without timings of its own starts the
# long ones first instead of waiting on them at its end.
function(corvanta_add_gtest target)
    cmake_parse_arguments(ARG "" "RESOURCE_LOCK;TIMEOUT;COST" "LABELS;SOURCES;LIBS;ENVIRONMENT" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE corvanta_test_support ${ARG_LIBS})
    corvanta_target_defaults(${target})
    # One label per executable: a list does not survive discovery. Folders add their own
    # (tests/e2e labels its tests "e2e").
    set(properties LABELS "${ARG_LABELS}")
    if(ARG_RESOURCE_LOCK)
        list(APPEND properties RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
    endif()
    if(ARG_ENVIRONMENT)
        list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
    if(ARG_TIMEOUT)
        list(APPEND properties TIMEOUT "${ARG_TIMEOUT}")
    endif()
    if(ARG_COST)
        list(APPEND properties COST "${ARG_COST}")
    endif()
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ${properties}
    )
endfunction()

# corvanta_beside_web_engine_bridge(<target>...)
# The web view looks for its engine bridge beside the code that opens it. In a static build that
# code is the program itself, so each program that opens a web view gets a copy beside it; a
# shared build keeps the bridge beside the web view library.
function(corvanta_beside_web_engine_bridge)
    if(CORVANTA_SHARED_LIBS)
        return()
    endif()
    foreach(target IN LISTS ARGN)
        if(TARGET ${target})
            add_dependencies(${target} corvanta_web_engine_bridge)
            add_custom_command(TARGET ${target} POST_BUILD
                COMMAND ${CMAKE_COMMAND} -E copy_if_different
                    $<TARGET_FILE:corvanta_web_engine_bridge> $<TARGET_FILE_DIR:${target}>)
        endif()
    endforeach()
endfunction()

# corvanta_add_gtest_folders(PREFIX <p> LABELS <label> [LIBS ...] [SOURCES ...] [DEPENDS ...])
# One test executable per sub-folder of the current source folder: <p>_<folder>_tests from the
# folder's *.cpp plus SOURCES, so the areas of a subsystem build and fail apart.
# KEYRING_FOLDERS names the folders whose programs read or write the application's own entries in
# the session's keyring: CTest runs no two of them at once (they share the test run's keyring).
# ENVIRONMENT sets variables for every test of the folders (a pinned TZ, for instance).
function(corvanta_add_gtest_folders)
    cmake_parse_arguments(ARG "" "PREFIX;LABELS"
        "LIBS;SOURCES;DEPENDS;KEYRING_FOLDERS;ENVIRONMENT" ${ARGN})
    file(GLOB areas LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(area IN LISTS areas)
        if(IS_DIRECTORY "${area}")
            get_filename_component(name "${area}" NAME)
            file(GLOB sources CONFIGURE_DEPENDS "${area}/*.cpp")
            if(sources)
                set(target ${ARG_PREFIX}_${name}_tests)
                set(lock "")
                if(name IN_LIST ARG_KEYRING_FOLDERS)
                    set(lock corvanta_keyring_entries)
                endif()
                corvanta_add_gtest(${target} LABELS ${ARG_LABELS} RESOURCE_LOCK "${lock}"
                    SOURCES ${sources} ${ARG_SOURCES} LIBS ${ARG_LIBS}
                    ENVIRONMENT ${ARG_ENVIRONMENT})
                target_include_directories(${target} PRIVATE "${area}")
                if(ARG_DEPENDS)
                    add_dependencies(${target} ${ARG_DEPENDS})
                endif()
            endif()
        endif()
    endforeach()
endfunction()

# corvanta_folder_sources(<library> [QML] [SINGLETONS <file.qml> ...])
# The C++ sources of the calling folder (and, with QML, its QML files) join <library>; the folder
# becomes one of the library's folders for the layering check.
function(corvanta_folder_sources library)
    cmake_parse_arguments(ARG "QML" "" "SINGLETONS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(sources)
        target_sources(${library} PRIVATE ${sources})
        # qmltyperegistrar includes a QML module's headers by base name.
        get_target_property(uri ${library} QT_QML_MODULE_URI)
        if(uri)
            target_include_directories(${library} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
        endif()
    endif()
    if(ARG_QML)
        # The QML files join the module in the folder that declared it (corvanta_add_folder_qml):
        # the build rules qmlcachegen makes are seen only by targets of their own folder.
        file(GLOB qml_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qml)
        set_property(GLOBAL APPEND PROPERTY CORVANTA_QML_LIBRARIES ${library})
        set_property(GLOBAL APPEND PROPERTY CORVANTA_QML_FILES_${library} ${qml_files})
        foreach(singleton IN LISTS ARG_SINGLETONS)
            set_property(GLOBAL APPEND PROPERTY CORVANTA_QML_SINGLETONS_${library}
                ${CMAKE_CURRENT_SOURCE_DIR}/${singleton})
        endforeach()
    endif()
    corvanta_layer_folders(${library} ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# corvanta_add_folder_qml()
# Called where the modules are declared, after their folders: adds the QML files the folders
# named to their modules, each reached as qrc:/<uri path>/<file name>.
function(corvanta_add_folder_qml)
    get_property(libraries GLOBAL PROPERTY CORVANTA_QML_LIBRARIES)
    list(REMOVE_DUPLICATES libraries)
    foreach(library IN LISTS libraries)
        get_property(files GLOBAL PROPERTY CORVANTA_QML_FILES_${library})
        get_property(singletons GLOBAL PROPERTY CORVANTA_QML_SINGLETONS_${library})
        foreach(file IN LISTS files)
            get_filename_component(name "${file}" NAME)
            set_source_files_properties("${file}" PROPERTIES QT_RESOURCE_ALIAS "${name}")
        endforeach()
        if(singletons)
            set_source_files_properties(${singletons} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
        endif()
        if(files)
            qt_target_qml_sources(${library} QML_FILES ${files})
        endif()
    endforeach()
endfunction()

# corvanta_layer_folders(<library> <folder> ...)
# Names the folders whose headers belong to <library>, for the layering check.
function(corvanta_layer_folders library)
    set_property(GLOBAL APPEND PROPERTY CORVANTA_LAYER_LIBRARIES ${library})
    set_property(GLOBAL APPEND PROPERTY CORVANTA_LAYER_FOLDERS_${library} ${ARGN})
endfunction()

# The libraries a target links, directly or through others, among those the check knows.
function(corvanta_link_closure target known out)
    set(seen)
    set(pending ${target})
    while(pending)
        list(POP_FRONT pending current)
        if(NOT TARGET ${current})
            continue()
        endif()
        get_target_property(links ${current} LINK_LIBRARIES)
        get_target_property(interface_links ${current} INTERFACE_LINK_LIBRARIES)
        foreach(link IN LISTS links interface_links)
            if(link IN_LIST known AND NOT link IN_LIST seen)
                list(APPEND seen ${link})
                list(APPEND pending ${link})
            endif()
        endforeach()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# corvanta_check_layering()
# Called once, after every library is declared: a library whose sources include a header of a
# library it does not link fails to build, with the file and the line that does it.
function(corvanta_check_layering)
    get_property(libraries GLOBAL PROPERTY CORVANTA_LAYER_LIBRARIES)
    list(REMOVE_DUPLICATES libraries)
    set(data "${CMAKE_BINARY_DIR}/layering/layering_data.cmake")
    set(content "set(LAYER_LIBRARIES \"${libraries}\")\n")
    foreach(library IN LISTS libraries)
        get_property(folders GLOBAL PROPERTY CORVANTA_LAYER_FOLDERS_${library})
        corvanta_link_closure(${library} "${libraries}" allowed)
        string(APPEND content "set(LAYER_FOLDERS_${library} \"${folders}\")\n")
        string(APPEND content "set(LAYER_ALLOWED_${library} \"${allowed}\")\n")
    endforeach()
    file(WRITE "${data}.in" "${content}")
    configure_file("${data}.in" "${data}" COPYONLY)
    set(script "${CMAKE_SOURCE_DIR}/cmake/check_layering.cmake")
    foreach(library IN LISTS libraries)
        get_property(folders GLOBAL PROPERTY CORVANTA_LAYER_FOLDERS_${library})
        set(checked)
        foreach(folder IN LISTS folders)
            file(GLOB files CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
            list(APPEND checked ${files})
        endforeach()
        set(stamp "${CMAKE_BINARY_DIR}/layering/${library}.checked")
        add_custom_command(OUTPUT "${stamp}"
            COMMAND ${CMAKE_COMMAND} -DLIBRARY=${library} -DDATA=${data} -DSTAMP=${stamp}
                -P "${script}"
            DEPENDS ${checked} "${data}" "${script}"
            COMMENT "Checking the includes of ${library}"
            VERBATIM)
        add_custom_target(${library}_layering DEPENDS "${stamp}")
        add_dependencies(${library} ${library}_layering)
    endforeach()
endfunction()
