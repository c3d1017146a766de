#pragma once

#include "prelude.h"

#include <map>

namespace Tolbarrows::Data {

/// The game mode the player chose. The settings store it as the int setting "Difficulty".
ENUM(DifficultyMode, Ghost = 0, Easy = 1, Medium = 2, Hard = 3);

/// The two events of an object whose state a save listener keeps.
class IPersistentDataSaver : public virtual Object {
public:
    Event<> OnInitialize;
    Event<> OnSave;
};

/// One labelled setting. Its events fire at its first write and afterwards only when its value changes.
class SettingsProperty : public virtual Object {
public:
    std::string propertyLabel;
    Event<> OnUpdateValue;

    void DoOnUpdateValue();
};

/// A setting of one type: bool, int, float or text. Its content holds the zero value until the save has loaded and
/// the stored values have been applied, whatever the designer default.
template <class T>
class TypedSettingsProperty : public SettingsProperty {
public:
    T DefaultContent{};
    Event<T, std::string> OnSetContent;
    Event<T> OnSetContentValue;

    TypedSettingsProperty() = default;
    /// The default reaches the content only through the save listener's first write.
    TypedSettingsProperty(std::string label, T defaultValue) : DefaultContent(std::move(defaultValue)) {
        propertyLabel = std::move(label);
    }

    T Content() const { return content; }
    bool Initialized() const { return initialized; }
    /// The first write always stores and raises; later ones only when the value changes.
    void SetContent(T value) {
        if (initialized && Same(content, value))
            return;
        content = std::move(value);
        OnSetContent(content, propertyLabel);
        OnSetContentValue(content);
        DoOnUpdateValue();
        initialized = true;
    }

private:
    static bool Same(const T& a, const T& b) {
        if constexpr (std::is_floating_point_v<T>)
            return a == b || (a != a && b != b);
        else
            return a == b;
    }

    T content{};
    bool initialized = false;
};

/// The registry of labelled settings built from designer tables (the first row of a label wins), plus a few values of
/// the running game that are never saved. A getter answers the zero value for a label registered under another type;
/// `UpdateSettings` on an unregistered label is an error.
class ISettings : public virtual Object {
public:
    Event<> OnUpdateTransparency;
    Event<bool> OnUpdateCameraControl;

    virtual const std::map<std::string, Shared<SettingsProperty>>& Properties() const = 0;
    virtual List<Ref<TypedSettingsProperty<bool>>> BooleanProperties() const = 0;
    virtual List<Ref<TypedSettingsProperty<int>>> IntProperties() const = 0;
    virtual List<Ref<TypedSettingsProperty<float>>> FloatProperties() const = 0;
    virtual List<Ref<TypedSettingsProperty<std::string>>> StringProperties() const = 0;
    virtual bool SettingsInitialized() const = 0;
    virtual void SetSettingsInitialized(bool initialized) = 0;
    virtual ::Tolbarrows::Data::DifficultyMode DifficultyMode() const = 0;
    /// Writes the int setting "Difficulty" when it is registered, else keeps the value in memory.
    virtual void SetDifficultyMode(::Tolbarrows::Data::DifficultyMode mode) = 0;
    /// The lives a game starts with.
    virtual int GameLifes() const = 0;
    virtual void SetGameLifes(int lives) = 0;
    /// Kept in memory only.
    virtual int StartTraps() const = 0;
    virtual void SetStartTraps(int traps) = 0;
    /// 0 or less means the game is lost.
    virtual int CurrentGameLifes() const = 0;
    virtual void SetCurrentGameLifes(int lives) = 0;
    virtual void Initialize() = 0;
    virtual void UpdateCameraControl(bool cameraControl) = 0;
    virtual bool CameraControl() const = 0;
    virtual void SetCameraControl(bool cameraControl) = 0;
    virtual bool IsPlaying() const = 0;
    virtual void SetIsPlaying(bool playing) = 0;
    /// Subscribers read the float setting "Transparency" themselves.
    virtual void UpdateTransparency() = 0;
    virtual bool RadarEnable() const = 0;
    virtual void SetRadarEnable(bool enable) = 0;
    virtual bool AdvancedRadarEnable() const = 0;
    virtual void SetAdvancedRadarEnable(bool enable) = 0;
    virtual void UpdateJoystickSize(float joystickSize) = 0;
    virtual void UpdateQuality() = 0;
    // Each raises `OnSave` of the registry, also when the label has another type and nothing is stored.
    virtual void UpdateSettings(bool value, std::string label) = 0;
    virtual void UpdateSettings(int value, std::string label) = 0;
    virtual void UpdateSettings(float value, std::string label) = 0;
    virtual void UpdateSettings(std::string value, std::string label) = 0;
    /// Keeps a string literal from choosing the bool form.
    void UpdateSettings(const char* value, std::string label) { UpdateSettings(std::string(value), std::move(label)); }
    virtual bool PropertyExists(std::string label) const = 0;
    virtual bool GetBoolProperty(std::string label) const = 0;
    virtual int GetIntProperty(std::string label) const = 0;
    virtual float GetFloatProperty(std::string label) const = 0;
    virtual std::string GetStringProperty(std::string label) const = 0;
};

} // namespace Tolbarrows::Data
