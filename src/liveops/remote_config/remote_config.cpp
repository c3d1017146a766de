/*
 * Brings remote configuration values from the backend to the components that act on them. The
 * cloud start-up starts the initializer, which registers defaults, fetches, activates and then
 * raises its event. Fetch components subscribed to that event read their parameter through the
 * loader, which turns the backend's text into a typed value. A value that is found and parses goes
 * out through the fetch component's own event to a DoOnFetch component on the same owner. Nothing
 * here replays an event, so both subscriptions, made in Awake, must be in place before the
 * initializer finishes.
 */
#include "liveops/remote_config/remote_config.h"

#include "liveops/cloud/cloud_startup.h"
#include "platform/input/device.h"
#include "platform/services/vendor.h"

#include <charconv>

namespace Tolbarrows::Data::Cloud::RemoteConfig {

namespace {

constexpr std::string_view exampleName = "Example";

// Ignores case and surrounding blanks, so " TRUE " gives true. Other spellings, such as "1", "yes"
// or an empty text, give nothing rather than false, which lets the loader report them.
std::optional<bool> ParseBool(std::string_view text) {
    const std::string word = Strings::ToLower(Strings::Trim(text));
    if (word == "true")
        return true;
    if (word == "false")
        return false;
    return std::nullopt;
}

/// A 32-bit decimal integer with an optional sign; "4.2" and "1e3" are not.
std::optional<int> ParseInt32(std::string_view text) {
    text = Strings::Trim(text);
    // std::from_chars takes a leading minus but not a plus, so "+42" has to lose its sign first.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so "4.2"
    // would read as 4 without the check that the whole text was consumed. A number outside the
    // range of int, such as 2147483648, comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Text for the log lines. The bool case has to stand before the general one to print True or
// False; a variant that holds nothing gives an empty text.
std::string ValueText(const RemoteConfigValue& value) {
    return std::visit(
        [](const auto& held) -> std::string {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<Held, std::string>)
                return held;
            else if constexpr (std::is_same_v<Held, bool>)
                return held ? "True" : "False";
            else
                return Format("{0}", held);
        },
        value);
}

} // namespace

// Listeners are told before the task completes, and only when InitializeSDK gave true. On false
// there is no event, so no fetch component reads anything.
Task<bool> CloudRemoteConfigInitializerBase::Initialize() {
    const bool ready = co_await InitializeSDK();
    if (ready) {
        Log::Info("CLOUD - REMOTE CONFIG - OnFetchAndActivateSuccessful");
        OnFetchAndActivateSuccessfulEvent();
    }
    co_return ready;
}

/// Hands the backend its defaults, fetches fresh values and activates them; ready whatever the fetch gave.
class BackendRemoteConfigInitializer final : public CloudRemoteConfigInitializerBase {
    Ref<IBackend> app;
    Ref<IBackend> remoteConfig;

public:
    COMPONENT(BackendRemoteConfigInitializer, CloudRemoteConfigInitializerBase);

protected:
    Task<bool> InitializeSDK() override {
        app = Ref<IBackend>(&Vendor::Backend());
        std::vector<std::pair<std::string, std::string>> defaults{{"Version", Device::ApplicationVersion()},
                                                                  {std::string(exampleName), std::string(exampleName)}};
        remoteConfig = Ref<IBackend>(&Vendor::Backend());
        // The defaults go in before the fetch, so that listeners have something to read when it
        // fails. The result of Fetch is dropped for the same reason: this method gives true either
        // way, and Initialize then raises the event.
        co_await remoteConfig->SetRemoteDefaults(std::move(defaults));
        co_await Fetch();
        co_return true;
    }

private:
    Task<bool> Fetch() {
        if (!app) {
            Log::Error("The remote configuration must not be used before the backend is initialised.");
            co_return false;
        }
        Log::Info("Fetching data...");
        co_await remoteConfig->FetchRemote(0);
        co_return co_await Activate();
    }

    // Judges the fetch by the backend's record of the last one, since Fetch keeps no result of its
    // own. With any status but Success nothing is activated, and the values stay as they were.
    Task<bool> Activate() {
        const RemoteFetchInfo info = remoteConfig->LastFetch();
        if (info.status != RemoteFetchStatus::Success)
            co_return false;
        co_await remoteConfig->ActivateRemote();
        Log::Info(Format("Remote data loaded and ready (last fetch time {0}).", info.time.ToIso8601()));
        co_return true;
    }
};

/// Reads the backend's defaults and activated values.
class BackendRemoteConfigLoader final : public CloudRemoteConfigLoaderBase {
public:
    COMPONENT(BackendRemoteConfigLoader, CloudRemoteConfigLoaderBase);

protected:
    // The requested type picks the conversion, and typeName serves only the exception's text. For
    // the text "4.2", a request for a string succeeds, while one for an int logs an error, empties
    // the value and returns false.
    bool TryLoadVariant(const std::type_info& type, std::string typeName, std::string parameterName,
                        RemoteConfigValue& value) override {
        // Held as a local map, so that the iterator and the reference taken from it below stay
        // valid until the method returns.
        const std::map<std::string, RemoteValue> values = Vendor::Backend().RemoteValues();
        const auto found = values.find(parameterName);
        const auto fail = [&](std::string message) {
            Log::Error(message);
            value = {};
            return false;
        };
        // An unsupported type is a mistake in the calling code, so it throws, even when the
        // parameter is missing too. Missing or unreadable data is only logged and reported as
        // false.
        if (type != typeid(std::string) && type != typeid(bool) && type != typeid(double) && type != typeid(int) &&
            type != typeid(std::int64_t))
            throw std::logic_error("El tipo " + typeName + " no es soportado.");
        if (found == values.end())
            return fail(Format("The remote parameter {0} was not found.", parameterName));
        const RemoteValue& remote = found->second;
        if (type == typeid(std::string)) {
            value = remote.text;
        } else if (type == typeid(bool)) {
            const auto parsed = ParseBool(remote.text);
            if (!parsed)
                return fail(Format("The remote parameter {0} is not a bool.", parameterName));
            value = *parsed;
        } else if (type == typeid(double)) {
            value = remote.AsDouble();
        } else if (type == typeid(int)) {
            const auto parsed = ParseInt32(remote.text);
            if (!parsed)
                return fail(Format("The remote parameter {0} is not an int.", parameterName));
            value = *parsed;
        } else {
            // Only std::int64_t is left here, because the check above let no other type through. A
            // type added to that check needs its own branch, or it would be read as a long.
            value = remote.AsLong();
        }
        return true;
    }
};

/// Starts remote configuration when the cloud start-up succeeded.
class InitializeRemoteConfigOnCloudInitialized final : public OnCloudInitialized {
    Ref<ICloudRemoteConfigInitializer> remoteConfigInitializer;

public:
    COMPONENT(InitializeRemoteConfigOnCloudInitialized, OnCloudInitialized, SERVICE(remoteConfigInitializer));

protected:
    // Nobody awaits the detached task or sees its bool; the outcome reaches listeners through the
    // initializer's event.
    void CloudInitialized() override { Detach(remoteConfigInitializer->Initialize()); }
};

// The member pointer names a virtual function, so the event calls the subclass's override.
void OnCloudRemoteConfigInitialized::Awake() {
    cloudRemoteConfig->OnFetchAndActivateSuccessfulEvent.Subscribe(
        this, &OnCloudRemoteConfigInitialized::DOOnCloudRemoteConfigInitialized);
}

template <class T>
void FetchParameterOnCloudRemoteConfigInitialized<T>::DOOnCloudRemoteConfigInitialized() {
    T value{};
    if (!cloudRemoteConfigLoader->TryLoadValue<T>(parameterName, value))
        return;
    Log::Info("GOT RESULT, " + parameterName + ": " + ValueText(value));
    OnFetchParameterEvent(value);
}

// Both values are read before anything is logged or raised, so listeners never get half a pair.
// When the first fails, the second is not even looked up.
template <class T1, class T2>
void FetchMultipleParameterOnCloudRemoteConfigInitialized<T1, T2>::DOOnCloudRemoteConfigInitialized() {
    T1 first{};
    if (!cloudRemoteConfigLoader->TryLoadValue<T1>(parameterName1, first))
        return;
    T2 second{};
    if (!cloudRemoteConfigLoader->TryLoadValue<T2>(parameterName2, second))
        return;
    Log::Info("GOT RESULT, " + parameterName1 + ": " + ValueText(first));
    Log::Info("GOT RESULT, " + parameterName2 + ": " + ValueText(second));
    OnFetchParameterEvents(first, second);
}

// The template bodies live in this source file, so other files can link only against the types
// instantiated here. A fetch component for a new type needs its own line.
template class FetchParameterOnCloudRemoteConfigInitialized<bool>;
template class FetchParameterOnCloudRemoteConfigInitialized<int>;
template class FetchParameterOnCloudRemoteConfigInitialized<std::string>;
template class FetchMultipleParameterOnCloudRemoteConfigInitialized<std::string, std::string>;

void DoOnFetchIntParameterOnCloudRemoteConfig::Awake() {
    intRemoteConfigListener = Owner().Find<FetchIntParameterOnCloudRemoteConfigInitialized>();
    if (intRemoteConfigListener)
        intRemoteConfigListener->OnFetchParameterEvent.Subscribe(
            this, &DoOnFetchIntParameterOnCloudRemoteConfig::DOOnFetchIntParameter);
}

// Takes back the subscription with the same object and method that Awake gave. The listener is
// null when Awake found no fetch component, and then there is nothing to undo.
void DoOnFetchIntParameterOnCloudRemoteConfig::OnDestroy() {
    if (intRemoteConfigListener)
        intRemoteConfigListener->OnFetchParameterEvent.Unsubscribe(
            this, &DoOnFetchIntParameterOnCloudRemoteConfig::DOOnFetchIntParameter);
}

void DoOnFetchBoolParameterOnCloudRemoteConfig::Awake() {
    boolRemoteConfigListener = Owner().Find<FetchBoolParameterOnCloudRemoteConfigInitialized>();
    if (boolRemoteConfigListener)
        boolRemoteConfigListener->OnFetchParameterEvent.Subscribe(
            this, &DoOnFetchBoolParameterOnCloudRemoteConfig::DOOnFetchBoolParameter);
}

void DoOnFetchStringParameterOnCloudRemoteConfig::Awake() {
    stringRemoteConfigListener = Owner().Find<FetchStringParameterOnCloudRemoteConfigInitialized>();
    if (stringRemoteConfigListener)
        stringRemoteConfigListener->OnFetchParameterEvent.Subscribe(
            this, &DoOnFetchStringParameterOnCloudRemoteConfig::DOOnFetchStringParameter);
}

// The listener field has the same name as in the one-string class but another type, whose event
// delivers both texts in one call.
void DoOnFetchMultipleStringParameterOnCloudRemoteConfig::Awake() {
    stringRemoteConfigListener = Owner().Find<FetchMultipleStringParameterOnCloudRemoteConfigInitialized>();
    if (stringRemoteConfigListener)
        stringRemoteConfigListener->OnFetchParameterEvents.Subscribe(
            this, &DoOnFetchMultipleStringParameterOnCloudRemoteConfig::DOOnFetchMultipleStringParameter);
}

} // namespace Tolbarrows::Data::Cloud::RemoteConfig
