/*
 * Runs the built program as a separate process through the shell and judges it by its exit status
 * and printed text alone. A fixture gives each test a scratch folder, where the test writes a tiny
 * project of YAML files; the flags then point the program at that content and at a data folder
 * beside it. Across the tests, status 0 means success, 1 faulty or absent content, and 2 bad
 * arguments or an unusable data folder.
 */
#include "platform/core/build_info.h"
#include "platform/storage/json.h"
#include "support/engine_test.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

namespace Testing {
namespace {

struct Outcome {
    int status;
    std::string output;
};

/// Runs the real program with its standard error joined to its output, after `environment` (such as `env -u HOME`).
Outcome RunProgram(const std::string& arguments, const std::string& environment = {}) {
    // The shell parses this line, so the prefix may hold a whole `cd … && env …`, and paths with
    // spaces need quoting by the caller. The redirection binds to the program's own command, the
    // last one.
    const std::string command = environment + " " + std::string(CREWMOOR_PROGRAM) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 4096> buffer{};
    // Reads until end of file, when fread gives 0: 5000 bytes of output arrive as 4096, then 904.
    // Draining the pipe before pclose keeps the child from blocking on a full pipe or losing its
    // reader.
    while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), read);
    const int status = pclose(pipe);
    // The raw wait status is decoded first; -1 lies outside the exit codes 0 to 255, so an
    // abnormal end cannot pass for one of them.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

struct ProgramTest : testing::Test {
    // The process id keeps test processes running at the same time apart; within one process the
    // destructor clears the folder before the next test reuses the name.
    std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("crewmoor-program-" + std::to_string(getpid()));
    ProgramTest() { std::filesystem::create_directories(scratch / "content/scenes"); }
    ~ProgramTest() override { std::filesystem::remove_all(scratch); }
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((scratch / "content" / name).parent_path());
        std::ofstream(scratch / "content" / name) << text;
    }
    std::string Flags() const {
        return "--content " + (scratch / "content").string() + " --data-dir " + (scratch / "data").string();
    }
};

TEST_F(ProgramTest, AnswersItsFlags) {
    EXPECT_EQ(RunProgram("--version").output, "crewmoor " + BuildInfo::Version() + "\n");
    EXPECT_THAT(RunProgram("--help").output, testing::HasSubstr("--headless"));
    const Outcome unknown = RunProgram("--no-such-flag");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_THAT(unknown.output, testing::HasSubstr("usage: crewmoor"));
    EXPECT_EQ(RunProgram("--frames").status, 2);
}

TEST_F(ProgramTest, DescribesEveryTypeAsJson) {
    const Outcome described = RunProgram("--describe");
    ASSERT_EQ(described.status, 0);
    // Standard error is joined to the output, so a stray warning would make this parse fail too.
    const Json types = Json::Parse(described.output);
    ASSERT_TRUE(types.IsArray());
    bool sawProject = false;
    for (const Json& type : types.AsArray()) {
        EXPECT_TRUE(type.Has("name") && type.Has("base") && type.Has("fields"));
        sawProject = sawProject || type["name"].AsString() == "Project";
    }
    EXPECT_TRUE(sawProject);
}

TEST_F(ProgramTest, ChecksTheShippedContentAndListsEveryFault) {
    EXPECT_EQ(RunProgram("--check").status, 0) << RunProgram("--check").output;

    Write("project.yaml", "type: Project\nscenes: [Start]\nlayers: [Default]\n");
    Write("scenes/Start.yaml", "- name: A\n  components: [Nothing]\n- name: B\n  bad: 1\n");
    Write("templates/broken.yaml", "name: [unclosed\n");
    const Outcome checked = RunProgram(Flags() + " --check");
    EXPECT_EQ(checked.status, 1);
    EXPECT_THAT(checked.output, testing::HasSubstr("scenes/Start.yaml:2: there is no component type Nothing"));
    EXPECT_THAT(checked.output, testing::HasSubstr("scenes/Start.yaml:4: an object has no key bad"));
    EXPECT_THAT(checked.output, testing::HasSubstr("templates/broken.yaml:"));
}

TEST_F(ProgramTest, RunsHeadlessForSomeFrames) {
    Write("project.yaml", "type: Project\nscenes: [Start]\nlayers: [Default]\n");
    Write("scenes/Start.yaml", "- name: Empty\n");
    const Outcome played = RunProgram(Flags() + " --headless --frames 30 --seed 3");
    EXPECT_EQ(played.status, 0) << played.output;
    const Outcome missing = RunProgram(Flags() + " --headless --frames 3 --scene Nowhere");
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.output, testing::HasSubstr("scenes/Nowhere.yaml"));
}

TEST_F(ProgramTest, RefusesToPlayWithoutAFolderForSaves) {
    Write("project.yaml", "type: Project\nscenes: [Start]\nlayers: [Default]\n");
    Write("scenes/Start.yaml", "- name: Empty\n");
    const std::string content = "--content " + (scratch / "content").string() + " --headless --frames 3";
    // Starting inside the scratch folder means a save folder made relative to the working
    // directory would appear where the check below looks.
    const Outcome homeless = RunProgram(content, "cd '" + scratch.string() + "' && env -u HOME -u XDG_DATA_HOME");
    EXPECT_EQ(homeless.status, 2);
    EXPECT_THAT(homeless.output, testing::HasSubstr("neither HOME nor XDG_DATA_HOME is set"));
    EXPECT_FALSE(std::filesystem::exists(scratch / ".crewmoor")) << "nothing is saved in the working folder";
    EXPECT_EQ(RunProgram("--check", "env -u HOME -u XDG_DATA_HOME").status, 0) << "checking needs no data folder";

    std::ofstream(scratch / "afile") << "x";
    // A plain file blocks both paths, once as the folder itself and once as its parent; the
    // message names the file either way.
    for (const std::string folder : {"afile", "afile/below"}) {
        const Outcome refused = RunProgram(content + " --data-dir " + (scratch / folder).string());
        EXPECT_EQ(refused.status, 2) << folder;
        EXPECT_THAT(refused.output, testing::HasSubstr((scratch / "afile").string() + " is not a folder"));
    }
}

TEST_F(ProgramTest, RemovesWhatInterruptedWritesLeftAtStart) {
    Write("project.yaml", "type: Project\nscenes: [Start]\nlayers: [Default]\n");
    Write("scenes/Start.yaml", "- name: Empty\n");
    std::filesystem::create_directories(scratch / "data");
    // One finished save, which must survive, and two leftovers with the .tmp- suffix, only one of
    // which has its finished file beside it.
    for (const char* name : {"Data.json", "Data.json.tmp-a1B2c3", "preferences.json.tmp-XYZ123"})
        std::ofstream(scratch / "data" / name) << "{}";
    const Outcome played = RunProgram(Flags() + " --headless --frames 3");
    EXPECT_EQ(played.status, 0) << played.output;
    EXPECT_TRUE(std::filesystem::exists(scratch / "data/Data.json"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "data/Data.json.tmp-a1B2c3"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "data/preferences.json.tmp-XYZ123"));
}

} // namespace
} // namespace Testing
