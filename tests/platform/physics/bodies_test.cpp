#include "support/engine_test.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace Testing {
namespace {

/// Counts the contacts that a component hears on its object.
class ContactCounter final : public Component, public ICollisionListener {
public:
    COMPONENT(ContactCounter, Component);

    void OnCollisionEnter(const Collision& collision) override {
        ++enters;
        first = collision;
    }
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision&) override { ++exits; }

    int enters = 0;
    int stays = 0;
    int exits = 0;
    Collision first;
};

const char* const floorYaml = R"(
- name: Floor
  position: [0, -0.5, 0]
  components:
    - BoxCollider: {size: [20, 1, 20]}
)";

class BodiesTest : public EngineTest {};

TEST_F(BodiesTest, ADroppedBoxComesToRestOnTheFloorAndReportsTheImpact) {
    Load(std::string(floorYaml) + R"(
- name: Crate
  position: [0, 3, 0]
  components:
    - BoxCollider: {size: 1}
    - Rigidbody: {mass: 2}
    - ContactCounter
)");
    const Ref<Rigidbody> body = Get<Rigidbody>("/Crate");
    const Ref<ContactCounter> counter = Get<ContactCounter>("/Crate");
    Run(3);
    EXPECT_THAT(At("/Crate")->Position(), IsNear(Vector3(0, 0.5f, 0), 0.02f));
    EXPECT_NEAR(glm::length(body->Velocity()), 0, 0.05f);
    EXPECT_EQ(counter->enters, 1);
    EXPECT_GT(counter->stays, 10);
    EXPECT_EQ(counter->exits, 0);
    const Collision& impact = counter->first;
    EXPECT_EQ(impact.collider, Get<BoxCollider>("/Floor"));
    EXPECT_EQ(impact.object, At("/Floor"));
    ASSERT_FALSE(impact.contacts.Empty());
    EXPECT_THAT(impact.contacts[0].normal, IsNear(Vectors::up, 1e-3f));
    // It fell about 2.5 m: some 7 m/s, straight down onto it.
    EXPECT_NEAR(impact.relativeVelocity.y, 7, 0.6f);
    EXPECT_GT(impact.impulse.y, 0);
}

} // namespace
} // namespace Testing
