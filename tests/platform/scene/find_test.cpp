/*
 * Checks that scene searches return components in tree order: an object's own before its
 * children's, siblings in their order, one loaded scene after another. `Labels` turns a search
 * into a list of names, which the test compares after loading, rearranging, destroying and
 * unloading objects.
 */
#include "support/engine_test.h"

namespace Testing {
namespace {

struct ITagged : public virtual Object {
    virtual std::string Label() const = 0;
};

class Tagged : public Component, public virtual ITagged {
public:
    COMPONENT(Tagged, Component, FIELD(label));
    std::string label;
    std::string Label() const override { return label; }
};

/// Another class of the same interface, so that a search spans two kinds.
class OtherTagged final : public Component, public virtual ITagged {
public:
    COMPONENT(OtherTagged, Component, FIELD(label));
    std::string label;
    std::string Label() const override { return label; }
};

// `T` may be a component class or the interface `ITagged`, since the result needs nothing beyond
// `Label()`.
template <class T>
std::vector<std::string> Labels(bool includeInactive = false) {
    std::vector<std::string> labels;
    for (const Ref<T>& found : Scenes::FindAll<T>(includeInactive))
        labels.push_back(found->Label());
    return labels;
}

using Strings = std::vector<std::string>;

struct FindTest : EngineTest {};

TEST_F(FindTest, SearchesByTypeFollowTheScenesTreesWhateverOrderTheComponentsCameIn) {
    Load(R"(
- name: First
  components: [{Tagged: {label: first}}]
  children:
    - name: Dark
      active: false
      components: [{OtherTagged: {label: dark}}]
      children: [{name: Below, components: [{Tagged: {label: below}}]}]
    - name: Pair
      components: [{OtherTagged: {label: pairA}}, {Tagged: {label: pairB}}]
- {name: Last, components: [{Tagged: {label: last}}]}
)",
         "Main");
    Load("- {name: Added, components: [{OtherTagged: {label: added}}]}", "Extra");
    EXPECT_EQ(Labels<ITagged>(), (Strings{"first", "pairA", "pairB", "last", "added"}));
    // `below` is missing from the search above although Below is not switched off itself: an
    // inactive parent hides its whole subtree.
    EXPECT_EQ(Labels<ITagged>(true), (Strings{"first", "dark", "below", "pairA", "pairB", "last", "added"}));
    EXPECT_EQ(Labels<Tagged>(), (Strings{"first", "pairB", "last"}));

    // Made later, moved about, taken off: the order is the tree's now, not the order of making.
    const Ref<SceneObject> late = SceneObject::Create("Late", At("/First"));
    late->Add<Tagged>()->label = "late";
    late->SetSiblingIndex(0);
    At("/First/Dark")->SetActive(true);
    At("/First/Pair")->SetParent(At("/Last"));
    Get<Tagged>("/Last/Pair")->DestroyComponent();
    // A destroyed component goes when the frame ends, so a frame must pass before `pairB` drops
    // out of the search.
    RunFrames();
    EXPECT_EQ(Labels<ITagged>(), (Strings{"first", "late", "dark", "below", "last", "pairA", "added"}));
    EXPECT_EQ(Scenes::Find<ITagged>()->Label(), "first");

    // The copy includes the child Pair, hence the second `last` and `pairA` below.
    const Ref<SceneObject> copy = Instantiate(At("/Last"));
    copy->KeepAcrossLoads();
    At("/First")->Destroy();
    RunFrames();
    EXPECT_EQ(Labels<ITagged>(), (Strings{"last", "pairA", "added", "last", "pairA"}))
        << "objects kept across loads come last";
    EXPECT_EQ(Scenes::Find<Tagged>()->Label(), "last");
    Await(Scenes::Unload("Extra"));
    // The two that remain are the Pair moved under Last and its copy.
    EXPECT_EQ(Labels<OtherTagged>(), (Strings{"pairA", "pairA"}));
}

} // namespace
} // namespace Testing
