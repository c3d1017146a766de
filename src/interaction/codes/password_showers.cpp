/*
 * Turns a stored code into something a player can see: switched objects, swapped meshes, message
 * lines or text labels. Codes come from the passwords provider by identifier or from a generator's
 * event, and CodeCharacters splits them so that a position counts characters rather than bytes.
 * The digit showers implement IPasswordShower and are looked up by the start and generate
 * components, while the interact components write to the HUD views or labels themselves.
 * ShowPassword on a digit shower begins with Reset, whereas ShowDigitIfMatch adds one digit to
 * what is already shown.
 */
#include "interaction/codes/password_showers.h"
#include "ui/api/messages.h"
#include "ui/api/view.h"

namespace Tolbarrows::Game::Interaction {

using UI::Utilities::ViewExtensions::GetFirstViewOfType;

// Splitting by code point keeps positions right for text outside ASCII: "é7" in UTF-8 is three
// bytes but gives two characters, so the 7 sits at index 1.
List<std::string> CodeCharacters(const std::optional<std::string>& code) {
    List<std::string> characters;
    if (code)
        for (const char32_t point : Strings::ToCodePoints(*code))
            characters.Add(Strings::FromCodePoints(std::u32string_view(&point, 1)));
    return characters;
}

// The size test comes first, so an empty text never reaches character[0] and a character of
// several bytes is rejected; "7" gives 7 and "A" gives -1.
int DigitValue(const std::string& character) {
    return character.size() == 1 && character[0] >= '0' && character[0] <= '9' ? character[0] - '0' : -1;
}

namespace {

/// The character at a position, or the empty text beyond the code.
std::string CharacterAt(const List<std::string>& characters, int position) {
    return position >= 0 && position < characters.Count() ? characters[position] : std::string();
}

} // namespace

void GameObjectsPasswordShower::Reset() {
    for (const ListOfObjects& position : gameObjectsToShow)
        for (const Ref<SceneObject>& object : position.GameObjects)
            if (object)
                object->SetActive(false);
}

void GameObjectsPasswordShower::ShowPassword(std::string code) {
    Reset();
    const List<std::string> characters = CodeCharacters(code);
    for (int position = 0; position < gameObjectsToShow.Count(); ++position) {
        // A position past the end of the code gets the empty text, whose value is -1, so it stays
        // off after Reset; code "40" over three positions switches on object 4, then object 0,
        // then none.
        const int value = DigitValue(CharacterAt(characters, position));
        const List<Ref<SceneObject>>& objects = gameObjectsToShow[position].GameObjects;
        if (value >= 0 && value < objects.Count() && objects[value])
            objects[value]->SetActive(true);
    }
}

bool GameObjectsPasswordShower::ShowDigitIfMatch(std::string code, std::string digit, int nDigit) {
    const std::string character = CharacterAt(CodeCharacters(code), nDigit);
    // An nDigit below zero or past the code yields the empty text and ends here, so the indexing
    // below never sees a negative index.
    if (character.empty() || character != digit)
        return false;
    const int value = DigitValue(character);
    // The digit was right even if there is no object to show for it, so the caller still gets
    // true, but OnShowingDigit is not raised.
    if (nDigit >= gameObjectsToShow.Count() || value < 0 || value >= gameObjectsToShow[nDigit].GameObjects.Count())
        return true;
    OnShowingDigit(value, nDigit);
    if (const Ref<SceneObject>& object = gameObjectsToShow[nDigit].GameObjects[value])
        object->SetActive(true);
    return true;
}

void MeshesPasswordShower::Reset() {
    for (const Ref<MeshRenderer>& filter : meshFilters)
        if (filter)
            filter->SetMesh({});
}

// Callers check the value against meshes first; only the position is checked here, so a code
// longer than the list of renderers loses its tail.
void MeshesPasswordShower::ShowAt(int position, int value) {
    if (position < meshFilters.Count() && meshFilters[position])
        meshFilters[position]->SetMesh(meshes[value]);
}

void MeshesPasswordShower::ShowPassword(std::string code) {
    Reset();
    const List<std::string> characters = CodeCharacters(code);
    for (int position = 0; position < characters.Count(); ++position) {
        const int value = DigitValue(characters[position]);
        if (value >= 0 && value < meshes.Count())
            ShowAt(position, value);
    }
}

bool MeshesPasswordShower::ShowDigitIfMatch(std::string code, std::string digit, int nDigit) {
    const std::string character = CharacterAt(CodeCharacters(code), nDigit);
    if (character.empty() || character != digit)
        return false;
    const int value = DigitValue(character);
    if (value < 0 || value >= meshes.Count())
        return true;
    // Raised before the mesh is set, and even if the position has no renderer, since ShowAt checks
    // that by itself.
    OnShowingDigit(value, nDigit);
    ShowAt(nDigit, value);
    return true;
}

void ShowPasswordOnStart::Start() {
    // The call is virtual, so a derived class replaces the way of showing and keeps this lookup.
    ShowPassword(passwordsProvider->GetPassword(passwordID).value_or(""));
}

void ShowPasswordOnStart::ShowPassword(std::string code) {
    if (const Ref<IPasswordShower> shower = Find<IPasswordShower>())
        shower->ShowPassword(code);
}

void ShowCharacterPasswordByMeshesOnStart::ShowPassword(std::string code) {
    usedSets = {};
    const List<std::string> characters = CodeCharacters(code);
    if (characters.Count() != meshFilters.Count() || characters.Count() == 0)
        return;
    for (int position = 0; position < characters.Count(); ++position) {
        for (const CharacterToMesh& entry : charactersToMeshes) {
            if (entry.Character != characters[position] || entry.Meshes.Count() == 0)
                continue;
            const int count = entry.Meshes.Count();
            int variant = Random::Range(0, count);
            int set = entry.Meshes[variant].OriginSet;
            // One pass only: a set already passed in the walk may come back.
            for (const int used : usedSets)
                if (used == set) {
                    // With variants of sets 0, 1, 2 and usedSets 0, 1, a drawn variant 0 moves to
                    // 1 at the first entry and to 2 at the second. The remainder wraps from the
                    // last variant to the first.
                    variant = (variant + 1) % count;
                    set = entry.Meshes[variant].OriginSet;
                }
            usedSets.Add(set);
            if (meshFilters[position])
                meshFilters[position]->SetMesh(entry.Meshes[variant].Mesh);
        }
    }
}

void ShowPasswordOnGenerate::Start() {
    if (codePasswordGenerator)
        codePasswordGenerator->OnPasswordGenerated.Subscribe(this, [this](const std::string&, const std::string& code) {
            if (const Ref<IPasswordShower> shower = Find<IPasswordShower>())
                shower->ShowPassword(code);
        });
}

Task<> ShowPasswordOnInteract::DoOnInteract(CancellationToken token) {
    const std::string code = passwordsProvider->GetPassword(passwordID).value_or("");
    if (const Ref<IGameMessageView> view = GetFirstViewOfType<IGameMessageView>(canvasRoot->GameViews()))
        co_await view->ShowMessage(code, token, Colors::clear);
}

Task<> ShowTextPasswordOnInteract::DoOnInteract(CancellationToken token) {
    const List<std::string> characters = CodeCharacters(passwordsProvider->GetPassword(passwordID));
    List<std::string> lines;
    // The number of lines follows texts, not the code: extra texts get an empty character and
    // extra characters are not shown.
    for (int index = 0; index < texts.Count(); ++index)
        lines.Add(Strings::ReplaceAll(localizationService->GetLocalizedText(texts[index]), "{0}",
                                      CharacterAt(characters, index)));
    if (const Ref<IMultipleLinesGameMessageView> view =
            GetFirstViewOfType<IMultipleLinesGameMessageView>(canvasRoot->GameViews()))
        co_await view->ShowMessage("", lines, 10, token);
}

Task<> ShowPasswordByTextMeshesOnInteract::DoOnInteract(CancellationToken) {
    const List<std::string> characters = CodeCharacters(passwordsProvider->GetPassword(passwordID));
    for (int index = 0; index < textMeshes.Count(); ++index)
        if (textMeshes[index])
            textMeshes[index]->SetText(CharacterAt(characters, index));
    return {};
}

} // namespace Tolbarrows::Game::Interaction
