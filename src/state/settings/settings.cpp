/*
 * Keeps the game's settings as labelled, typed properties and applies some of them to rendering
 * and input. Initialize fills one map by label and one list per type, both pointing to the same
 * property objects. Changes enter through UpdateSettings, which sets the property's content and
 * then calls OnSave. Graphics quality is read back from its property, and an unset choice is first
 * derived from the device.
 */
#include "state/settings/settings.h"

#include "platform/canvas/rect_transform.h"
#include "platform/render/render.h"
#include "player/api/input_views.h"

#include <cmath>

namespace Tolbarrows::Data {

void SettingsProperty::DoOnUpdateValue() {
    OnUpdateValue();
}

DeviceProfile DeviceProfile::Current() {
    // The engine reports the window's size; it does not report the memory sizes yet, which then count no points.
    const RuntimeOptions& options = Runtime::Options();
    return {options.windowWidth, options.windowHeight, 0, 0};
}

int AutoQuality(const DeviceProfile& device) {
    int points = 0;
    if (device.screenWidth > 800 || device.screenHeight > 480)
        points = device.screenWidth > 1280 || device.screenHeight > 800 ? 2 : 1;
    if (device.systemMemorySize >= 2000)
        points += 2;
    else if (device.systemMemorySize >= 1000)
        points += 1;
    if (device.graphicsMemorySize >= 1000)
        points += 2;
    else if (device.graphicsMemorySize >= 500)
        points += 1;
    const float level = std::nearbyint(static_cast<float>(points) / 3.0f);
    return std::clamp(static_cast<int>(level), 0, 2);
}

template <class T>
void SettingsRegistry::Register(const List<LabelProperty<T>>& table, List<Ref<TypedSettingsProperty<T>>>& typed) {
    for (const LabelProperty<T>& row : table) {
        const Shared<TypedSettingsProperty<T>> property =
            MakeShared<TypedSettingsProperty<T>>(row.label, row.defaultValue);
        // The first row with a label wins, also across types: Initialize registers bools, then
        // ints, floats and strings.
        if (properties.contains(row.label))
            continue;
        properties.emplace(row.label, property);
        typed.Add(property);
    }
}

void SettingsRegistry::Initialize() {
    BeforeInitialize();
    booleanProperties.Clear();
    intProperties.Clear();
    floatProperties.Clear();
    stringProperties.Clear();
    // Without emptying the map, a second Initialize would skip every known label and leave the
    // typed lists empty.
    properties.clear();
    Register(booleanLabelProperties, booleanProperties);
    Register(intLabelProperties, intProperties);
    Register(floatLabelProperties, floatProperties);
    Register(stringLabelProperties, stringProperties);
}

void SettingsRegistry::UpdateCameraControl(bool value) {
    // Raised before the field changes, so handlers must use the value passed to them.
    OnUpdateCameraControl(value);
    cameraControl = value;
}

void SettingsRegistry::UpdateQuality() {
    const int quality = GetIntProperty("GraphicsQuality");
    // Levels 0 to 2 are applied, -1 means not chosen yet, and other numbers are ignored.
    if (quality >= 0 && quality <= 2) {
        ApplyQuality(quality);
    } else if (quality == -1) {
        // The stored choice takes effect through the next `UpdateQuality`, which the graphics reaction runs.
        UpdateSettings(AutoQuality(DeviceProfile::Current()), "GraphicsQuality");
        Log::Info("update settings quality first time");
    }
}

void SettingsRegistry::ApplyQuality(int level) {
    appliedQualityLevel = level;
    targetFrameRate = 60;
    Render::SetQuality(static_cast<QualityLevel>(level));
}

::Tolbarrows::Data::DifficultyMode Settings::DifficultyMode() const {
    // An int property under difficultyLabel takes precedence; the plain field serves only when
    // there is none.
    const auto found = properties.find(difficultyLabel);
    if (found != properties.end())
        if (const auto* typed = dynamic_cast<const TypedSettingsProperty<int>*>(found->second.Get()))
            return static_cast<::Tolbarrows::Data::DifficultyMode>(typed->Content());
    return difficultyMode;
}

void Settings::SetDifficultyMode(::Tolbarrows::Data::DifficultyMode mode) {
    // Makes the same test as the getter, so the mode is written where it will be read. Only the
    // property route reaches OnSave.
    const auto found = properties.find(difficultyLabel);
    if (found != properties.end() && dynamic_cast<TypedSettingsProperty<int>*>(found->second.Get()))
        UpdateSettings(static_cast<int>(mode), difficultyLabel);
    else
        difficultyMode = mode;
}

void Settings::UpdateJoystickSize(float joystickSize) {
    if (!gameInputControllerManager)
        return;
    const Ref<IGameInputController> controller = gameInputControllerManager->GameInputController();
    if (!controller)
        return;
    const Ref<IGameMovementInputView> movement =
        UI::Utilities::ViewExtensions::GetFirstViewOfType<IGameMovementInputView>(controller->InputViews());
    if (!movement)
        return;
    const Ref<RectTransform> rect = movement->RectTransform();
    // The same length goes to both axes: a joystickSize of 0.5 gives 200 by 200.
    rect->SetSizeWithCurrentAnchors(0, joystickSize * 400);
    rect->SetSizeWithCurrentAnchors(1, joystickSize * 400);
}

template <class T>
void Settings::Update(T value, const std::string& label) {
    // A label that is not registered is the caller's error, and nothing is raised for it.
    const Shared<SettingsProperty>& property = properties.at(label);
    // T must be the property's exact type; otherwise the content stays as it was, though OnSave
    // still runs.
    if (auto* typed = dynamic_cast<TypedSettingsProperty<T>*>(property.Get()))
        typed->SetContent(std::move(value));
    OnSave();
}

// The value's static type picks the overload. A string literal would land here, since pointer to
// bool beats conversion to std::string, so pass a std::string.
void Settings::UpdateSettings(bool value, std::string label) {
    Update(value, label);
}
void Settings::UpdateSettings(int value, std::string label) {
    Update(value, label);
}
void Settings::UpdateSettings(float value, std::string label) {
    Update(value, label);
}
void Settings::UpdateSettings(std::string value, std::string label) {
    Update(std::move(value), label);
}

} // namespace Tolbarrows::Data
