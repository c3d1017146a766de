/*
 * Loads small levels from inline YAML and checks how shocks, projectile hits, thrown items, water
 * contact, material swaps and colour mixing play out over simulated time. Both fixtures build on
 * LevelTest, whose helpers look objects up by path, raise named events and step the clock. Tasks
 * are mostly started detached and then moved on with Run or RunFrames, so each expectation depends
 * on how much time has been stepped before it. Observers subscribe before the first trigger,
 * because they have to record that trigger too.
 */
#include "ai/api/damage.h"
#include "environment/api/hit_contracts.h"
#include "environment/reactions/color_provider.h"
#include "interaction/api/collisions.h"
#include "interaction/api/items.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "platform/scene/asset.h"
#include "support/level_world.h"

namespace Testing {

/// An item that can be thrown.
class LevelTestThrowable final : public Component, public virtual IThrowable {
public:
    // Makes the class available to the level text under its own name, which is how Bottle gets it.
    COMPONENT(LevelTestThrowable, Component);
};

namespace {

// One level serves all the hazard tests. Bottle and Pebble differ only in LevelTestThrowable, so a
// different result when they strike Gong comes from that component.
class HazardsTest : public LevelTest {
protected:
    void SetUp() override {
        LoadLevel(R"(
- name: Fence
  components:
    - ElectrocutableBasic
    - AchieveCheckableEventOnElectrocuted: {checkableEventName: Live}
- name: Socket
  components:
    - ElectrocutableBasicTemp
    - AchieveCheckableEventOnElectrocuted: {checkableEventName: Sparks}
- name: Target
  components:
    - HittableByProjectilBasicTemp: {temp: 2}
    - AchieveCheckableEventOnHittedByProjectil: {checkableEventName: Struck}
- {name: Bottle, components: [BoxCollider, LevelTestThrowable]}
- {name: Pebble, components: [BoxCollider]}
- {name: Pond, components: [BoxCollider, Water]}
- {name: Gong, components: [HittableByThrowable]}
- {name: Ember, components: [DestroyOnCollisionWater]}
)");
    }
};

TEST_F(HazardsTest, APermanentShockIsRaisedOnceAndNeverRestored) {
    const Ref<IElectrocutable> fence = Get<IElectrocutable>("/Fence");
    int shocks = 0;
    fence->OnElectrocuted.Subscribe(&listener, [&] { ++shocks; });
    // Two shocks back to back with no frame between them: the repeat must be refused at the call
    // itself, not only after some time has passed.
    Detach(fence->Electrocute());
    Detach(fence->Electrocute());
    Run(20);
    EXPECT_EQ(shocks, 1);
    EXPECT_TRUE(fence->Electrocuted());
    EXPECT_TRUE(Achieved("Live"));
}

TEST_F(HazardsTest, ATimedShockIgnoresRepeatsUntilItsRecoveryAndACancelRestoresAtOnce) {
    const Ref<IElectrocutable> socket = Get<IElectrocutable>("/Socket");
    std::vector<std::string> told;
    socket->OnElectrocuted.Subscribe(&listener, [&] { told.push_back("shock"); });
    socket->OnTemporarilyElectrocuted.Subscribe(
        &listener, [&](float seconds) { told.push_back(std::to_string(static_cast<int>(seconds))); });
    socket->OnRestored.Subscribe(&listener, [&] { told.push_back("restored"); });
    Detach(socket->Electrocute());
    EXPECT_TRUE(Achieved("Sparks"));
    // The recovery runs 10 seconds from the first shock, and the repeat at 5 must not extend it.
    // At 5 + 4.8 = 9.8 nothing is restored yet; 0.4 later, at 10.2, it is. If the repeat restarted
    // the wait, the end would move to 15.
    Run(5);
    Detach(socket->Electrocute());
    Run(4.8f);
    EXPECT_EQ(told, (std::vector<std::string>{"shock", "10"}));
    Run(0.4f);
    EXPECT_EQ(told.back(), "restored");
    EXPECT_FALSE(Achieved("Sparks"));
    Run(1);
    Detach(socket->Electrocute());
    // The first cycle left shock, 10 and restored; the second adds shock and 10, which makes 5.
    // Both new entries must be there before a frame has run.
    EXPECT_EQ(told.size(), 5u) << "a new cycle";
    // The second recovery has only just begun, so a restore seen after one frame can come only
    // from the cancelled token and not from the 10 seconds running out.
    Resolve<ICancellationTokenProvider>()->CancelToken();
    RunFrames(1);
    EXPECT_FALSE(socket->Electrocuted()) << "a cancelled token restores at once";
    EXPECT_EQ(told.back(), "restored");
}

TEST_F(HazardsTest, ProjectilesThrownItemsAndWater) {
    const Ref<IHittableByProjectil> target = Get<IHittableByProjectil>("/Target");
    Detach(target->Hit());
    EXPECT_TRUE(target->IsHit());
    EXPECT_TRUE(Achieved("Struck"));
    // Target has temp: 2, so 2.2 seconds go just past its recovery and the event must have been
    // taken back.
    Run(2.2f);
    EXPECT_FALSE(Achieved("Struck"));

    const Ref<IHittable> gong = Get<IHittable>("/Gong");
    int rung = 0;
    gong->OnHit.Subscribe(&listener, [&] { ++rung; });
    // Builds the collision by hand and passes it straight to Gong's listener, so the result
    // depends only on the collider and the relative speed and not on a physics step.
    const auto strike = [&](const std::string& path, float speed) {
        Collision collision;
        collision.collider = Get<Collider>(path);
        collision.relativeVelocity = {0, speed, 0};
        At("/Gong")->Require<ICollisionListener>()->OnCollisionEnter(collision);
    };
    strike("/Bottle", 2);
    EXPECT_EQ(rung, 0) << "exactly 2 is not enough";
    strike("/Bottle", 2.01f);
    EXPECT_EQ(rung, 1);
    // Speed 30 is far above the limit of 2, so only the missing throwable can keep the count at 1.
    strike("/Pebble", 30);
    EXPECT_EQ(rung, 1) << "only thrown items";

    // Pebble has no Water and must leave Ember alone; Pond has it and must destroy Ember. The
    // frame after each call gives a destruction time to take effect, and the lookup by path then
    // throws because the object is gone.
    Collision splash;
    splash.collider = Get<Collider>("/Pebble");
    At("/Ember")->Require<IOnCollision>()->DoOnCollision(splash);
    RunFrames(1);
    EXPECT_NO_THROW(At("/Ember"));
    splash.collider = Get<Collider>("/Pond");
    At("/Ember")->Require<IOnCollision>()->DoOnCollision(splash);
    RunFrames(1);
    EXPECT_THROW(At("/Ember"), std::exception);
}

class VisualReactionsTest : public LevelTest {};

TEST_F(VisualReactionsTest, MaterialsChangeAfterTheirDelayAndTheSkinnedOneCatchesUp) {
    Content::Provide("materials/environment_red.yaml", "type: Material\ncolor: [1, 0, 0, 1]\n");
    LoadLevel(R"(
- name: Wall
  active: false
  components:
    - MeshRenderer
    - ChangeMaterialOnAchieveCheckableEvent: {eventToCheckName: Paint, changeMaterial: materials/environment_red, delay: 0.5}
- name: Skin
  active: false
  components:
    - SkinnedMeshRenderer
    - ChangeMaterialSkinRendererOnAchieveCheckableEvent: {eventToCheckName: Paint, changeMaterial: materials/environment_red}
- {name: Sparks, components: [ParticleSystem]}
- {name: Fountain, components: [EmitParticleSystemOnAchieveOrFailCheckableEvent: {ps: /Sparks, eventToCheckName: Pump}]}
)");
    // Paint is achieved while Wall and Skin are inactive. The two components must differ once they
    // are activated: the skinned one looks at the event's present state, the other waits for the
    // next achieve.
    Event("Paint")->Achieve();
    At("/Wall")->SetActive(true);
    At("/Skin")->SetActive(true);
    RunFrames(2);
    EXPECT_TRUE(Get<SkinnedMeshRenderer>("/Skin")->SharedMaterial()) << "already achieved: at once";
    EXPECT_FALSE(Get<MeshRenderer>("/Wall")->SharedMaterial()) << "an earlier achievement is not replayed";
    Event("Paint")->Achieve();
    // The delay is 0.5 seconds: at 0.3 the wall must still be bare, at 0.6 it must be red.
    Run(0.3f);
    EXPECT_FALSE(Get<MeshRenderer>("/Wall")->SharedMaterial());
    Run(0.3f);
    EXPECT_EQ(Get<MeshRenderer>("/Wall")->SharedMaterial()->color, Colors::red);

    const Ref<ParticleSystem> sparks = Get<ParticleSystem>("/Sparks");
    // The starting state is read rather than assumed, since the checks only need each notification
    // to flip it.
    const bool before = sparks->IsEmitting();
    Event("Pump")->Achieve();
    EXPECT_NE(sparks->IsEmitting(), before);
    Event("Pump")->Fail();
    EXPECT_EQ(sparks->IsEmitting(), before) << "an achieve and a fail flip it back";
}

TEST_F(VisualReactionsTest, AColourProviderMixesWithTheMaterialUnlessItIsWhite) {
    LoadLevel(R"(
- {name: Blue, components: [ColorProvider: {color: [0, 0, 1, 1]}]}
)");
    const Ref<Environmen::ColorProvider> provider = Get<Environmen::ColorProvider>("/Blue");
    // A new Material counts as white, so the 2 seconds are skipped and blue is there without a
    // frame being run.
    const Shared<Material> white = MakeShared<Material>();
    Detach(provider->SetMaterialColor(white, 2, true));
    EXPECT_EQ(white->color, Color(0, 0, 1, 1)) << "white takes the colour at once";

    const Shared<Material> red = MakeShared<Material>();
    red->color = Colors::red;
    // The mix ends midway between the material and the provider: red (1, 0, 0) and blue (0, 0, 1)
    // give (0.5, 0, 0.5). After 1 of the 2 seconds red must still be above 0.5, which shows that
    // the change is gradual. The task is kept so that its end can be awaited.
    const Task<> mixing = provider->SetMaterialColor(red, 2, true);
    Run(1);
    EXPECT_GT(red->color.r, 0.5f);
    Await(mixing);
    EXPECT_NEAR(red->color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(red->color.b, 0.5f, 1e-4f);

    // With a time of 0 the result is blue itself; another mix from (0.5, 0, 0.5) would give (0.25,
    // 0, 0.75).
    Detach(provider->SetMaterialColor(red, 0, true));
    EXPECT_EQ(red->color, Color(0, 0, 1, 1)) << "without a time the colour itself";
}

} // namespace
} // namespace Testing
