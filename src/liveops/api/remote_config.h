#pragma once

#include "prelude.h"

#include <cstdint>
#include <stdexcept>
#include <typeinfo>
#include <variant>

namespace Tolbarrows::Data::Cloud::RemoteConfig {

/// The start-up of remote configuration; its event says that every value is ready to read.
class ICloudRemoteConfigInitializer : public virtual Object {
public:
    Event<> OnFetchAndActivateSuccessfulEvent;

    virtual Task<bool> Initialize() = 0;
};

/// One remote value as read: none, text, bool, double, int or long.
using RemoteConfigValue = std::variant<std::monostate, std::string, bool, double, int, std::int64_t>;

template <class T>
inline constexpr bool isRemoteConfigType =
    std::is_same_v<T, std::string> || std::is_same_v<T, bool> || std::is_same_v<T, double> || std::is_same_v<T, int> ||
    std::is_same_v<T, std::int64_t>;

/// The name of a value type in the loader's messages.
template <class T>
std::string RemoteConfigTypeName() {
    if constexpr (std::is_same_v<T, std::string>)
        return "String";
    else if constexpr (std::is_same_v<T, bool>)
        return "Boolean";
    else if constexpr (std::is_same_v<T, double>)
        return "Double";
    else if constexpr (std::is_same_v<T, int>)
        return "Int32";
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return "Int64";
    else
        return typeid(T).name();
}

/// Reads one remote value by name as string, bool, double, int or long; any other type throws
/// `std::logic_error`, which the caller meets.
class ICloudRemoteConfigLoader : public virtual Object {
public:
    /// False with the type's default written when the value is missing or does not parse.
    template <class T>
    bool TryLoadValue(std::string parameterName, T& value) {
        RemoteConfigValue read;
        const bool found = TryLoadVariant(typeid(T), RemoteConfigTypeName<T>(), std::move(parameterName), read);
        if constexpr (isRemoteConfigType<T>) {
            const T* typed = std::get_if<T>(&read);
            value = found && typed ? *typed : T{};
            return found && typed;
        } else {
            value = T{};
            return false;
        }
    }

protected:
    /// Fills `value` with the alternative of `type`; throws for a type it does not read.
    virtual bool TryLoadVariant(const std::type_info& type, std::string typeName, std::string parameterName,
                                RemoteConfigValue& value) = 0;
};

class FetchIntParameterOnCloudRemoteConfigInitialized;

/// Acts once on an int value of remote configuration: the fetch component on its own object names the parameter and
/// raises its event only when the parameter is present.
class DoOnFetchIntParameterOnCloudRemoteConfig : public Component {
protected:
    Ref<FetchIntParameterOnCloudRemoteConfigInitialized> intRemoteConfigListener;

    void Awake() override;
    void OnDestroy() override;

    virtual void DOOnFetchIntParameter(int value) = 0;

public:
    COMPONENT(DoOnFetchIntParameterOnCloudRemoteConfig, Component);
};

} // namespace Tolbarrows::Data::Cloud::RemoteConfig
