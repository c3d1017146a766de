/*
 * Holds the data objects that designers fill in, and answers for them through the interfaces of
 * the header. Most getters hand back a stored field, but the signing passwords are looked up in
 * the process environment at the moment of asking. Sprite lookup searches a list in order and
 * falls back to a default. The setters change only the object in memory; nothing here saves an
 * asset.
 */
#include "app/data/designer_data.h"

#include <cstdlib>

namespace Tolbarrows::Game::Data {
namespace {

// Gives an empty string for a variable that is not set, because building a string from the null
// that `getenv` then returns is undefined. A caller therefore cannot tell an unset variable from
// an empty one. The result is an own copy, unaffected by later changes to the environment.
std::string FromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? value : "";
}

} // namespace

/// The release settings. The two passwords are deliberately no fields: they are read from the build's environment
/// whenever asked, and nothing writes them anywhere.
class BuildGameDataAsset final : public Asset, public virtual IBuildGameDataAsset {
    std::string gameName;
    std::string gamePackageName;
    std::string gameVersion;
    List<std::string> gameScenes;
    Ref<Sprite> gameIcon;
    std::string scriptingDefineSymbols;
    std::string keystoreAliasName;
    std::string analyticsCredentialsIdentifier;
    Ref<Asset> qToolsProjectData;

public:
    DATA_ASSET(BuildGameDataAsset, Asset, FIELD(gameName), FIELD(gamePackageName), FIELD(gameVersion),
               FIELD(gameScenes), FIELD(gameIcon), FIELD(scriptingDefineSymbols), FIELD(keystoreAliasName),
               FIELD(analyticsCredentialsIdentifier), FIELD(qToolsProjectData));

    std::string GameName() const override { return gameName; }
    std::string GamePackageName() const override { return gamePackageName; }
    std::string GameVersion() const override { return gameVersion; }
    List<std::string> GameScenes() const override { return gameScenes; }
    Ref<Sprite> GameIcon() const override { return gameIcon; }
    std::string ScriptingDefineSymbols() const override { return scriptingDefineSymbols; }
    // Looked up afresh on each call, so the variable must be set in the process that asks; an
    // empty answer means that it was missing or blank.
    std::string KeystorePass() const override { return FromEnvironment(keystorePassVariable); }
    std::string KeystoreAliasName() const override { return keystoreAliasName; }
    std::string KeystoreAliasPass() const override { return FromEnvironment(keystoreAliasPassVariable); }
    std::string AnalyticsCredentialsIdentifier() const override { return analyticsCredentialsIdentifier; }
    Ref<Asset> QToolsProjectData() const override { return qToolsProjectData; }
};

/// A designer's choice of where test play starts.
class CustomEditorPreferences final : public Asset, public virtual IEditorPreferences {
    bool active = false;
    bool useCustomStartPosition = false;
    std::string sceneName;
    Vector3 playerStartPosition{0};
    Vector3 playerStartEulerAngles{0};

public:
    DATA_ASSET(CustomEditorPreferences, Asset, FIELD(active), FIELD(useCustomStartPosition), FIELD(sceneName),
               FIELD(playerStartPosition), FIELD(playerStartEulerAngles));

    // This flag and the custom position flag are independent: setting one leaves the other as it
    // was, and the getters for the pose answer whatever either flag says.
    bool Active() const override { return active; }
    bool UseCustomSpawnPosition() const override { return useCustomStartPosition; }
    void SetUseCustomSpawnPosition(bool use) override { useCustomStartPosition = use; }
    Vector3 PlayerStartPosition() const override { return playerStartPosition; }
    void SetPlayerStartPosition(Vector3 position) override { playerStartPosition = position; }
    Vector3 PlayerStartEulerAngles() const override { return playerStartEulerAngles; }
    void SetPlayerStartEulerAngles(Vector3 angles) override { playerStartEulerAngles = angles; }
    void SetActive(bool value) override { active = value; }
    void SetScene(std::string scene) { sceneName = std::move(scene); }
};

/// One named picture of a sprite provider.
struct SpriteData {
    std::string spriteName;
    Ref<Sprite> sprite;

    RECORD(FIELD(spriteName), FIELD(sprite));

    const std::string& SpriteName() const { return spriteName; }
    Ref<Sprite> GetSprite() const { return sprite; }
};

/// Pictures by exact name, the first entry of a name winning; the default, which may be empty, for any other name.
class SpriteProvider final : public Component, public virtual ISpriteProvider {
    List<SpriteData> sprites;
    Ref<Sprite> defaultSprite;

public:
    COMPONENT(SpriteProvider, Component, FIELD(sprites), FIELD(defaultSprite));

    Ref<Sprite> GetSprite(std::string spriteName) override {
        // The comparison is exact, including case, and the search stops at the first match.
        const int index = sprites.FindIndex([&](const SpriteData& data) { return data.spriteName == spriteName; });
        // The default stands in only for a name that is not listed. With "key" listed twice, the
        // first picture is returned; a listed "door" without a picture gives an empty reference,
        // not the default.
        return index < 0 ? defaultSprite : sprites[index].sprite;
    }
};

/// A switch of availability, on when made.
class Available final : public Component, public virtual IAvailable {
    // Not among the component's declared fields, so it starts as true and changes only through the
    // setter.
    bool isAvailable = true;

public:
    COMPONENT(Available, Component);

    bool IsAvailable() const override { return isAvailable; }
    void SetIsAvailable(bool available) override { isAvailable = available; }
};

} // namespace Tolbarrows::Game::Data
