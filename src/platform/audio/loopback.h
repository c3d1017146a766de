#pragma once

#include <vector>

namespace Engine {

/// What a headless run's inner device has mixed, so that tests can hear. Stereo, interleaved, left first.
namespace AudioLoopback {

/// False when the inner device could not be opened; the game then runs silent.
bool Active();
int SampleRate();
/// Begins to keep what each frame mixes.
void BeginCapture();
/// Answers what was kept since `BeginCapture`, and stops keeping.
std::vector<float> EndCapture();

} // namespace AudioLoopback

} // namespace Engine
