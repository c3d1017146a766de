// Displays of a generated code: number wheels with three random blanks, and a picture chosen by the code. Both act
// once, when they start, so their object stays inactive until the code may be shown.

#include "interaction/api/codes.h"
#include "platform/render/renderer.h"
#include "platform/render/shapes.h"

namespace Tolbarrows::Game::Puzzles {

using Interaction::IPasswordsProvider;

/// Removes three random display places, then shows the code of `passwordID` on the rest in list order; places past the
/// code keep their mesh. A code it cannot show whole is shown where it can, with a warning.
class MuseumNumbersConfigurator final : public Component {
    static constexpr int blanks = 3;

    std::string passwordID;
    List<Ref<Mesh>> numberMeshes;
    List<Ref<MeshRenderer>> meshFilters;
    Ref<IPasswordsProvider> passwordsProvider;
    std::string testCode;

public:
    COMPONENT(MuseumNumbersConfigurator, Component, FIELD(passwordID), FIELD(numberMeshes), FIELD(meshFilters),
              SERVICE(passwordsProvider), FIELD(testCode), OPERATION(Test));

    /// The display places left after the blanks, in order.
    const List<Ref<MeshRenderer>>& MeshFilters() const { return meshFilters; }

    /// For testers: shows the code registered under `testCode`.
    void Test() { ShowPassword(testCode); }

protected:
    void Start() override {
        RemovePositions();
        ShowPassword(passwordID);
    }

private:
    void RemovePositions() {
        for (int removed = 0; removed < blanks; ++removed) {
            if (meshFilters.Empty()) {
                Log::Warning(Format("{0}: fewer than {1} number places to leave blank", Owner().Path(), blanks));
                return;
            }
            const int index = Random::Range(0, meshFilters.Count());
            if (meshFilters[index])
                meshFilters[index]->Owner().SetActive(false);
            meshFilters.RemoveAt(index);
        }
    }

    void ShowPassword(const std::string& id) {
        const std::optional<std::string> code = passwordsProvider->GetPassword(id);
        if (!code) {
            Log::Warning(Format("{0}: no code is registered under \"{1}\"", Owner().Path(), id));
            return;
        }
        for (int place = 0; place < static_cast<int>(code->size()); ++place) {
            const char character = (*code)[static_cast<std::size_t>(place)];
            if (place >= meshFilters.Count()) {
                Log::Warning(Format("{0}: the code \"{1}\" is longer than the {2} number places left", Owner().Path(),
                                    *code, meshFilters.Count()));
                return;
            }
            const int digit = character - '0';
            if (character < '0' || character > '9' || digit >= numberMeshes.Count()) {
                Log::Warning(Format("{0}: no number mesh shows \"{1}\" of the code \"{2}\"", Owner().Path(),
                                    std::string(1, character), *code));
                continue;
            }
            if (meshFilters[place])
                meshFilters[place]->SetMesh(numberMeshes[digit]);
        }
    }
};

/// Shows the picture at the position that the code of `passwordID` names, read as a decimal number. Without such a
/// picture the renderer keeps its own, with a warning.
class UpdateSpriteFromPassword final : public Component {
    List<Ref<Texture>> sprites;
    std::string passwordID;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<IPasswordsProvider> passwordProvider;

public:
    COMPONENT(UpdateSpriteFromPassword, Component, FIELD(sprites), FIELD(passwordID), FIELD(spriteRenderer),
              SERVICE(passwordProvider));

protected:
    void Start() override {
        const std::optional<std::string> code = passwordProvider->GetPassword(passwordID);
        const std::optional<int> index = code ? Strings::ParseInt(*code) : std::nullopt;
        if (!index || *index < 0 || *index >= sprites.Count()) {
            Log::Warning(Format("{0}: the code \"{1}\" names none of the {2} pictures", Owner().Path(),
                                code.value_or(""), sprites.Count()));
            return;
        }
        if (spriteRenderer)
            spriteRenderer->sprite = sprites[*index];
    }
};

} // namespace Tolbarrows::Game::Puzzles
