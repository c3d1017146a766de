/*
 * Loads and unloads additive scenes through the loader service and checks which events it raises,
 * and in what order. The fixture subscribes to both events once the base scene is loaded and
 * writes them into one list, heard, so a comparison with that list checks order as well as
 * content. A test that wants to look at a later step alone clears the list first.
 */
#include "app/session/scene_loader_service.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

class LoaderInstaller final : public Installer {
public:
    COMPONENT(LoaderInstaller, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<ISceneLoaderService>().To<SceneManagement::SceneLoaderService>().Eager();
    }
};

struct SceneLoaderTest : EngineTest {
    SceneLoaderTest() {
        Content::Provide("scenes/Extra.yaml", "- {name: ExtraRoot}");
        Load("- {name: Installers, components: [LoaderInstaller]}", "Base");
        loader = Resolve<ISceneLoaderService>();
        loader->OnBeforeLoadScene.Subscribe(&listener,
                                            [this](const std::string& name) { heard.push_back("before " + name); });
        loader->OnLoadScene.Subscribe(&listener,
                                      [this](int index) { heard.push_back(fmt::format("loaded {}", index)); });
    }

    Ref<ISceneLoaderService> loader;
    std::vector<std::string> heard;
};

TEST_F(SceneLoaderTest, ALoadByNameAnnouncesItselfAndReportsTheLoadedScene) {
    Await(loader->LoadAditiveScene("Extra"));
    EXPECT_TRUE(Scenes::Get("Extra"));
    EXPECT_EQ(heard, (std::vector<std::string>{"before Extra", "loaded -1"}))
        << "a scene outside the build has index -1";

    heard.clear();
    Await(loader->UnloadScene("Extra"));
    EXPECT_FALSE(Scenes::Get("Extra"));
    EXPECT_TRUE(heard.empty()) << "unloading raises nothing";

    loader->BeforeLoadScene("GameLauncherScene");
    EXPECT_EQ(heard, (std::vector<std::string>{"before GameLauncherScene"}));
    EXPECT_FALSE(Scenes::Get("GameLauncherScene")) << "the announcement loads nothing";
}

TEST_F(SceneLoaderTest, AMissingSceneFailsItsLoadByNameAndAnAbsentOneUnloadsAtOnce) {
    const Task<> load = loader->LoadAditiveScene("Nowhere");
    // The wait has a limit, so a load that never completes fails here instead of hanging the test.
    ASSERT_TRUE(RunUntil([&] { return load.IsCompleted(); }, 2));
    ASSERT_TRUE(load.IsFailed());
    try {
        // Result() rethrows the load's error. The assertion above has already established the
        // failure; the handler checks that the message names the scene.
        load.Result();
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("Nowhere"));
    }
    // A failed load is still announced, but no "loaded" entry follows.
    EXPECT_EQ(heard, (std::vector<std::string>{"before Nowhere"}));
    // The task is complete as soon as it is returned, with no frame run in between.
    EXPECT_TRUE(loader->UnloadScene("Nowhere").IsCompleted());
}

} // namespace
} // namespace Testing
