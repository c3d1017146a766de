#pragma once

#include "prelude.h"

#include <mutex>

namespace Tolbarrows::Utils {

/// The full name of a type as the log and the scene tree show it: "Tolbarrows.Utils.CloudConfigManager".
template <class T>
std::string FullTypeName() {
    // Clang writes "[T = Tolbarrows::Utils::CloudConfigManager]" at the end of the function's name.
    const std::string_view signature = __PRETTY_FUNCTION__;
    const std::size_t start = signature.rfind("T = ") + 4;
    return Strings::ReplaceAll(signature.substr(start, signature.rfind(']') - start), "::", ".");
}

/// A component that exists once across scene loads, found in the scene or made on first use. A second one that wakes
/// destroys its own object, so put nothing else on a singleton's object.
template <class T>
class Singleton : public Component {
public:
    DESCRIBE(Component);

    static Ref<T> Instance() {
        const std::lock_guard guard(Lock());
        Ref<T>& instance = Stored();
        if (!instance)
            instance = Scenes::Find<T>();
        if (!instance) {
            const Ref<SceneObject> object = SceneObject::Create(FullTypeName<T>() + " (Singleton)");
            instance = object->Add<T>();
            object->KeepAcrossLoads();
        }
        return instance;
    }

    static void DestroyInstance() {
        Ref<T>& instance = Stored();
        if (instance) {
            instance->Owner().Destroy();
            instance = nullptr;
        }
    }

protected:
    void Awake() override {
        Ref<T>& instance = Stored();
        if (!instance) {
            instance = static_cast<T*>(this);
            Owner().KeepAcrossLoads();
        } else if (instance.Get() != this) {
            Owner().Destroy();
        }
    }

private:
    static Ref<T>& Stored() {
        static Ref<T> instance;
        return instance;
    }
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex lock;
        return lock;
    }
};

/// The remote configuration's singleton, destroyed before the launcher scene loads again.
class CloudConfigManager final : public Singleton<CloudConfigManager> {
public:
    COMPONENT(CloudConfigManager, Singleton<CloudConfigManager>);
};

/// The local configuration's singleton, destroyed with the remote one.
class LocalConfigManager final : public Singleton<LocalConfigManager> {
public:
    COMPONENT(LocalConfigManager, Singleton<LocalConfigManager>);
};

} // namespace Tolbarrows::Utils
