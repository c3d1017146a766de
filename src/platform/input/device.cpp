/*
 * Keeps the device settings and paces frames. The `Device` functions read and write one shared
 * `DeviceSystem`, whose `Step` sleeps at the end of a frame until the next is due. Vibrations and
 * opened addresses are recorded there, also when nothing outside the program happens, and the
 * device id is cached there after its first use.
 */
#include "platform/input/device.h"

#include "platform/core/build_info.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/input/input_system.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>

namespace Engine {
namespace {

/// Frame pacing and what the device has been asked to do.
class DeviceSystem final : public System {
public:
    static DeviceSystem& Get() { return Runtime::Get<DeviceSystem>(); }

    // Sleeps towards a running schedule, not for a fixed time. At 50 frames a second the period is
    // 20 ms: a frame ready 12 ms early sleeps 12 ms. One that is 5 ms late does not sleep, and the
    // next is due in 15 ms, so the average holds.
    void Step(Phase phase) override {
        if (phase != Phase::EndOfFrame || Runtime::Options().headless || targetFrameRate <= 0)
            return;
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
        const Clock::time_point now = Clock::now();
        // After a stall the schedule starts again from now rather than rushing to catch up.
        if (next < now - period)
            next = now;
        if (next > now)
            std::this_thread::sleep_until(next);
        next += period;
    }

    using Clock = std::chrono::steady_clock;
    // A steady clock, so that changes to the system's time do not stretch or skip a wait.
    Clock::time_point next = Clock::now();
    int targetFrameRate = -1;
    bool vsync = true;
    bool neverSleep = false;
    int vibrations = 0;
    std::string deviceId;
    std::vector<std::string> opened;
};

} // namespace

int Device::TargetFrameRate() {
    return DeviceSystem::Get().targetFrameRate;
}

void Device::SetTargetFrameRate(int framesPerSecond) {
    // Zero and negative rates become -1, so `Step` never divides by zero.
    DeviceSystem::Get().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

bool Device::VSync() {
    return DeviceSystem::Get().vsync;
}

void Device::SetVSync(bool on) {
    DeviceSystem::Get().vsync = on;
}

bool Device::NeverSleep() {
    return DeviceSystem::Get().neverSleep;
}

void Device::SetNeverSleep(bool on) {
    DeviceSystem::Get().neverSleep = on;
    if (HasDesktopWindow()) {
        if (on)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

void Device::Vibrate(int milliseconds) {
    ++DeviceSystem::Get().vibrations;
    Log::Info(fmt::format("Vibrate for {} ms", std::max(milliseconds, 0)));
}

int Device::VibrationCount() {
    return DeviceSystem::Get().vibrations;
}

int Device::SystemMemoryMegabytes() {
    return SDL_GetSystemRAM();
}

int Device::GraphicsMemoryMegabytes() {
    return SDL_GetSystemRAM() / 4;
}

// Answers from memory, then from the file, and otherwise makes a new id of 32 hexadecimal digits.
std::string Device::DeviceId() {
    DeviceSystem& system = DeviceSystem::Get();
    if (!system.deviceId.empty())
        return system.deviceId;
    const std::filesystem::path file = Runtime::Options().dataDir / "device-id";
    std::ifstream in(file);
    std::string id;
    // Reading stops at white space, so the line end written below is not counted. Anything but 32
    // hexadecimal digits is replaced.
    if (in >> id && id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(c); })) {
        system.deviceId = id;
        return id;
    }
    std::random_device source;
    for (int index = 0; index < 4; ++index)
        id += fmt::format("{:08x}", source());
    // Unusable text read from the file is still at the front of `id`. With "abc" there, the length
    // is 35 and the last 32 characters, the new ones, are kept.
    id = id.substr(id.size() - 32);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file);
    out << id << '\n';
    // The id then lasts for this run only; unless a later write succeeds, the next run makes
    // another.
    if (!out)
        Log::Warning(fmt::format("Cannot keep the device id in {}", file.string()));
    system.deviceId = id;
    return id;
}

std::string Device::ApplicationVersion() {
    return BuildInfo::Version();
}

std::string Device::Platform() {
    return SDL_GetPlatform();
}

bool Device::OpenUrl(std::string_view address) {
    const std::size_t colon = address.find(':');
    // Without a colon the scheme is empty and matches none of the allowed ones. Lower case makes
    // "HTTPS:" count as "https:".
    std::string scheme(address.substr(0, colon == std::string_view::npos ? 0 : colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool allowed = scheme == "http" || scheme == "https" || scheme == "market";
    // Taken as unsigned, bytes above 0x7f pass; as negative characters they would compare below
    // the space and be refused.
    const bool plain = std::none_of(address.begin(), address.end(),
                                    [](unsigned char c) { return c <= ' ' || c == 0x7f || c == '"' || c == '\\'; });
    // The last test refuses a bare scheme: in "http:" the colon is at 4 and the size is 5.
    if (!allowed || !plain || colon + 1 >= address.size()) {
        Log::Warning(fmt::format("Not opening \"{}\": only http, https and market addresses are opened", address));
        return false;
    }
    DeviceSystem& system = DeviceSystem::Get();
    // Recorded before the attempt, so an address that SDL then fails to open is listed too.
    system.opened.emplace_back(address);
    if (Runtime::Options().headless)
        return true;
    // SDL starts the desktop's opener as a program with the address as its one argument, never through a shell.
    if (SDL_OpenURL(std::string(address).c_str()) != 0) {
        Log::Warning(fmt::format("Cannot open {}: {}", address, SDL_GetError()));
        return false;
    }
    return true;
}

const std::vector<std::string>& Device::OpenedUrls() {
    return DeviceSystem::Get().opened;
}

} // namespace Engine
