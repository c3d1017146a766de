if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
    message(FATAL_ERROR "Crewmoor needs clang 19 or later: g++ 12 rejects or miscompiles its coroutines. "
                        "Configure with `cmake --preset release`.")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

include_directories(${PROJECT_SOURCE_DIR}/src)
add_compile_definitions(GLM_FORCE_CTOR_INIT GLM_FORCE_LEFT_HANDED GLM_FORCE_XYZW_ONLY FMT_SHARED
                        CREWMOOR_VIDEO=$<BOOL:${CREWMOOR_VIDEO}>)
add_compile_options(-pthread -Wall -Wextra -Werror -Wno-missing-field-initializers
                    -Wno-missing-designated-field-initializers "SHELL:-Xclang -fno-pch-timestamp")
add_link_options(-pthread)
if(CMAKE_BUILD_TYPE STREQUAL "Release")
    # The program's 190,000 pointer fixes, packed, take 36 KB and not 4.5 MB of its resident memory. mold links faster
    # but does not mark a packed table as the C library needs.
    add_link_options(-fuse-ld=bfd -Wl,-z,pack-relative-relocs)
else()
    add_link_options(-fuse-ld=mold)
endif()

if(CREWMOOR_SANITIZE)
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
    add_compile_options(${sanitizers} -fno-omit-frame-pointer -gline-tables-only)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(${sanitizers})
    # The engine is where a test's time goes; the game is where the compiler's does.
    set(platform_options -O1)
endif()
if(CREWMOOR_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_program(ccache_program ccache)
if(ccache_program)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${ccache_program})
endif()
