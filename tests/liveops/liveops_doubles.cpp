/*
 * Replaces the advert, settings and analytics services with recording ones and turns start-up
 * events into short texts. The installer binds the recorders to the interfaces, so code that asks
 * for an interface gets a recorder. The component writes to the shared list LiveopsDoubles::notes,
 * and because tests compare such texts literally and in order, a changed wording here breaks them.
 */
#include "cloud_fixture.h"

namespace Testing {
namespace {

class LiveopsTestDoubles final : public Installer {
public:
    COMPONENT(LiveopsTestDoubles, Installer);

    void InstallBindings(Container& container) override {
        container.Bind<IAdsIVDisplayer>().To<RecordingIVDisplayer>();
        container.Bind<IAdsAOADisplayer>().To<RecordingAOADisplayer>();
        container.Bind<ISettings>().To<RecordingSettings>();
        container.Bind<Tolbarrows::Data::Cloud::Analytics::IAnalyticsManager>().To<RecordingAnalytics>();
    }
};

/// Notes each event of the sign-in, the start-up and remote configuration.
class StartUpRecorder final : public Component {
    Ref<ICloudAuthenticator> authenticator;
    Ref<ICloudInitializer> initializer;
    Ref<ICloudRemoteConfigInitializer> remoteConfig;

public:
    COMPONENT(StartUpRecorder, Component, SERVICE(authenticator), SERVICE(initializer), SERVICE(remoteConfig));

protected:
    void Awake() override {
        // Builds a handler that holds its own copy of the text, so it stays valid after Awake has
        // returned.
        const auto note = [](std::string text) { return [text] { LiveopsDoubles::notes.push_back(text); }; };
        authenticator->OnSignInSuccessEvent.Subscribe(this, note("sign-in success"));
        authenticator->OnSignInFailureEvent.Subscribe(this, note("sign-in failure"));
        // Crash collection is read when the event fires, not when subscribing, so the note tells
        // whether it was already on at that moment.
        initializer->OnInitializeCloudSuccessEvent.Subscribe(this, [] {
            LiveopsDoubles::notes.push_back(Vendor::Backend().CrashCollection() ? "cloud success, crash reports on"
                                                                                : "cloud success");
        });
        initializer->OnInitializeCloudFailedEvent.Subscribe(this, note("cloud failed"));
        remoteConfig->OnFetchAndActivateSuccessfulEvent.Subscribe(this, note("remote ready"));
    }
};

} // namespace
} // namespace Testing
