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
        const std::lock_guard guard(_lock);
        if (!_instance)
            _instance = Scenes::Find<T>();
        if (!_instance) {
            const Ref<SceneObject> object = SceneObject::Create(FullTypeName<T>() + " (Singleton)");
            _instance = object->Add<T>();
            object->KeepAcrossLoads();
        }
        return _instance;
    }

    static void DestroyInstance() {
        if (_instance) {
            _instance->Owner().Destroy();
            _instance = nullptr;
        }
    }

protected:
    void Awake() override {
        if (!_instance) {
            _instance = static_cast<T*>(this);
            Owner().KeepAcrossLoads();
        } else if (_instance.Get() != this) {
            Owner().Destroy();
        }
    }

private:
    // One of each per singleton type. Only the find-or-create takes the lock; its component's wake-up runs inside it.
    static inline Ref<T> _instance;
    static inline std::recursive_mutex _lock;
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
