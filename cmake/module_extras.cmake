# Settings that only one file or module needs.

set_source_files_properties(src/platform/core/build_info.cpp PROPERTIES COMPILE_DEFINITIONS
    "CREWMOOR_VERSION=\"${PROJECT_VERSION}\";CREWMOOR_CONTENT_DIR=\"${PROJECT_SOURCE_DIR}/content\"")

if(TARGET navigation)
    find_path(recast_include_dir Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
    target_include_directories(navigation SYSTEM PRIVATE ${recast_include_dir})
endif()
