/*
 * Start looks its label up once among the registered settings properties, so a label registered
 * later leaves the reaction unsubscribed; the language reaction hands the stored number to
 * localization.
 */
#include "state/settings/property_reactions.h"

namespace Tolbarrows::Data {

void OnPropertyValueChanged::Start() {
    const auto& properties = settings->Properties();
    if (const auto found = properties.find(propertyToCheck); found != properties.end())
        found->second->OnUpdateValue.Subscribe(this, &OnPropertyValueChanged::DoOnValueChanged);
}

void UpdateLanguageOnPropertyValueChanged::DoOnValueChanged() {
    Log::Info("set language on value changed");
    localizationService->SetLanguage(settings->GetIntProperty("Language"));
}

} // namespace Tolbarrows::Data
