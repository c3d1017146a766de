/*
 * Starts the cloud in two steps, the backend's dependency check and then an anonymous sign-in, and
 * announces the outcome by event. CloudInitializerBase drives the sequence and reaches the backend
 * through its subclass, while CloudAuthenticatorBase keeps the sign-in state that decides which
 * event is raised. The crash service and the identifier label subscribe to the success event in
 * Awake, ahead of the delayed start-up. Signing out goes through the same authenticator, and the
 * testers' tool opens its scene independently of all this.
 */
#include "liveops/cloud/cloud_startup.h"

#include "app/api/process_state.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "platform/scene/scenes.h"
#include "platform/services/vendor.h"

namespace Tolbarrows::Data::Cloud {

namespace {
constexpr std::string_view cloudTitle = "CLOUD";
constexpr std::string_view undefinedId = "undefined";
constexpr std::string_view cloudTestScene = "TolbarrowsEngineExamples/Scenes/CloudTesting/CloudTesting";
} // namespace

// Overwrites the header's default, and any value set before Awake, with true. The identifier is
// dropped here; the storage manager asks for it again when its own ID is first read.
void CloudInitializerBase::Awake() {
    updateCloudOnExit = true;
    (void)Identifier::Unique();
}

// Start does not wait for the sequence: the task is detached, so others learn its outcome from the
// two events.
void CloudInitializerBase::Start() {
    Detach(StartUp());
}

Task<> CloudInitializerBase::StartUp() {
    co_await Wait::RealSeconds(startDelaySeconds);
    // A failed check skips the sign-in, so a fresh authenticator still reports nobody signed in
    // and the failure event follows.
    if (co_await InitializeSDK())
        co_await authenticator->Authenticate();
    // The choice rests on the authenticator's state, not on the result of Authenticate, so a
    // subclass that overrides Authenticated has the last word.
    if (authenticator->Authenticated())
        OnInitializeCloudSuccessEvent();
    else
        OnInitializeCloudFailedEvent();
}

Task<bool> CloudAuthenticatorBase::Authenticate() {
    if (co_await AuthenticateSDK()) {
        // Set before the event, so that a handler which asks Authenticated already finds the
        // sign-in recorded.
        authenticated = true;
        OnSignInSuccessEvent();
        co_return true;
    }
    OnSignInFailureEvent();
    co_return false;
}

Task<> CloudAuthenticatorBase::SignOut() {
    if (!Authenticated())
        co_return;
    // Raised before the backend is asked to sign out, so handlers can still use the session. Work
    // that a handler starts as a task is not awaited here.
    OnBeforeSignOutEvent();
    co_await SignOutSDK();
    OnSignOutSuccessEvent();
}

void OnCloudInitialized::Awake() {
    // A subclass with its own Awake must call this one, or CloudInitialized never runs for it.
    cloudInitializer->OnInitializeCloudSuccessEvent.Subscribe(this, &OnCloudInitialized::CloudInitialized);
}

/// The mobile backend's dependency check. The backend answers on the main thread, so the completion needs no lock.
class BackendCloudInitializer final : public CloudInitializerBase {
    Ref<IBackend> app;
    int logLevel = 0;

public:
    COMPONENT(BackendCloudInitializer, CloudInitializerBase, FIELD(logLevel));

protected:
    Task<bool> InitializeSDK() override {
        checkingDependencies = true;
        // The guard lives as long as the coroutine, so the flag stays true across the wait below
        // and is cleared on each way out, an exception included.
        const ScopeGuard done([this] { checkingDependencies = false; });
        qLogger->LogWithTitle(std::string(cloudTitle), "Checking the backend's dependencies", LoggerColor::BLUE);
        const BackendDependencyStatus status = co_await Vendor::Backend().CheckAndFixDependencies();
        bool available = false;
        if (status == BackendDependencyStatus::Available) {
            qLogger->LogWithTitle(std::string(cloudTitle), "The backend is ready to use", LoggerColor::GREEN);
            app = Ref<IBackend>(&Vendor::Backend());
            available = true;
        } else {
            Log::Error(Format("Could not resolve all backend dependencies: {0}", ToString(status)));
        }
        // Applied whether or not the dependencies were resolved, but not before the check has
        // answered.
        Vendor::Backend().SetLogLevel(logLevel);
        co_return available;
    }
};

/// Anonymous sign-in with the mobile backend. `ID` is the backend user, not the storage identifier.
class BackendCloudAuthenticator final : public CloudAuthenticatorBase {
    std::optional<std::string> user;
    Ref<IBackend> auth;
    Ref<IBackend> app;

public:
    COMPONENT(BackendCloudAuthenticator, CloudAuthenticatorBase);

    // Both halves count: after one success and a later failed attempt the flag is still true, but
    // the user was cleared, so the answer is false.
    bool Authenticated() const override { return authenticated && user.has_value(); }
    std::string ID() const override {
        // Callers get the text "undefined", not an empty string, when there is no handle or no
        // current user.
        if (!auth)
            return std::string(undefinedId);
        return auth->CurrentUserId().value_or(std::string(undefinedId));
    }
    const std::optional<std::string>& UserData() const { return user; }

protected:
    void Awake() override {
        auth = Ref<IBackend>(&Vendor::Backend());
        app = auth;
    }

    Task<bool> AuthenticateSDK() override {
        // Cleared before the attempt, so that a cancelled or faulted sign-in leaves no user from
        // an earlier one.
        user.reset();
        // Covers a sign-in that is asked for before Awake has set the handle.
        if (!auth)
            auth = Ref<IBackend>(&Vendor::Backend());
        const BackendSignIn outcome = co_await auth->SignInAnonymously();
        switch (outcome.status) {
        case BackendTaskStatus::Cancelled:
            Log::Error("The anonymous sign-in was cancelled.");
            co_return false;
        case BackendTaskStatus::Faulted:
            Log::Error("The anonymous sign-in met an error: " + outcome.error);
            for (const std::string& inner : outcome.innerErrors)
                Log::Error("Inner exception: " + inner);
            co_return false;
        case BackendTaskStatus::Completed:
            user = outcome.userId;
            co_return true;
        }
        // A status outside the three cases counts as a failed sign-in.
        co_return false;
    }

    Task<> SignOutSDK() override {
        qLogger->LogWithTitle(std::string(cloudTitle), "Trying to log out", LoggerColor::BLUE);
        if (!app) {
            qLogger->LogWithTitle(std::string(cloudTitle), "The backend's application handle is missing",
                                  LoggerColor::RED);
            co_return;
        }
        if (auth)
            auth->SignOut();
        qLogger->LogWithTitle(std::string(cloudTitle), "Disposed", LoggerColor::BLUE);
        // With the handle cleared, a second call ends at the check above and does not ask the
        // backend again.
        app = nullptr;
    }
};

/// Switches the backend's crash reports on once the cloud has started; nothing switches them off.
class BackendCrashService final : public Component {
    Ref<ICloudInitializer> cloudInitializer;

public:
    COMPONENT(BackendCrashService, Component, OPTIONAL_SERVICE(cloudInitializer));

protected:
    void Awake() override {
        // The service is optional: without a cloud initializer this component leaves the backend's
        // crash settings untouched.
        if (cloudInitializer)
            cloudInitializer->OnInitializeCloudSuccessEvent.Subscribe(this, &BackendCrashService::Enable);
    }

private:
    void Enable() {
        Vendor::Backend().SetCrashCollection(true);
        Vendor::Backend().SetReportUncaughtAsFatal(true);
    }
};

/// A reaction to the application's exit. Nothing raises it yet.
class DOOnExitApplication : public Component {
public:
    COMPONENT(DOOnExitApplication, Component);

    virtual Task<> DOExitApplication() = 0;
};

class CloudSignoutOnExitApplication final : public DOOnExitApplication {
    Ref<ICloudAuthenticator> cloudAuthenticator;

public:
    COMPONENT(CloudSignoutOnExitApplication, DOOnExitApplication, SERVICE(cloudAuthenticator));

    Task<> DOExitApplication() override { co_await cloudAuthenticator->SignOut(); }
};

/// Testers' label of the storage identifier, which is the device's, not the backend user's.
class SetCloudIDOnTextOnCloudInitialized final : public OnCloudInitialized {
    Ref<ICloudStorageManager> cloudManager;
    Ref<Text> idText;

public:
    COMPONENT(SetCloudIDOnTextOnCloudInitialized, OnCloudInitialized, SERVICE(cloudManager), FIELD(idText));

protected:
    // Covers a label that is enabled after the success event, when CloudInitialized would no
    // longer run.
    void OnEnable() override { Show(); }
    void CloudInitialized() override { Show(); }

private:
    void Show() {
        if (!idText)
            return;
        if (std::string id = cloudManager->ID(); idText->GetText() != id)
            idText->SetText(std::move(id));
    }
};

/// Testers' tool that opens the cloud test scene; only the first one of a run survives scene loads.
class CloudToolInitializer final : public Component {
    Ref<InputField> input;
    Ref<Button> loginButton;
    std::string id;

public:
    COMPONENT(CloudToolInitializer, Component, FIELD(input), FIELD(loginButton), OPERATION(OnClickLogin));

    const std::string& ID() const { return id; }

    void OnClickLogin() {
        // Read before the load is started; without an input field the earlier id stays.
        if (input)
            id = input->GetText();
        Detach(Scenes::Load(std::string(cloudTestScene)));
    }

protected:
    void Awake() override {
        const Ref<CloudToolInitializer> first = Scenes::Find<CloudToolInitializer>();
        // The search may find this very component, which then stays, as it does when nothing is
        // found. A later copy destroys its object and returns before it subscribes to the button.
        if (first && first.Get() != this) {
            Owner().Destroy();
            return;
        }
        Owner().KeepAcrossLoads();
        if (loginButton)
            loginButton->onClick.Subscribe(this, &CloudToolInitializer::OnClickLogin);
    }
};

} // namespace Tolbarrows::Data::Cloud
