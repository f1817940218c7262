# The backend's 24-byte key and the Sign constants come in at build time, never from the
# repository: CORVANTA_SERVICE_SECRETS names a CMake file outside the source tree that sets the
# variables of stand_in_service_secrets.cmake. Unset, the build takes the stand-in's values,
# which only tests and the demo may use. The result is a header in the build tree.
set(CORVANTA_SERVICE_SECRETS "" CACHE FILEPATH
    "CMake file outside the repository with the backend key and the Sign constants")

function(corvanta_configure_service_secrets output)
    if(CORVANTA_SERVICE_SECRETS)
        get_filename_component(file "${CORVANTA_SERVICE_SECRETS}" ABSOLUTE)
        cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${file}" NORMALIZE inside)
        if(inside)
            message(FATAL_ERROR "CORVANTA_SERVICE_SECRETS must lie outside the repository: ${file}")
        endif()
        if(NOT EXISTS "${file}")
            message(FATAL_ERROR "CORVANTA_SERVICE_SECRETS names no file: ${file}")
        endif()
        include("${file}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
        message(STATUS "Service key and Sign constants: from CORVANTA_SERVICE_SECRETS")
    else()
        include(stand_in_service_secrets)
        message(STATUS "Service key and Sign constants: the stand-in's (tests and the demo only)")
    endif()
    string(LENGTH "${CORVANTA_BACKEND_KEY}" length)
    if(NOT length EQUAL 24)
        message(FATAL_ERROR "CORVANTA_BACKEND_KEY must be 24 bytes, not ${length}")
    endif()
    foreach(text IN ITEMS CORVANTA_BACKEND_KEY CORVANTA_SIGN_PATTERN1 CORVANTA_SIGN_PATTERN2)
        # Written into a C++ string literal: no quote or backslash.
        if("${${text}}" MATCHES "[\"\\\\]")
            message(FATAL_ERROR "${text} holds a character that cannot be built in")
        endif()
    endforeach()
    foreach(number IN ITEMS CORVANTA_SIGN_SEED CORVANTA_SIGN_MASK CORVANTA_SIGN_XOR1
                            CORVANTA_SIGN_XOR2 CORVANTA_SIGN_MODULUS)
        if(NOT "${${number}}" MATCHES "^-?[0-9]+$")
            message(FATAL_ERROR "${number} must be a decimal integer")
        endif()
    endforeach()
    configure_file("${CMAKE_SOURCE_DIR}/cmake/service_secrets.h.in" "${output}" @ONLY)
endfunction()
