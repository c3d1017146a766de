/*
 * Gives state tests a local save held in memory, a logger that writes to the engine log, and the
 * installer that binds both together with the event providers. A test fills the stored values
 * first; the code under test then asks for leaves, which start from those values, and a save
 * copies the live leaves back. The load itself only raises events and moves no data. Tests compare
 * the stored and the live side through two typed readers.
 */
#pragma once

#include "app/api/item_data.h"
#include "state/api/local_save.h"
#include "state/events/checkable_events.h"
#include "state/events/q_events.h"
#include "state/save/local_save_data.h"
#include "support/engine_test.h"

namespace Testing {

using namespace Tolbarrows::Data;
using namespace Tolbarrows::Data::Local;

/// The local save in memory: values that a "file" held before the load, the live leaves by full label, and the saves
/// asked for. It stands where the save modules are bound, which lie in another part of the game.
class MemorySave final : public Service,
                         public virtual ILocalDataModuleManager,
                         public virtual ILocalDataLoader,
                         public virtual ILocalDataSaver {
public:
    // The records of the save modules belong to the real save; the double keeps none.
    List<LocalSaveData> SaveDatas() const override { return {}; }
    void SetSaveDatas(List<LocalSaveData>) override {}

    // Fill this before the code under test first asks for a label: a leaf reads its entry once,
    // when it is made, and does not look again.
    std::map<std::string, LocalDataValue> stored;
    // Keeps one leaf per full label, so that everyone who asks for that label shares the same
    // value and events.
    std::map<std::string, Shared<LocalDataBase>> leaves;
    int saves = 0;
    bool loaded = false;

    // The flag is set between the load event and the after-load event. Handlers of the last one
    // therefore see Loaded() as true, while on a first load the handlers of the two before it
    // still see false.
    void LoadLocalData() override {
        OnBeforeLoadEvent();
        OnLoadEvent();
        loaded = true;
        OnAfterLoadEvent();
    }
    bool Loaded() const override { return loaded; }
    bool IsDirty() const override { return false; }
    void SetIsDirty(bool) override {}
    // The events come before the copying, so values that handlers write during them still reach
    // the stored side. Entries without a live leaf are kept as they were.
    void SaveLocalData() override {
        ++saves;
        OnBeforeSaveEvent();
        OnSaveEvent();
        for (const auto& [label, leaf] : leaves)
            stored[label].leaf = ValueOf(*leaf);
    }

    // Only looks up: a label that was not yet requested through a typed overload gives null, and
    // nothing is created.
    Ref<LocalDataBase> GetData(std::string label, Ref<LocalDataParent> parent) override {
        const auto found = leaves.find(FullLabelOf(label, parent));
        return found == leaves.end() ? nullptr : Ref<LocalDataBase>(found->second);
    }
    // Makes the parent at the first request and returns the same one afterwards; a null parent
    // means the top level, with an empty prefix.
    Ref<LocalDataParent> GetParentData(std::string label, Ref<LocalDataParent> parent) override {
        Shared<LocalDataBase>& node = parents[FullLabelOf(label, parent)];
        if (!node) {
            const Shared<LocalDataParent> made = MakeShared<LocalDataParent>();
            made->label = label;
            made->prefix = parent ? parent->GetFullLabel() : "";
            node = made;
        }
        return node.As<LocalDataParent>();
    }
    // In the typed overloads the value is a default, used only where nothing is stored for the
    // label. Its type also fixes the type of the leaf.
    Ref<LocalData<int>> GetData(std::string label, int value, Ref<LocalDataParent> parent) override {
        return Leaf(label, value, parent);
    }
    Ref<LocalData<bool>> GetData(std::string label, bool value, Ref<LocalDataParent> parent) override {
        return Leaf(label, value, parent);
    }
    Ref<LocalData<std::int64_t>> GetData(std::string label, std::int64_t value, Ref<LocalDataParent> parent) override {
        return Leaf(label, value, parent);
    }
    Ref<LocalData<std::string>> GetData(std::string label, std::string value, Ref<LocalDataParent> parent) override {
        return Leaf(label, value, parent);
    }
    Ref<LocalData<float>> GetData(std::string label, float value, Ref<LocalDataParent> parent) override {
        return Leaf(label, value, parent);
    }

    /// The value last written for a full label.
    template <class T>
    T Stored(const std::string& fullLabel) const {
        // Throws std::out_of_range for a label that was never stored, and std::bad_variant_access
        // if T is not the type stored.
        return std::get<T>(stored.at(fullLabel).leaf);
    }
    // Reads the current content, saved or not. The label must have been requested before, and T
    // must be the type the leaf was made with.
    template <class T>
    T Live(const std::string& fullLabel) const {
        return leaves.at(fullLabel).template As<LocalData<T>>()->Content();
    }

private:
    // Volume under a parent whose full label is Audio gives Audio_Volume; without a parent it
    // stays Volume.
    static std::string FullLabelOf(const std::string& label, const Ref<LocalDataParent>& parent) {
        return parent ? parent->GetFullLabel() + "_" + label : label;
    }
    // Finds or makes the leaf for a full label. With 0.5 stored and a default of 0.8 the leaf
    // starts at 0.5; a later request with another default gets the same leaf back, unchanged.
    template <class T>
    Ref<LocalData<T>> Leaf(const std::string& label, T value, const Ref<LocalDataParent>& parent) {
        const std::string fullLabel = FullLabelOf(label, parent);
        Shared<LocalDataBase>& node = leaves[fullLabel];
        if (!node) {
            const Shared<LocalData<T>> leaf = MakeShared<LocalData<T>>();
            leaf->label = label;
            // The separator belongs to the prefix, because a leaf builds its full label by joining
            // prefix and label. The result then equals the key used in the map.
            leaf->prefix = parent ? parent->GetFullLabel() + "_" : "";
            const auto found = stored.find(fullLabel);
            // A stored value of another type than T makes std::get throw, so tests must store
            // exactly the type that the code requests, for instance a float and not an int.
            leaf->Initialize(found != stored.end() ? std::get<T>(found->second.leaf) : value);
            node = leaf;
        }
        return node.As<LocalData<T>>();
    }
    // The map knows only the base class, so the value type is found by trying each one. A node of
    // another kind gives the default of the variant.
    static decltype(LocalDataValue::leaf) ValueOf(LocalDataBase& node) {
        if (auto* leaf = dynamic_cast<LocalData<int>*>(&node))
            return leaf->Content();
        if (auto* leaf = dynamic_cast<LocalData<bool>*>(&node))
            return leaf->Content();
        if (auto* leaf = dynamic_cast<LocalData<std::int64_t>*>(&node))
            return leaf->Content();
        if (auto* leaf = dynamic_cast<LocalData<float>*>(&node))
            return leaf->Content();
        if (auto* leaf = dynamic_cast<LocalData<std::string>*>(&node))
            return leaf->Content();
        return {};
    }

    std::map<std::string, Shared<LocalDataBase>> parents;
};

/// Writes lines to the engine log like the live-operations logger would.
class TestLogger final : public Service, public virtual IQLogger {
public:
    bool Enabled() const override { return true; }
    // Ignored, so that code under test cannot silence lines that a test looks for in the log.
    void SetEnabled(bool) override {}
    void Log(std::string text, LoggerColor, Ref<SceneObject>) override { ::Engine::Log::Info(text); }
    void LogWithTitle(std::string title, std::string text, LoggerColor, Ref<SceneObject>) override {
        ::Engine::Log::Info(title + " " + text);
    }
    void LogWarning(std::string text) override { ::Engine::Log::Warning(text); }
    void LogError(std::string text) override { ::Engine::Log::Error(text); }
};

/// Binds the state services that the tests' scenes need.
class StateTestInstaller final : public Installer {
public:
    COMPONENT(StateTestInstaller, Installer);

    void InstallBindings(Container& container) override {
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>().Eager();
        container.Bind<IPersistentCheckableEventsProvider>().To<PersistentCheckableEventsProvider>().Eager();
        // Each payload type is an interface of its own and needs its own binding; an event with
        // another payload has to be bound by the test that uses it.
        container.Bind<ICheckableTypedEventsProvider<int>>().To<CheckableTypedEventsProvider<int>>();
        container.Bind<ICheckableTypedEventsProvider<float>>().To<CheckableTypedEventsProvider<float>>();
        container.Bind<ICheckableTypedEventsProvider<bool>>().To<CheckableTypedEventsProvider<bool>>();
        container.Bind<ICheckableTypedEventsProvider<Ref<SceneObject>>>()
            .To<CheckableTypedEventsProvider<Ref<SceneObject>>>();
        container.Bind<ICheckableTypedEventsProvider<Ref<IAssetData>>>()
            .To<CheckableTypedEventsProvider<Ref<IAssetData>>>();
        container.Bind<IQEventProvider>().To<QEventProvider>();
        // Bound together, so that the loader's events, the leaves and the count of saves belong to
        // one double.
        container.Bind<ILocalDataModuleManager, ILocalDataLoader, ILocalDataSaver>().To<MemorySave>();
        container.Bind<IQLogger>().To<TestLogger>();
    }
};

// Scene text for the object that carries the installer. It ends in a line break so that a test can
// append its own objects.
inline constexpr const char* installers = "- {name: Installers, components: [StateTestInstaller]}\n";

} // namespace Testing
