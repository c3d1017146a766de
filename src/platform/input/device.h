#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// The machine the game runs on: frame pacing, the screen's sleep, memory, identity and the outside world.
namespace Device {

/// -1 for as fast as possible, or as vsync allows. A headless run never waits.
int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);
bool VSync();
void SetVSync(bool on);
/// Keeps the screen awake while the game runs.
bool NeverSleep();
void SetNeverSleep(bool on);

/// Desktops have no motor: each call is only recorded.
void Vibrate(int milliseconds = 400);
int VibrationCount();

int SystemMemoryMegabytes();
/// An estimate: OpenGL ES cannot tell, so a software or shared-memory GPU is given a quarter of system memory.
int GraphicsMemoryMegabytes();
/// Made once and kept in the data folder.
std::string DeviceId();
std::string ApplicationVersion();
/// "Linux", "Android".
std::string Platform();

/// Opens an http, https or market address in the system's browser or store, never through a shell. Answers false,
/// with a warning, for any other address. A headless run only records it.
bool OpenUrl(std::string_view address);
const std::vector<std::string>& OpenedUrls();

} // namespace Device

} // namespace Engine
