#pragma once

#include "app/api/sprites.h"
#include "platform/canvas/graphic.h"

namespace Tolbarrows::Game::Data {

/// Whether something may be used now; a new one is.
class IAvailable : public virtual Object {
public:
    virtual bool IsAvailable() const = 0;
    virtual void SetIsAvailable(bool available) = 0;
};

/// What the build tooling reads to make a release. The signing passwords come from the build's environment, so that
/// no asset, log or repository ever holds them.
class IBuildGameDataAsset : public virtual Object {
public:
    virtual std::string GameName() const = 0;
    virtual std::string GamePackageName() const = 0;
    virtual std::string GameVersion() const = 0;
    virtual List<std::string> GameScenes() const = 0;
    virtual Ref<Sprite> GameIcon() const = 0;
    virtual std::string ScriptingDefineSymbols() const = 0;
    virtual std::string KeystorePass() const = 0;
    virtual std::string KeystoreAliasName() const = 0;
    virtual std::string KeystoreAliasPass() const = 0;
    /// The name of the analytics service's credentials asset.
    virtual std::string AnalyticsCredentialsIdentifier() const = 0;
    virtual Ref<Asset> QToolsProjectData() const = 0;
};

/// Where a designer's test run starts: a chosen scene and, optionally, a chosen player pose.
class IEditorPreferences : public virtual Object {
public:
    virtual bool Active() const = 0;
    virtual bool UseCustomSpawnPosition() const = 0;
    virtual void SetUseCustomSpawnPosition(bool use) = 0;
    virtual Vector3 PlayerStartPosition() const = 0;
    virtual void SetPlayerStartPosition(Vector3 position) = 0;
    /// Degrees.
    virtual Vector3 PlayerStartEulerAngles() const = 0;
    virtual void SetPlayerStartEulerAngles(Vector3 angles) = 0;
    virtual void SetActive(bool active) = 0;
};

/// The environment variables that hold the signing passwords at build time.
inline constexpr const char* keystorePassVariable = "CREWMOOR_KEYSTORE_PASS";
inline constexpr const char* keystoreAliasPassVariable = "CREWMOOR_KEYSTORE_ALIAS_PASS";

} // namespace Tolbarrows::Game::Data
