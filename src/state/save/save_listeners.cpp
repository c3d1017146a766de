/*
 * Ties parameter assets to nodes of the local save once it has loaded. A listener subscribes to
 * the load event on waking; OnInitialize then waits out the configured delay, fetches the parent's
 * node and calls Initialized, where a subclass sets up its own leaf or nodes. Those overrides read
 * parent->data, so the parent must be resolved first.
 */
#include "state/save/save_listeners.h"

namespace Tolbarrows::Data::Local {

void DataSaverListener::Awake() {
    localDataLoader->OnAfterLoadEvent.Subscribe(this, &DataSaverListener::OnInitialize);
}

void DataSaverListener::OnDestroy() {
    if (localDataLoader)
        localDataLoader->OnAfterLoadEvent.Unsubscribe(this, &DataSaverListener::OnInitialize);
}

Task<> DataSaverListener::OnInitialize() {
    // Dropped before the first suspension, so a second load event during the delay cannot start
    // the setup again.
    localDataLoader->OnAfterLoadEvent.Unsubscribe(this, &DataSaverListener::OnInitialize);
    // 250 waits 0.25 seconds; zero or a negative delay goes on without suspending.
    if (delayMs > 0)
        co_await Wait::RealSeconds(delayMs / 1000.0);
    if (parent) {
        const Ref<LocalDataParent> node = parent->data;
        Log::Info(Format("Inicializar el DataSaverListener, parent {0} initialized = {1}, Fulllabel = {2}",
                         parent->ParentName(), node ? "True" : "False", node ? node->FullLabel() : std::string()));
        parent->data = localDataModuleManager->GetParentData(parent->ParentName(), nullptr);
    }
    qLogger->LogWithTitle("LOCAL SAVE", "On Initialize DataSaverListener!", LoggerColor::WHITE);
    Initialized();
}

void DataSaverListener::OnSave() {
    qLogger->LogWithTitle("LOCAL SAVE", "Save data from " + Owner().Name(), LoggerColor::WHITE);
}

} // namespace Tolbarrows::Data::Local

namespace Tolbarrows::Data::Local::Listener {

template <class T>
void ParameterDataSaverListener<T>::Initialized() {
    const Ref<LocalDataParent> under = parent ? parent->data : nullptr;
    const Ref<LocalData<T>> leaf =
        localDataModuleManager->GetData(parameterAsset->ParameterName(), defaultValue, under);
    parameterAsset->SetData(leaf);
    leaf->OnChangeValue.Subscribe(this, &ParameterDataSaverListener::DOOnChangeParameterAssetValue);
}

// The base call drops the load subscription, which still stands when no load came. The leaf is
// reached through the asset and may be missing.
template <class T>
void ParameterDataSaverListener<T>::OnDestroy() {
    DataSaverListener::OnDestroy();
    if (parameterAsset)
        if (const Ref<LocalData<T>> leaf = parameterAsset->ParameterData())
            leaf->OnChangeValue.Unsubscribe(this, &ParameterDataSaverListener::DOOnChangeParameterAssetValue);
}

// The template's bodies are in this source file, so a listener of another value type fails to link
// without its own line here.
template class ParameterDataSaverListener<bool>;
template class ParameterDataSaverListener<int>;
template class ParameterDataSaverListener<float>;
template class ParameterDataSaverListener<std::string>;

void ParameterDataParentSaverListener::Initialized() {
    const Ref<LocalDataParent> node = parent->data;
    Log::Info(Format("Inicializar el DataSaverListener del parámetro {0}, parent is {1} initialized = {2}, "
                     "Fulllabel = {3}",
                     parameterAsset->ParentName(), parent->ParentName(), node ? "True" : "False",
                     node ? node->FullLabel() : std::string()));
    parameterAsset->SetData(localDataModuleManager->GetParentData(parameterAsset->ParentName(), parent->data));
}

// Takes a snapshot: later changes of the leaf stay unseen until the next call, and without a leaf
// the earlier number remains.
void ParameterDataFloatMergeable::Refresh() {
    if (parameterAsset)
        if (const Ref<LocalData<float>> leaf = parameterAsset->ParameterData())
            parameterReceivedFromServer = leaf->m_storedValue;
}

// Built from the outside in, because each node takes its parent when constructed: Chapters,
// Chapter_0, Levels.
void TestDataSaverListener::Initialized() {
    const Ref<LocalDataParent> top = parent ? parent->data : nullptr;
    chaptersParent = MakeShared<LocalDataParent>("Chapters", top);
    chapterParent = MakeShared<LocalDataParent>(Format("Chapter_{0}", 0), chaptersParent);
    levelsParent = MakeShared<LocalDataParent>("Levels", chapterParent);
}

} // namespace Tolbarrows::Data::Local::Listener
