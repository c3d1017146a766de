// Feeds arbitrary bytes to the content reader as a data file, a scene and a texts file of the shipped project: each may
// be refused, but only with faults that name the file and a line, never by a crash, a hang or a stray error type.

#include "platform/scene/content_node.h"
#include "platform/scene/life_cycle.h"
#include "platform/scene/scene_builder.h"
#include "support/sandbox.h"

#include <cstdlib>

using namespace Engine;

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

/// Each line of a fault begins with the file it names and a line number.
void CheckFault(const std::string& fault, std::string_view file) {
    for (const std::string& line : Strings::Split(fault, '\n')) {
        if (line.empty())
            continue;
        Check(!line.starts_with("?:"));
        if (line.starts_with(file)) {
            const std::size_t colon = file.size();
            Check(line.size() > colon + 1 && line[colon] == ':' &&
                  std::isdigit(static_cast<unsigned char>(line[colon + 1])));
        }
    }
}

Testing::Sandbox& TheEngine() {
    static Testing::Sandbox sandbox;
    sandbox.KeepErrorsOnly();
    return sandbox;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TheEngine();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* file : {"data/fuzz.yaml", "texts/English/fuzz.yaml"}) {
        Content::Provide(file, bytes);
        try {
            (void)ParsedFile(file);
        } catch (const ContentError& error) {
            CheckFault(error.what(), file);
        }
    }
    Content::Provide("scenes/Fuzz.yaml", bytes);
    try {
        for (const Shared<SceneObject>& root : SceneBuilder::BuildScene("Fuzz"))
            LifeCycle::Dismantle(*root);
    } catch (const ContentError& error) {
        CheckFault(error.what(), "scenes/Fuzz.yaml");
    }
    TheEngine().TakeErrors();
    return 0;
}
