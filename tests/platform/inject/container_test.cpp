/*
 * Loads small scenes and checks how the container fills the services that components ask for.
 * TestInstaller binds a clock, an alarm made from a template and two bells; User and Needy then
 * name the services they want, and the tests look at what arrived. Clock and Alarm need each
 * other, so their numbers also show whether both were wired before Awake ran. Templates must be
 * provided and the installer's scene loaded before a service can resolve.
 */
#include "support/engine_test.h"

namespace Testing {
namespace {

// The virtual base lets a class join several such interfaces and still hold a single Object.
struct IClock : virtual Object {
    virtual int Tick() = 0;
};
struct IAlarm : virtual Object {
    virtual int Rings() const = 0;
};
struct IBell : virtual Object {
    virtual std::string Sound() const = 0;
};
struct IAbsent : virtual Object {};

/// A plain service that needs another, which needs it back.
class Clock final : public Service, public virtual IClock {
public:
    Ref<IAlarm> alarm;
    int initialized = 0;
    // Static, so it outlives a test and counts the clocks made by all containers.
    static inline int made = 0;
    Clock() { ++made; }
    // With the template's alarm this is 4 + 1 = 5; -1 means the alarm was not filled in.
    int Tick() override { return alarm ? alarm->Rings() + 1 : -1; }
    void Initialize() override { ++initialized; }
    DESCRIBE(Service, SERVICE(alarm));
};

/// A component service made from a template.
class Alarm final : public Component, public virtual IAlarm {
public:
    COMPONENT(Alarm, Component, FIELD(rings), SERVICE(clock));
    // The default differs from the template's 4, so a tick of 3 would show that the template's
    // value was not applied.
    int rings = 2;
    Ref<IClock> clock;
    // Tells the failures apart: -100 means Awake never ran, -10 that it ran without a clock, -1
    // that the clock had no alarm yet.
    int awakeTicks = -100;
    void Awake() override { awakeTicks = clock ? clock->Tick() : -10; }
    int Rings() const override { return rings; }
};

class Bell final : public Service, public virtual IBell {
public:
    explicit Bell(std::string sound = "ding") : sound(std::move(sound)) {}
    std::string sound;
    std::string Sound() const override { return sound; }
};

/// Binds what the tests resolve.
class TestInstaller final : public Installer {
public:
    COMPONENT(TestInstaller, Installer, FIELD(alarmTemplate));
    Ref<SceneObject> alarmTemplate;

    // IBell is bound twice on purpose: a list receives both in this order, while a single request
    // gets the last.
    void InstallBindings(Container& container) override {
        container.Bind<IClock>().To<Clock>();
        container.Bind<IAlarm>().FromTemplate(alarmTemplate).Eager();
        container.Bind<IBell>().FromFactory([](Container&) { return MakeShared<Bell>("ding"); });
        container.Bind<IBell>().FromFactory([](Container&) { return MakeShared<Bell>("dong"); });
    }
};

/// Something in the scene that asks for services.
class User final : public Component {
public:
    COMPONENT(User, Component, SERVICE(clock), SERVICE(bells), OPTIONAL_SERVICE(missing), SERVICE(container));
    Ref<IClock> clock;
    List<Ref<IBell>> bells;
    // Nothing binds IAbsent; being optional keeps this empty without an error, whereas Needy's
    // plain request logs one.
    Ref<IAbsent> missing;
    Ref<Container> container;
};

class Needy final : public Component {
public:
    COMPONENT(Needy, Component, SERVICE(absent));
    Ref<IAbsent> absent;
};

struct ContainerTest : EngineTest {
    ContainerTest() {
        // The fixture is built anew for each test, but the static count is not, so it starts again
        // from zero here.
        Clock::made = 0;
        Content::Provide("templates/test/alarm.yaml", "components: [{Alarm: {rings: 4}}]");
    }
};

TEST_F(ContainerTest, ServicesResolveInCirclesAndWakeWithTheirServices) {
    Load(R"(
- name: Installers
  components: [{TestInstaller: {alarmTemplate: template:test/alarm}}]
- name: User
  components: [User]
)");
    const Ref<User> user = Get<User>("/User");
    ASSERT_TRUE(user->clock);
    EXPECT_EQ(user->clock->Tick(), 5);
    EXPECT_EQ(Clock::made, 1) << "one instance per binding";
    const Ref<Alarm> alarm = Resolve<IAlarm>().As<Alarm>();
    ASSERT_TRUE(alarm);
    EXPECT_EQ(alarm->awakeTicks, 5) << "the alarm woke after both had their services";
    // Clock inherits IClock virtually, and C++ allows no static_cast down from a virtual base.
    EXPECT_EQ(dynamic_cast<Clock*>(user->clock.Get())->initialized, 1);
    EXPECT_EQ(user->bells.Count(), 2);
    EXPECT_EQ(user->bells[0]->Sound(), "ding");
    EXPECT_EQ(Resolve<IBell>()->Sound(), "dong") << "the latest binding answers";
    EXPECT_FALSE(user->missing) << "an optional service that nothing binds stays empty, quietly";
    EXPECT_EQ(user->container, Context());
}

TEST_F(ContainerTest, AMissingBindingNamesTheServiceAndWhoAsked) {
    Load("- {name: Asker, components: [Needy]}");
    // A failed request during loading is logged and the load goes on; asking the container
    // directly, as below, throws instead.
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr("IAbsent"));
    EXPECT_THAT(errors[0], testing::HasSubstr("/Asker"));
    EXPECT_THROW(Context()->Resolve<IAbsent>(), std::runtime_error);
}

TEST_F(ContainerTest, AnAdditiveSceneSeesTheServicesOfTheFirstAndCanRebind) {
    Load(R"(- {name: Installers, components: [{TestInstaller: {alarmTemplate: template:test/alarm}}]})", "Base");
    Load("- {name: User, components: [User]}", "Added");
    EXPECT_TRUE(Get<User>("/User")->clock);

    Context()->Rebind<IBell>().FromInstance(MakeShared<Bell>("clang").Get());
    // FromInstance does not own: keep the bell alive in the test.
    const Shared<Bell> bell = MakeShared<Bell>("clang");
    // The container holds just the pointer, so the bell must outlive the lookup that follows.
    Context()->Rebind<IBell>().FromInstance(bell.Get());
    EXPECT_EQ(Resolve<IBell>()->Sound(), "clang");

    // The copy is made from the second scene's object, yet the clock comes from the installer of
    // the first.
    const Ref<SceneObject> copy = Context()->Instantiate(At("/User"));
    EXPECT_TRUE(copy->Require<User>()->clock) << "an injected copy has its services before it wakes";
}

} // namespace
} // namespace Testing
