#pragma once

#include "player/api/controls.h"
#include "state/api/settings.h"

namespace Tolbarrows::Data {

/// One designer row of a settings table: a label and its default.
template <class T>
struct LabelProperty {
    std::string label;
    T defaultValue{};

    RECORD(FIELD(label), FIELD(defaultValue));
};

using BoolProperty = LabelProperty<bool>;
using IntProperty = LabelProperty<int>;
using FloatProperty = LabelProperty<float>;
using StringProperty = LabelProperty<std::string>;

/// What the quality choice reads of the device: the screen in pixels and the memories in megabytes.
struct DeviceProfile {
    int screenWidth = 0;
    int screenHeight = 0;
    int systemMemorySize = 0;
    int graphicsMemorySize = 0;

    /// The running device's.
    static DeviceProfile Current();
};

/// The quality level 0 to 2 that suits a device: points for the screen, the memory and the video memory, a third of
/// their sum rounded half to even.
int AutoQuality(const DeviceProfile& device);

/// What the two registries share: the labelled settings built from four designer tables, of which the first row of a
/// label wins in the order bool, int, float, text, and the values of the running game kept in memory only. Rebuilding
/// replaces every property, so subscriptions to the old ones hear nothing more.
class SettingsRegistry : public Component, public virtual ISettings {
protected:
    List<BoolProperty> booleanLabelProperties;
    List<IntProperty> intLabelProperties;
    List<FloatProperty> floatLabelProperties;
    List<StringProperty> stringLabelProperties;

public:
    COMPONENT(SettingsRegistry, Component, FIELD(booleanLabelProperties), FIELD(intLabelProperties),
              FIELD(floatLabelProperties), FIELD(stringLabelProperties));

    const std::map<std::string, Shared<SettingsProperty>>& Properties() const override { return properties; }
    List<Ref<TypedSettingsProperty<bool>>> BooleanProperties() const override { return booleanProperties; }
    List<Ref<TypedSettingsProperty<int>>> IntProperties() const override { return intProperties; }
    List<Ref<TypedSettingsProperty<float>>> FloatProperties() const override { return floatProperties; }
    List<Ref<TypedSettingsProperty<std::string>>> StringProperties() const override { return stringProperties; }
    bool SettingsInitialized() const override { return settingsInitialized; }
    void SetSettingsInitialized(bool initialized) override { settingsInitialized = initialized; }
    int GameLifes() const override { return gameLifes; }
    void SetGameLifes(int lives) override { gameLifes = lives; }
    int StartTraps() const override { return startTraps; }
    void SetStartTraps(int traps) override { startTraps = traps; }
    int CurrentGameLifes() const override { return currentGameLifes; }
    void SetCurrentGameLifes(int lives) override { currentGameLifes = lives; }
    void Initialize() override;
    void UpdateCameraControl(bool cameraControl) override;
    bool CameraControl() const override { return cameraControl; }
    void SetCameraControl(bool value) override { cameraControl = value; }
    bool IsPlaying() const override { return isPlaying; }
    void SetIsPlaying(bool playing) override { isPlaying = playing; }
    void UpdateTransparency() override { OnUpdateTransparency(); }
    bool RadarEnable() const override { return radarEnable; }
    void SetRadarEnable(bool enable) override { radarEnable = enable; }
    bool AdvancedRadarEnable() const override { return advancedRadarEnable; }
    void SetAdvancedRadarEnable(bool enable) override { advancedRadarEnable = enable; }
    void UpdateQuality() override;
    bool PropertyExists(std::string label) const override { return properties.contains(label); }
    bool GetBoolProperty(std::string label) const override { return Get<bool>(label); }
    int GetIntProperty(std::string label) const override { return Get<int>(label); }
    float GetFloatProperty(std::string label) const override { return Get<float>(label); }
    std::string GetStringProperty(std::string label) const override { return Get<std::string>(label); }

    /// The quality level last given to the engine, -1 before any, and the frame rate asked with it.
    int AppliedQualityLevel() const { return appliedQualityLevel; }
    int TargetFrameRate() const { return targetFrameRate; }

protected:
    void Awake() override { Initialize(); }
    /// Raised first by every rebuild; the reduced registry raises nothing.
    virtual void BeforeInitialize() {}

    template <class T>
    T Get(const std::string& label) const {
        const auto found = properties.find(label);
        if (found == properties.end())
            return T{};
        const auto* typed = dynamic_cast<const TypedSettingsProperty<T>*>(found->second.Get());
        return typed ? typed->Content() : T{};
    }

    std::map<std::string, Shared<SettingsProperty>> properties;
    std::string difficultyLabel = "Difficulty";
    ::Tolbarrows::Data::DifficultyMode difficultyMode = ::Tolbarrows::Data::DifficultyMode::Ghost;

private:
    template <class T>
    void Register(const List<LabelProperty<T>>& table, List<Ref<TypedSettingsProperty<T>>>& typed);
    void ApplyQuality(int level);

    List<Ref<TypedSettingsProperty<bool>>> booleanProperties;
    List<Ref<TypedSettingsProperty<int>>> intProperties;
    List<Ref<TypedSettingsProperty<float>>> floatProperties;
    List<Ref<TypedSettingsProperty<std::string>>> stringProperties;
    int gameLifes = 3;
    int currentGameLifes = 0;
    int startTraps = 0;
    bool isPlaying = false;
    bool radarEnable = false;
    bool advancedRadarEnable = false;
    bool cameraControl = false;
    bool settingsInitialized = false;
    int appliedQualityLevel = -1;
    int targetFrameRate = 0;
};

/// The game's settings: every write of a registered label goes to its property, whose save listener stores it, and
/// raises `OnSave`. Until the listener applies the stored values, every getter answers the zero value of its type.
class Settings : public SettingsRegistry, public virtual IPersistentDataSaver {
    Ref<IGameInputControllerManager> gameInputControllerManager;

public:
    COMPONENT(Settings, SettingsRegistry, OPTIONAL_SERVICE(gameInputControllerManager));

    ::Tolbarrows::Data::DifficultyMode DifficultyMode() const override;
    void SetDifficultyMode(::Tolbarrows::Data::DifficultyMode mode) override;
    void UpdateJoystickSize(float joystickSize) override;
    void UpdateSettings(bool value, std::string label) override;
    void UpdateSettings(int value, std::string label) override;
    void UpdateSettings(float value, std::string label) override;
    void UpdateSettings(std::string value, std::string label) override;
    using ISettings::UpdateSettings;

protected:
    void BeforeInitialize() override { OnInitialize(); }

private:
    template <class T>
    void Update(T value, const std::string& label);
};

/// The registry of a context where settings are read but never changed: its writes do nothing, so every getter keeps
/// answering the zero value, and the difficulty lives in memory only.
class BasicSettings final : public SettingsRegistry {
public:
    COMPONENT(BasicSettings, SettingsRegistry);

    ::Tolbarrows::Data::DifficultyMode DifficultyMode() const override { return difficultyMode; }
    void SetDifficultyMode(::Tolbarrows::Data::DifficultyMode mode) override { difficultyMode = mode; }
    void UpdateJoystickSize(float) override {}
    void UpdateSettings(bool, std::string) override {}
    void UpdateSettings(int, std::string) override {}
    void UpdateSettings(float, std::string) override {}
    void UpdateSettings(std::string, std::string) override {}
    using ISettings::UpdateSettings;
};

} // namespace Tolbarrows::Data
