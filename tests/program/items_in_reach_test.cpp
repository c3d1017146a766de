// Every place where an item may lie in the Waterworks, played as a player plays it: standing or crouched at arm's
// length, from every side he can stand on, what he sees under the dot he is offered, and E takes it.

#include "session_world.h"

#include "app/api/item_assets.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"
#include "player/api/hands.h"
#include "puzzles/api/items_facade.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Items::Spawn::IItemsFacade;

struct ItemsInReachTest : RealSessionTest {
    /// The pixels around the dot, as drawn now.
    static std::vector<Color> UnderTheDot() {
        int width = 0, height = 0;
        const std::vector<Color> screen = Render::ReadScreen(width, height);
        std::vector<Color> around;
        for (int y = height / 2 - 4; y <= height / 2 + 4; ++y)
            for (int x = width / 2 - 4; x <= width / 2 + 4; ++x)
                around.push_back(screen[static_cast<std::size_t>(y * width + x)]);
        return around;
    }
    /// Whether the item itself is drawn under the dot: the frame changes there when it is taken away.
    static bool SeenUnderTheDot(SceneObject& item) {
        const std::vector<Color> with = UnderTheDot();
        item.SetActive(false);
        const std::vector<Color> without = UnderTheDot();
        item.SetActive(true);
        float change = 0;
        for (std::size_t pixel = 0; pixel < with.size(); ++pixel)
            change += std::abs(with[pixel].r - without[pixel].r) + std::abs(with[pixel].g - without[pixel].g) +
                      std::abs(with[pixel].b - without[pixel].b);
        return change > 0.3f;
    }
    /// A small thing drawn just over the item, such as a book propped over it, which hides it and has no collider to
    /// stop the aim: the item's own parts and the things it lies on do not count.
    static std::string DrawnOver(const SceneObject& item) {
        const Vector3 over = item.Position() + Vector3(0, 0.06f, 0);
        for (const Ref<Renderer>& renderer : Scenes::FindAll<Renderer>()) {
            const SceneObject& owner = renderer->Owner();
            const Bounds bounds = renderer->WorldBounds();
            const Vector3 size = bounds.Size();
            if (&owner == &item || owner.IsChildOf(item) || !owner.ActiveInHierarchy() || size.x > 1 || size.y > 1 ||
                size.z > 1)
                continue;
            if (bounds.Contains(over))
                return owner.Path();
        }
        return {};
    }
    void Lay(SceneObject& item, Vector3 at, Vector3 degrees) {
        item.SetPositionAndRotation(at, Maths::FromEuler(degrees));
        if (const Ref<Rigidbody> body = item.Find<Rigidbody>())
            body->SetVelocity({});
        Run(1);
    }
};

TEST_F(ItemsInReachTest, AnItemSeenUnderTheDotAtArmsLengthIsOfferedWhereverItLiesAndETakesIt) {
    Launch();
    AnswerTheAge();
    StartGame("Easy");
    At("/Warden")->SetActive(false);
    const Ref<IItemsFacade> facade = Resolve<IItemsFacade>();
    int places = 0;
    for (const char* asset : {"Key", "CutterJaws", "CutterHandles", "Taser"}) {
        const Ref<ItemDataAsset> data = Content::Load<ItemDataAsset>(std::string("data/items#") + asset);
        const Ref<SceneObject> item = facade->GetGameplayItem(data->Name(), true, true);
        ASSERT_TRUE(item) << asset;
        // The key's glint is drawn over the dark, whatever lies in front: only the iron itself counts as seen.
        if (const Ref<SceneObject> glint = item->FindChild("Glint"))
            glint->SetActive(false);
        for (const ItemSpawnLocationData& location : data->Locations())
            for (const ItemSpawnPositionData& position : location.positions) {
                const Ref<SceneObject> holder = position.guid ? Object(position.guid->path.substr(1)) : nullptr;
                const Vector3 at = holder ? holder->TransformPoint(position.position) : position.position;
                const Vector3 turned =
                    holder ? glm::degrees(glm::eulerAngles(holder->Rotation())) + position.rotation : position.rotation;
                SCOPED_TRACE(std::string(asset) + " at " + ToString(at));
                ++places;
                Lay(*item, at, turned);
                const Vector3 lies = item->Position();
                EXPECT_EQ(DrawnOver(*item), "") << "something lies over it";
                const float floor = lies.y >= 3.3f ? 3.4f : 0;
                int seen = 0;
                bool taken = false;
                // At arm's length, or a little farther where the furniture it lies on keeps the player off.
                for (int side = 0; side < 16; ++side) {
                    const float angle = glm::radians(45.0f * static_cast<float>(side % 8));
                    const float away = side < 8 ? 0.8f : 1.1f;
                    if (side == 8 && seen > 0)
                        break;
                    const Vector3 feet(lies.x + away * std::sin(angle), floor, lies.z + away * std::cos(angle));
                    Stand(feet);
                    // Where the furniture or a wall leaves no room to stand, the player is pushed off: no side.
                    const Vector3 body = ObjectOf(Player())->Position();
                    if (glm::distance(Vector2(body.x, body.z), Vector2(feet.x, feet.z)) > 0.05f)
                        continue;
                    LookAt(lies, 3);
                    if (!SeenUnderTheDot(*item))
                        continue;
                    ++seen;
                    RunFrames(3);
                    const bool offered =
                        Aims(item) && Shown(Player()->ItemsSelector()->ItemSelected()->LocalizedName());
                    EXPECT_TRUE(offered) << "at side " << side << ": seen under the dot, not offered";
                    if (offered && !taken) {
                        KeepScreenshot(std::string(asset) + "-" + std::to_string(places));
                        Press(Key::E);
                        taken = RunUntil([&] { return ObjectOf(Player()->ItemsGrabber()->CurrentItem()) == item; }, 3);
                        EXPECT_TRUE(taken) << "E takes it";
                        Run(0.5f);
                        Press(Key::Q);
                        Run(0.5f);
                        Lay(*item, at, turned);
                    }
                }
                EXPECT_GT(seen, 0) << "seen from no side at arm's length";
            }
    }
    EXPECT_EQ(places, 14);
}

} // namespace
} // namespace Testing
