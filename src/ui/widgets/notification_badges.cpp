/*
 * Holds named badges, each with two flags, may show and watched, and announces a badge that may
 * show and is not yet watched. Callers reach a badge by its event name through the provider, which
 * collects the badges in Awake and initializes them in Start. Each flag setter raises an event
 * that the saver listener turns into a write to the local save, and loaded values come back
 * through the same setters.
 */
#include "state/api/local_save.h"
#include "state/api/settings.h"
#include "ui/api/notifications.h"

#include <map>

namespace Tolbarrows::Game::Notifications {

class NotificationBehaviour final : public Component,
                                    public virtual INotificationBehaviour,
                                    public virtual IPersistentDataSaver {
    std::string eventName;
    bool isWatched = false;
    bool canShow = false;

public:
    COMPONENT(NotificationBehaviour, Component, FIELD(eventName));

    Event<bool> OnCanShow;
    Event<bool> OnIsWatched;

    std::string EventName() const override { return eventName; }
    bool CanShowNotification() const override { return canShow && !isWatched; }
    bool IsWatched() const override { return isWatched; }
    // OnIsWatched fires before OnSave, so the saver listener has already written the flag when the
    // subscribers of OnSave run. Both fire even if the value stays the same.
    void SetIsWatched(bool watched) override {
        isWatched = watched;
        OnIsWatched(watched);
        OnSave();
    }
    bool CanShow() const override { return canShow; }
    void SetCanShow(bool value) override {
        canShow = value;
        // The old value is not compared, so setting true twice announces an unwatched badge twice.
        // On a watched badge canShow still becomes true, but nothing is announced.
        if (value && !isWatched)
            OnNotification();
        OnCanShow(canShow);
        OnSave();
    }
    void Initialize() override { OnInitialize(); }
    void DoNotification() override {
        if (CanShowNotification())
            OnNotification();
    }
};

/// Keeps a badge's two flags in the local save, and restores them once the save has loaded, so a pending badge
/// announces itself again after a restart.
class NotificationBehaviourSaverListener final : public DataSaverListener {
    Ref<NotificationBehaviour> provider;
    Ref<LocalDataParameterBoolAsset> canShow;
    Ref<LocalDataParameterBoolAsset> isWatched;

public:
    COMPONENT(NotificationBehaviourSaverListener, DataSaverListener, FIELD(canShow), FIELD(isWatched));

protected:
    void Awake() override {
        DataSaverListener::Awake();
        provider = Find<NotificationBehaviour>();
        if (!provider)
            return;
        provider->OnCanShow.Subscribe(this, [this](bool value) { Write(canShow, value); });
        provider->OnIsWatched.Subscribe(this, [this](bool value) { Write(isWatched, value); });
    }

    void OnDestroy() override { DataSaverListener::OnDestroy(); }

    void Initialized() override {
        const Ref<LocalDataParent> node = parent ? parent->data : Ref<LocalDataParent>();
        for (const Ref<LocalDataParameterBoolAsset>& asset : {canShow, isWatched})
            asset->SetData(localDataModuleManager->GetData(asset->ParameterName(), false, node));
        if (!provider)
            return;
        // The watched flag goes first: with both stored as true, restoring canShow first could
        // find isWatched still false and announce a badge the player has already watched.
        provider->SetIsWatched(isWatched->ParameterData()->Content());
        provider->SetCanShow(canShow->ParameterData()->Content());
    }

private:
    static void Write(const Ref<LocalDataParameterBoolAsset>& asset, bool value) {
        // Without data in the asset the change stays in the badge only, until Initialized replaces
        // it with the loaded value.
        if (const Ref<LocalData<bool>> leaf = asset->ParameterData())
            leaf->SetValue(value, true);
    }
};

/// The badges on its object and its active children, by name; an unknown name is ignored.
class NotificationIngameProvider final : public Component, public virtual INotificationIngameProvider {
    std::map<std::string, Ref<INotificationBehaviour>> notifications;

public:
    COMPONENT(NotificationIngameProvider, Component);

    void DoNotification(std::string nameEvent) override {
        if (const Ref<INotificationBehaviour> badge = Badge(nameEvent))
            badge->DoNotification();
    }
    void AddNotification(std::string nameEvent, Ref<Object> owner, std::function<void()> callback) override {
        if (const Ref<INotificationBehaviour> badge = Badge(nameEvent))
            badge->OnNotification.Subscribe(owner.Get(), std::move(callback));
    }
    // Drops every callback the owner added to this badge; a single one cannot be picked out.
    void RemoveNotification(std::string nameEvent, Ref<Object> owner) override {
        if (const Ref<INotificationBehaviour> badge = Badge(nameEvent))
            badge->OnNotification.UnsubscribeAll(owner.Get());
    }
    void SetNotificationAsWatched(std::string nameEvent) override {
        if (const Ref<INotificationBehaviour> badge = Badge(nameEvent))
            badge->SetIsWatched(true);
    }
    void SetNotificationCanShowState(std::string nameEvent, bool state) override {
        if (const Ref<INotificationBehaviour> badge = Badge(nameEvent))
            badge->SetCanShow(state);
    }

protected:
    void Awake() override {
        // Two badges with one event name share a slot: the later one found replaces the earlier,
        // which is then neither initialized nor reachable by name.
        for (const Ref<INotificationBehaviour>& badge : FindAllInChildren<INotificationBehaviour>())
            notifications[badge->EventName()] = badge;
    }
    void Start() override {
        for (const auto& [name, badge] : notifications)
            badge->Initialize();
    }

private:
    Ref<INotificationBehaviour> Badge(const std::string& name) const {
        const auto found = notifications.find(name);
        return found == notifications.end() ? Ref<INotificationBehaviour>() : found->second;
    }
};

} // namespace Tolbarrows::Game::Notifications
