#pragma once

#include "app/api/audio.h"
#include "app/api/localization.h"
#include "state/api/state_reactions.h"

namespace Tolbarrows::Data {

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
