/*
 * Links the settings registry to the local save in both directions. Start listens for property
 * writes and copies them into the save's leaves, while Initialized fetches the leaves and pushes
 * their content back through the registry. Both work on the property lists as they stand at that
 * moment, so the registry must be built first. The reactions at the end pass a changed property on
 * to the service it concerns.
 */
#include "state/settings/settings_persistence.h"

namespace Tolbarrows::Data {

void SettingsSaveListener::Start() {
    for (const Ref<TypedSettingsProperty<bool>>& property : provider->BooleanProperties())
        property->OnSetContent.Subscribe(this, &SettingsSaveListener::OnBoolean);
    for (const Ref<TypedSettingsProperty<int>>& property : provider->IntProperties())
        property->OnSetContent.Subscribe(this, &SettingsSaveListener::OnInt);
    for (const Ref<TypedSettingsProperty<float>>& property : provider->FloatProperties())
        property->OnSetContent.Subscribe(this, &SettingsSaveListener::OnFloat);
    for (const Ref<TypedSettingsProperty<std::string>>& property : provider->StringProperties())
        property->OnSetContent.Subscribe(this, &SettingsSaveListener::OnString);
}

template <class T>
void SettingsSaveListener::Attach(const List<Ref<TypedSettingsProperty<T>>>& properties, Leaves<T>& leaves) {
    // Without a parent the node is null and the leaf is requested with no parent data.
    const Ref<Local::LocalDataParent> node = parent ? parent->data : nullptr;
    for (const Ref<TypedSettingsProperty<T>>& property : properties)
        leaves[property->propertyLabel] =
            localDataModuleManager->GetData(property->propertyLabel, property->DefaultContent, node);
}

// Clearing first drops leaves of labels no longer registered. The initialized flag goes up last,
// so whoever sees it true finds the stored values already applied.
void SettingsSaveListener::Initialized() {
    boolPersistents.clear();
    intPersistents.clear();
    floatPersistents.clear();
    stringPersistents.clear();
    Attach(provider->BooleanProperties(), boolPersistents);
    Attach(provider->IntProperties(), intPersistents);
    Attach(provider->FloatProperties(), floatPersistents);
    Attach(provider->StringProperties(), stringPersistents);
    UpdateProperties();
    provider->SetSettingsInitialized(true);
}

template <class T>
void SettingsSaveListener::Apply(const List<Ref<TypedSettingsProperty<T>>>& properties, const Leaves<T>& leaves) {
    // Writing through the provider also raises the save listener: a stored "Sound" of 0.4 comes
    // back through OnFloat and is set on the same leaf again.
    for (const Ref<TypedSettingsProperty<T>>& property : properties)
        if (const Ref<Local::LocalData<T>> leaf = Leaf(leaves, property->propertyLabel))
            provider->UpdateSettings(leaf->Content(), property->propertyLabel);
}

void SettingsSaveListener::UpdateProperties() {
    Apply(provider->BooleanProperties(), boolPersistents);
    Apply(provider->IntProperties(), intPersistents);
    Apply(provider->FloatProperties(), floatPersistents);
    Apply(provider->StringProperties(), stringPersistents);
    // Must follow the Apply calls, because the localization service's current language replaces
    // the stored one.
    provider->UpdateSettings(localizationService->GetLanguageID(localizationService->CurrentLanguage()), "Language");
    // The getters answer zero until the values are applied, so reading earlier would mute the
    // sound.
    audioProvider->SetSoundVolume(provider->GetFloatProperty("Sound"));
    audioProvider->SetMusicVolume(provider->GetFloatProperty("Music"));
    provider->UpdateTransparency();
    provider->UpdateQuality();
    provider->UpdateJoystickSize(provider->GetFloatProperty("JoystickSize"));
}

template <class T>
void SettingsSaveListener::Store(const Leaves<T>& leaves, const T& value, const std::string& label) {
    if (const Ref<Local::LocalData<T>> leaf = Leaf(leaves, label))
        leaf->SetValue(value, true);
}

// The leaves stay attached; only their content is read again.
void SettingsSaveListener::Refresh() {
    Log::Info("Refresh Data in settings");
    UpdateProperties();
}

void OnPropertyValueChanged::Subscribe() {
    const auto& properties = settings->Properties();
    // An unknown label leaves the reaction unsubscribed, without an error.
    if (const auto found = properties.find(propertyToCheck); found != properties.end())
        found->second->OnUpdateValue.SubscribeUnique(this, &OnPropertyValueChanged::DoOnValueChanged);
}

void UpdateLanguageOnPropertyValueChanged::DoOnValueChanged() {
    Log::Info("set language on value changed");
    // A missing or non-int "Language" property reads as 0, and that is passed on.
    localizationService->SetLanguage(settings->GetIntProperty("Language"));
}

} // namespace Tolbarrows::Data
