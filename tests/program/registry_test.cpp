#include "support/engine_test.h"

namespace Testing {
namespace {

struct RegistryTest : EngineTest {};

// Every component that content files can name must survive being made with its defaults, run and destroyed. It may
// complain in the log; it may not crash.
TEST_F(RegistryTest, EveryComponentLivesAndDiesWithItsDefaults) {
    KeepErrorsOnly();
    Load("- {name: Ground}");
    for (const RegisteredType* type : TypeRegistry::All()) {
        if (type->isAsset || !type->create)
            continue;
        const Shared<Object> instance = type->create();
        const Shared<Component> component = instance.As<Component>();
        if (!component)
            continue;
        SCOPED_TRACE(type->name);
        const Ref<SceneObject> object = SceneObject::Create(std::string(type->name) + "Probe");
        object->AddComponent(component);
        RunFrames(3);
        // Some destroy their own object, as designers ask them to.
        if (object)
            object->Destroy();
        RunFrames();
        EXPECT_FALSE(object);
    }
    TakeErrors();
}

} // namespace
} // namespace Testing
