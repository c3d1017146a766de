/*
 * Opens a real window on a virtual X display and sends it input from another process, so that
 * events travel through the window system into UserInput. The first window test starts Xvfb, which
 * then serves the later ones and is stopped when the program exits. SetUp sets the environment
 * before the renderer starts, then finds, points at and focuses the window. The last test covers
 * the opposite case, a start with no display at all.
 */
#include "support/engine_test.h"

#include "platform/input/input.h"
#include "platform/render/render.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace Testing {
namespace {

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // An unset PATH becomes an empty stream, so the loop does not run and the answer is false.
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Starts a program without waiting and returns its process id, or -1 on failure. A negative output
// leaves the child's standard output as it is; otherwise it is sent to that descriptor. A caller
// must wait for the child, or it remains as a zombie.
pid_t Spawn(const std::vector<std::string>& arguments, int output = -1) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The argument array must end in a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    pid_t pid = -1;
    // The call reports failure through its return value, not through errno.
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

/// Runs a program to its end and answers what it printed.
std::string Output(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t pid = Spawn(arguments, pipeEnds[1]);
    // Our copy of the write end must be closed before reading: while it is open, read never sees
    // the end of the output and the loop below would hang.
    close(pipeEnds[1]);
    std::string text;
    char buffer[256];
    // The pipe is emptied before waiting for the child, because a child that fills the pipe would
    // block and never exit.
    for (ssize_t count; (count = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(count));
    close(pipeEnds[0]);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    return text;
}

/// A virtual X display for the rest of the run: once a window has used it, the video driver stays on it.
class VirtualDisplay {
public:
    static VirtualDisplay& Get() {
        static VirtualDisplay display;
        return display;
    }

    ~VirtualDisplay() {
        // Without this check a failed start would call kill with -1, which signals every process
        // the user may signal.
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }

    std::string name;

private:
    VirtualDisplay() {
        // The start depends on the process id, so runs side by side tend to pick different
        // displays: id 1234 starts at 80 + 34 = 114. Numbers whose socket exists are passed over,
        // and the first free one gets the single attempt.
        for (int number = 80 + getpid() % 100; number < 400; ++number) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (access(socket.c_str(), F_OK) == 0)
                continue;
            server = Spawn({"Xvfb", ":" + std::to_string(number), "-screen", "0", "800x600x24", "-nolisten", "tcp"});
            // Waits for the socket to appear, at most 100 times 50 ms, or five seconds.
            for (int wait = 0; wait < 100 && server > 0 && access(socket.c_str(), F_OK) != 0; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // The name is set only once the socket exists; an empty name tells SetUp that the
            // display failed.
            if (server > 0 && access(socket.c_str(), F_OK) == 0)
                name = ":" + std::to_string(number);
            break;
        }
    }

    pid_t server = -1;
};

/// A real window on a virtual display, driven by a program that types and moves the pointer as a player would.
class DesktopWindowTest : public EngineTest {
protected:
    DesktopWindowTest() : EngineTest(RuntimeOptions{.windowWidth = 320, .windowHeight = 240}) {}

    void SetUp() override {
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "Xvfb and xdotool are not installed";
        const std::string& display = VirtualDisplay::Get().name;
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        setenv("DISPLAY", display.c_str(), 1);
        // The headless engine draws offscreen unless told which driver to use.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        Render::Start();
        RunFrames(5);
        // With --sync the search waits until a window with that name exists. It can print several
        // ids, one per line, and the first is kept.
        window = Output({"xdotool", "search", "--sync", "--name", "Crewmoor"});
        window = window.substr(0, window.find('\n'));
        ASSERT_FALSE(window.empty());
        // The middle of the 320 by 240 window, which leaves room for the relative moves and puts
        // the click inside.
        Xdotool({"mousemove", "--window", window, "160", "120"});
        Xdotool({"windowfocus", "--sync", window});
    }

    static void Xdotool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "xdotool");
        Output(arguments);
    }

    std::string window;
};

TEST_F(DesktopWindowTest, KeysClicksAndRelativeMotionReachTheGame) {
    // The key arrives through the X server at no fixed frame, hence RunUntil rather than a set
    // number of frames.
    Xdotool({"keydown", "w"});
    EXPECT_TRUE(RunUntil([] { return UserInput::GetKey(Key::W); }, 5));
    Xdotool({"keyup", "w"});
    EXPECT_TRUE(RunUntil([] { return !UserInput::GetKey(Key::W); }, 5));

    bool clicked = false;
    Xdotool({"click", "1"});
    EXPECT_TRUE(RunUntil([&] { return clicked = clicked || UserInput::GetMouseButtonDown(0); }, 5));
    EXPECT_TRUE(RunUntil([] { return !UserInput::GetMouseButton(0); }, 5));

    float right = 0;
    float up = 0;
    Xdotool({"mousemove_relative", "--", "30", "-20"});
    // One move may arrive spread over several frames, and an axis lasts one frame, so the parts
    // are added up. Thirty pixels right make 3; twenty up are negative in X's coordinates but make
    // +2 here. Stopping at 2.9 still lies within the tolerance of 0.11.
    EXPECT_TRUE(RunUntil(
        [&] {
            right += UserInput::GetAxis("Mouse X");
            up += UserInput::GetAxis("Mouse Y");
            return right >= 2.9f && up >= 1.9f;
        },
        5));
    EXPECT_NEAR(right, 3, 0.11);
    EXPECT_NEAR(up, 2, 0.11);

    // With the cursor locked for looking around, motion still arrives.
    UserInput::SetCursorLocked(true);
    RunFrames(2);
    right = 0;
    Xdotool({"mousemove_relative", "--", "-40", "0"});
    EXPECT_TRUE(RunUntil(
        [&] {
            right += UserInput::GetAxis("Mouse X");
            return right <= -3.9f;
        },
        5));
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

// The check runs in a child process, so its changes to the environment do not reach other tests.
// The threadsafe style starts the program afresh for it instead of continuing a fork, which
// matters once threads exist. GoogleTest also runs suites whose names end in DeathTest first.
TEST(WindowDeathTest, WithoutADisplayTheOneLineSaysToRunHeadless) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "x11", 1);
            unsetenv("DISPLAY");
            Sandbox sandbox;
            try {
                Render::Start();
            } catch (const std::exception& error) {
                std::fprintf(stderr, "%s\n", error.what());
                // Leaves at once, without running static destructors. Code 1 marks the expected
                // failure, and 0 would mean that a window opened.
                std::_Exit(1);
            }
            std::_Exit(0);
        },
        testing::ExitedWithCode(1), "Cannot open the game's window: .*run with --headless");
}

} // namespace
} // namespace Testing
