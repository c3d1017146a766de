#pragma once

#include "app/api/audio.h"
#include "app/api/localization.h"
#include "liveops/api/cloud.h"
#include "state/api/local_save.h"
#include "state/api/state_reactions.h"

namespace Tolbarrows::Data {

/// Keeps every registered setting in a leaf of the local save under its label, and once the save has loaded writes the
/// stored values into the registry and applies the language, the volumes, the transparency, the quality and the stick.
/// A change reaches the file only with the next save of the local data; a change made before the first load finds no
/// leaf and is dropped, because the stored value replaces it anyway.
class SettingsSaveListener final : public Local::DataSaverListener, public virtual ICloudMergeable {
    Ref<ISettings> provider;
    Ref<ILocalizationService> localizationService;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(SettingsSaveListener, DataSaverListener, SERVICE(provider), SERVICE(localizationService),
              SERVICE(audioProvider));

    /// Applies values merged into the save from elsewhere.
    void Refresh() override;

    Ref<Local::LocalData<bool>> BoolLeaf(const std::string& label) const { return Leaf(boolPersistents, label); }
    Ref<Local::LocalData<int>> IntLeaf(const std::string& label) const { return Leaf(intPersistents, label); }
    Ref<Local::LocalData<float>> FloatLeaf(const std::string& label) const { return Leaf(floatPersistents, label); }
    Ref<Local::LocalData<std::string>> StringLeaf(const std::string& label) const {
        return Leaf(stringPersistents, label);
    }

protected:
    void Start() override;
    void Initialized() override;

private:
    template <class T>
    using Leaves = std::map<std::string, Ref<Local::LocalData<T>>>;

    template <class T>
    static Ref<Local::LocalData<T>> Leaf(const Leaves<T>& leaves, const std::string& label) {
        const auto found = leaves.find(label);
        return found == leaves.end() ? nullptr : found->second;
    }
    template <class T>
    void Attach(const List<Ref<TypedSettingsProperty<T>>>& properties, Leaves<T>& leaves);
    template <class T>
    void Apply(const List<Ref<TypedSettingsProperty<T>>>& properties, const Leaves<T>& leaves);
    template <class T>
    static void Store(const Leaves<T>& leaves, const T& value, const std::string& label);

    void UpdateProperties();
    void OnBoolean(bool value, std::string label) { Store(boolPersistents, value, label); }
    void OnInt(int value, std::string label) { Store(intPersistents, value, label); }
    void OnFloat(float value, std::string label) { Store(floatPersistents, value, label); }
    void OnString(std::string value, std::string label) { Store(stringPersistents, value, label); }

    Leaves<bool> boolPersistents;
    Leaves<int> intPersistents;
    Leaves<float> floatPersistents;
    Leaves<std::string> stringPersistents;
};

/// The hook with which the test game loads its settings at the start of its game sequence.
class GameSettingsLoader : public Component {
public:
    COMPONENT(GameSettingsLoader, Component);

    virtual void LoadSettings() = 0;
};

/// Loads nothing.
class BasicSettingsLoader final : public GameSettingsLoader {
public:
    COMPONENT(BasicSettingsLoader, GameSettingsLoader);

    void LoadSettings() override {}
};

// Each reaction reads its own fixed label whatever `propertyToCheck` names; designers set that to the same label.

/// Applies the graphics quality again.
class UpdateGraphicsOnPropertyValueChanged final : public OnPropertyValueChanged {
public:
    COMPONENT(UpdateGraphicsOnPropertyValueChanged, OnPropertyValueChanged);

protected:
    void DoOnValueChanged() override { settings->UpdateQuality(); }
};

/// Resizes the movement stick from "JoystickSize".
class UpdateJoystickSizeOnPropertyValueChanged final : public OnPropertyValueChanged {
public:
    COMPONENT(UpdateJoystickSizeOnPropertyValueChanged, OnPropertyValueChanged);

protected:
    void DoOnValueChanged() override { settings->UpdateJoystickSize(settings->GetFloatProperty("JoystickSize")); }
};

/// Switches the interface language to "Language".
class UpdateLanguageOnPropertyValueChanged final : public OnPropertyValueChanged {
    Ref<ILocalizationService> localizationService;

public:
    COMPONENT(UpdateLanguageOnPropertyValueChanged, OnPropertyValueChanged, SERVICE(localizationService));

protected:
    void DoOnValueChanged() override;
};

/// Sets the music volume from "Music".
class UpdateMusicOnPropertyValueChanged final : public OnPropertyValueChanged {
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(UpdateMusicOnPropertyValueChanged, OnPropertyValueChanged, SERVICE(audioProvider));

protected:
    void DoOnValueChanged() override { audioProvider->SetMusicVolume(settings->GetFloatProperty("Music")); }
};

/// Sets the sound volume from "Sound".
class UpdateSoundOnPropertyValueChanged final : public OnPropertyValueChanged {
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(UpdateSoundOnPropertyValueChanged, OnPropertyValueChanged, SERVICE(audioProvider));

protected:
    void DoOnValueChanged() override { audioProvider->SetSoundVolume(settings->GetFloatProperty("Sound")); }
};

} // namespace Tolbarrows::Data
