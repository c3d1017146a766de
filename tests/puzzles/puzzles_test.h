#pragma once

#include "../app/null_services.h"

#include "interaction/api/selection.h"
#include "platform/physics/collider.h"

namespace Testing {

/// Counts the sounds asked for, by name.
class SoundLog final : public Service, public NullAudioProvider {
public:
    std::vector<std::string> played;
    std::vector<std::string> followed;
    int stopsOfTransform = 0;

    Shared<IAudioResult> PlaySound(std::string name) override {
        played.push_back(std::move(name));
        return {};
    }
    Shared<IAudioResult> Play3DSoundFollowingTransform(std::string name, Ref<Transform>) override {
        followed.push_back(std::move(name));
        return {};
    }
    void StopAll3DSoundOfTransform(Ref<Transform>) override { ++stopsOfTransform; }
};

/// What a level object answers to being pointed at: its name and the colliders below it.
class PuzzleSelectable final : public Component, public virtual ISelectable {
public:
    std::string itemName;
    std::string localizedName;

    COMPONENT(PuzzleSelectable, Component, FIELD(itemName));

    std::string ItemName() const override { return itemName; }
    void SetItemName(std::string key) override { itemName = std::move(key); }
    std::string LocalizedName() const override { return localizedName; }
    Ref<IInteractable> Interactable() const override { return Find<IInteractable>(); }
    Ref<IGrabbable> Grabbable() const override { return {}; }
    Ref<IConsumable> Consumable() const override { return {}; }
    List<Ref<::Engine::Collider>> Collider() const override { return FindAllInChildren<::Engine::Collider>(); }
    Ref<Sprite> InteractIcon() const override { return {}; }
    bool IsActive() const override { return Owner().ActiveInHierarchy(); }
    Ref<::Engine::Transform> Transform() const override { return Owner(); }
    void SetLocalizedName(std::string name) override { localizedName = std::move(name); }
    void Select() override { OnSelect(); }
    void Unselect() override { OnUnselect(); }
    void DoOnDrop() override {}
};

} // namespace Testing
