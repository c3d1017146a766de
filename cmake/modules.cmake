find_package(PkgConfig REQUIRED)

# A precompiled header that several targets with the same options share.
function(add_precompiled_header name)
    cmake_parse_arguments(arg "" "" "OPTIONS" ${ARGN})
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp CONTENT "")
    add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    target_compile_options(${name} PRIVATE ${arg_OPTIONS})
    target_precompile_headers(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS})
    cmake_path(ABSOLUTE_PATH arg_UNPARSED_ARGUMENTS BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE header)
    set_property(GLOBAL PROPERTY ${name}_header ${header})
endfunction()

# Gives a target the shared precompiled header. With CMAKE_DISABLE_PRECOMPILE_HEADERS the header is included on the
# command line instead, by a path relative to the include directories, so that the compiler cache can share objects
# between checkouts at different places (a precompiled header holds absolute paths).
function(use_precompiled_header target pch)
    if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
        get_property(header GLOBAL PROPERTY ${pch}_header)
        cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/src OUTPUT_VARIABLE relative)
        if(relative MATCHES "^\\.\\.")
            cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/tests OUTPUT_VARIABLE relative)
        endif()
        target_compile_options(${target} PRIVATE "SHELL:-include ${relative}")
    else()
        target_precompile_headers(${target} REUSE_FROM ${pch})
    endif()
endfunction()

# Links a target to pkg-config packages.
function(use_packages target scope)
    foreach(package IN LISTS ARGN)
        pkg_check_modules(${package} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${package})
        target_link_libraries(${target} ${scope} PkgConfig::${package})
    endforeach()
endfunction()

# Makes the sources below a folder an object library and adds it to GROUP. A folder without sources makes nothing.
function(add_module name folder)
    cmake_parse_arguments(arg "" "GROUP;PCH" "OPTIONS;PACKAGES;LIBRARIES" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_library(${name} OBJECT ${sources})
    target_compile_options(${name} PRIVATE ${arg_OPTIONS})
    use_precompiled_header(${name} ${arg_PCH})
    use_packages(${name} PRIVATE ${arg_PACKAGES})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
    target_link_libraries(${arg_GROUP} INTERFACE ${name} $<TARGET_OBJECTS:${name}>)
endfunction()
