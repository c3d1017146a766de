#pragma once

#include "app/api/localization.h"
#include "interaction/api/codes.h"
#include "interaction/api/interactable.h"
#include "interaction/codes/passwords.h"
#include "platform/canvas/text.h"
#include "platform/render/renderer.h"
#include "ui/api/canvas_root.h"

namespace Tolbarrows::Game::Interaction {

/// The objects of one position, indexed by digit value.
struct ListOfObjects {
    List<Ref<SceneObject>> GameObjects;

    RECORD(FIELD(GameObjects));
};

/// Shows each digit of a code by switching on one object of its position.
class GameObjectsPasswordShower : public Component, public virtual IPasswordShower {
    List<ListOfObjects> gameObjectsToShow;

public:
    COMPONENT(GameObjectsPasswordShower, Component, FIELD(gameObjectsToShow));

    void ShowPassword(std::string code) override;
    bool ShowDigitIfMatch(std::string code, std::string digit, int nDigit) override;
    void Reset() override;
};

/// Shows each digit of a code as a mesh; all positions share one list of digit meshes.
class MeshesPasswordShower : public Component, public virtual IPasswordShower {
    List<Ref<MeshRenderer>> meshFilters;
    List<Ref<Mesh>> meshes;

    void ShowAt(int position, int value);

public:
    COMPONENT(MeshesPasswordShower, Component, FIELD(meshFilters), FIELD(meshes));

    void ShowPassword(std::string code) override;
    bool ShowDigitIfMatch(std::string code, std::string digit, int nDigit) override;
    void Reset() override;
};

/// Shows the current code once, before the first frame, on the shower of its object.
class ShowPasswordOnStart : public Component {
protected:
    std::string passwordID;
    Ref<IPasswordsProvider> passwordsProvider;

    void Start() override;

public:
    COMPONENT(ShowPasswordOnStart, Component, FIELD(passwordID), SERVICE(passwordsProvider));

    virtual void ShowPassword(std::string code);
};

/// One shape of a character and the set of shapes it belongs to.
struct MeshWithOrigin {
    Ref<Mesh> Mesh;
    int OriginSet = 0;

    RECORD(FIELD(Mesh), FIELD(OriginSet));
};

struct CharacterToMesh {
    std::string Character;
    List<MeshWithOrigin> Meshes;

    RECORD(FIELD(Character), FIELD(Meshes));
};

/// Shows a code of any characters with shapes that tend to come from sets the earlier positions did not use. A code
/// whose length is not the number of mesh renderers shows nothing.
class ShowCharacterPasswordByMeshesOnStart : public ShowPasswordOnStart {
    List<Ref<MeshRenderer>> meshFilters;
    List<CharacterToMesh> charactersToMeshes;
    List<int> usedSets;

public:
    COMPONENT(ShowCharacterPasswordByMeshesOnStart, ShowPasswordOnStart, FIELD(meshFilters), FIELD(charactersToMeshes));

    void ShowPassword(std::string code) override;
};

/// Shows every new code of a generator on the shower of its object.
class ShowPasswordOnGenerate : public Component {
    Ref<CodePasswordGeneratorBasic> codePasswordGenerator;

    void Start() override;

public:
    COMPONENT(ShowPasswordOnGenerate, Component, FIELD(codePasswordGenerator));
};

/// The code on the HUD message line, for the line's own duration.
class ShowPasswordOnInteract : public OnInteract {
    std::string passwordID;
    Ref<ICanvasRoot> canvasRoot;
    Ref<IPasswordsProvider> passwordsProvider;

public:
    COMPONENT(ShowPasswordOnInteract, OnInteract, FIELD(passwordID), SERVICE(canvasRoot), SERVICE(passwordsProvider));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// One line a character: each text's "{0}" becomes the code's character at the line's index, for 10 seconds.
class ShowTextPasswordOnInteract : public OnInteract {
    List<std::string> texts;
    Ref<ILocalizationService> localizationService;
    Ref<ICanvasRoot> canvasRoot;
    std::string passwordID;
    Ref<IPasswordsProvider> passwordsProvider;

public:
    COMPONENT(ShowTextPasswordOnInteract, OnInteract, FIELD(texts), SERVICE(localizationService), SERVICE(canvasRoot),
              FIELD(passwordID), SERVICE(passwordsProvider));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// One label a character.
class ShowPasswordByTextMeshesOnInteract : public OnInteract {
    std::string passwordID;
    List<Ref<Text>> textMeshes;
    Ref<IPasswordsProvider> passwordsProvider;

public:
    COMPONENT(ShowPasswordByTextMeshesOnInteract, OnInteract, FIELD(passwordID), FIELD(textMeshes),
              SERVICE(passwordsProvider));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// The code's characters, one code point each; a missing code has none.
List<std::string> CodeCharacters(const std::optional<std::string>& code);
/// The value of a character 0 to 9, or -1 for any other.
int DigitValue(const std::string& character);

} // namespace Tolbarrows::Game::Interaction
