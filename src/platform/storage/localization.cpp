/*
 * Looks up translated texts by key in the current language. `Translate` finds the table of that
 * language, reading its YAML files on first use and keeping the result in `tables`. The one
 * `Texts` that the runtime holds carries this state, and the public functions pass their calls on
 * to it. Faults in the files are logged while the remaining texts load.
 */
#include "platform/storage/localization.h"

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/scene/asset.h"

#include <fmt/core.h>
#include <yaml-cpp/yaml.h>

#include <map>
#include <unordered_map>

namespace Engine {
namespace {

using Table = std::unordered_map<std::string, std::string>;

// The current language and the texts of each language that has been used, read when first needed.
class Texts final : public System {
public:
    void Step(Phase phase) override {
        if (phase == Phase::Release)
            changed.Clear();
    }

    std::string Language() const {
        // Empty until a language has been chosen. The default is not stored, so it follows the
        // first language of the project, or is empty if the project lists none.
        if (!language.empty())
            return language;
        const List<std::string>& languages = Project::Current().languages;
        return languages.Empty() ? std::string() : languages.First();
    }

    bool SetLanguage(const std::string& wanted) {
        if (!Project::Current().languages.Contains(wanted))
            return false;
        // Compared before the assignment, since `Language()` reads the member. If "en" is the
        // default and nothing was chosen, choosing "en" stores it but raises no event.
        const bool differs = wanted != Language();
        language = wanted;
        // Raised after the assignment, so that a listener who calls `Language` or `Translate` gets
        // the new language.
        if (differs)
            changed();
        return true;
    }

    std::optional<std::string> Translate(const std::string& key) {
        const std::string current = Language();
        if (current.empty())
            return std::nullopt;
        auto found = tables.find(current);
        // The table is kept even if it is empty or had faults, so each language is read, and its
        // faults logged, once.
        if (found == tables.end())
            found = tables.emplace(current, Read(current)).first;
        const auto text = found->second.find(key);
        // A key with an empty text is found and gives an empty string, not nothing.
        if (text == found->second.end())
            return std::nullopt;
        return text->second;
    }

    Event<> changed;

private:
    struct Source {
        std::string file;
        int line;
    };

    // A fault is logged at its line and the rest of the texts still load, so that one typo does not blank the game.
    static Table Read(const std::string& language) {
        const std::string folder = "texts/" + language;
        Table table;
        // Shared by the files of the language, so that a key given in two files is noticed too.
        std::unordered_map<std::string, Source> sources;
        for (const std::string& file : Content::List(folder)) {
            if (!file.ends_with(".yaml"))
                continue;
            try {
                // One try for each file. A syntax error costs that whole file, because
                // `YAML::Load` parses the document before the first entry is taken.
                ReadFile(file, table, sources);
            } catch (const YAML::Exception& error) {
                // The library counts lines from 0.
                Log::Error(fmt::format("{}:{}: {}", file, error.mark.line + 1, error.msg));
            } catch (const ContentError& error) {
                Log::Error(error.what());
            }
        }
        return table;
    }

    static void ReadFile(const std::string& file, Table& table, std::unordered_map<std::string, Source>& sources) {
        const YAML::Node root = YAML::Load(Content::ReadFile(file));
        // An empty file loads as null and is no fault.
        if (root.IsNull())
            return;
        if (!root.IsMap()) {
            Fault(file, root, "the file is a map of key to text");
            return;
        }
        for (const auto& entry : root) {
            const YAML::Node& key = entry.first;
            const YAML::Node& text = entry.second;
            if (!key.IsScalar()) {
                Fault(file, key, "a key is plain text");
                continue;
            }
            const std::string name = key.Scalar();
            // A key with nothing after the colon is null and not a scalar, so it is logged here.
            if (!text.IsScalar()) {
                Fault(file, text, fmt::format("the text of \"{}\" is plain text", name));
                continue;
            }
            const Source here{file, text.Mark().line + 1};
            // `emplace` leaves an earlier entry alone, so the first text wins. With "start" at
            // a.yaml:2 and again at b.yaml:5, the text of a.yaml stays and the log names both
            // places.
            if (const auto [earlier, added] = sources.emplace(name, here); !added) {
                Fault(file, key,
                      fmt::format("\"{}\" is given again; it was given first at {}:{}", name, earlier->second.file,
                                  earlier->second.line));
                continue;
            }
            // `Scalar` gives the characters as written, so an unquoted 007 or yes is not
            // converted.
            table.emplace(name, text.Scalar());
        }
    }

    static void Fault(const std::string& file, const YAML::Node& node, std::string_view what) {
        Log::Error(fmt::format("{}:{}: {}", file, node.Mark().line + 1, what));
    }

    std::string language;
    std::map<std::string, Table> tables;
};

Texts& State() {
    return Runtime::Get<Texts>();
}

} // namespace

List<std::string> Localization::Languages() {
    return Project::Current().languages;
}

std::string Localization::Language() {
    return State().Language();
}

bool Localization::SetLanguage(const std::string& language) {
    return State().SetLanguage(language);
}

Event<>& Localization::OnLanguageChanged() {
    return State().changed;
}

std::optional<std::string> Localization::Translate(const std::string& key) {
    return State().Translate(key);
}

} // namespace Engine
