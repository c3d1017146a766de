# What each engine module stands on: pkg-config packages, and libraries that come without a pkg-config file.
# Their Debian packages are listed in scripts/packages.txt.

set(core_libraries fmt)

set(scene_packages yaml-cpp)

set(storage_packages libcrypto libsecret-1 yaml-cpp)

set(physics_packages bullet)

set(physics2d_packages box2d)

set(navigation_libraries Recast Detour DetourCrowd DetourTileCache)

set(animation_packages tinygltf)

set(audio_packages openal sndfile)

set(render_packages sdl2 egl glesv2 stb tinygltf)

set(canvas_packages freetype2 harfbuzz fribidi stb)

set(input_packages sdl2)

if(CREWMOOR_VIDEO)
    set(video_packages libavcodec libavformat libavutil libswscale)
endif()

set(net_packages libcurl stb)
