// Local stand-in for definitions owned by other branches; never committed.
#include "app/api/cancellation.h"
#include "state/api/local_save.h"
#include "state/support/state_test.h"

namespace Tolbarrows::Data::Local {
struct LocalSaveData {};

// Stores the joined label in the member as well as returning it; GetFullLabel joins again each
// time and changes nothing. Neither adds a separator, so the prefix must bring its own: Audio_ and
// Volume give Audio_Volume.
std::string LocalDataBase::FullLabel() { return m_fullLabel = prefix + label; }
std::string LocalDataBase::GetFullLabel() const { return prefix + label; }
void LocalDataBase::PrepareSerialization() {}
void LocalDataBase::UpdateReference(Ref<LocalDataBase>) {}
void LocalDataParent::UpdateReference(Ref<LocalDataBase>) {}
// The label is read here to make the key, so it has to be set before the node is registered.
void LocalDataParent::Register(Shared<LocalDataBase> node) { localDatas.emplace(node->label, node); }

template <class T>
void LocalData<T>::UpdateReference(Ref<LocalDataBase>) {}
// Sets the starting value without raising an event, so filling a leaf does not look like a change
// to its listeners.
template <class T>
void LocalData<T>::Initialize(T value) { m_storedValue = value; }
// The value is stored before the event, so handlers read the new one. With notify set the event is
// raised even if the value is the same; without it the write is silent.
template <class T>
void LocalData<T>::SetValue(T value, bool notify) {
    m_storedValue = value;
    if (notify)
        OnChangeValue();
}
// Takes the incoming value as it is, without comparing it or using the flag, and raises the merge
// event instead of the change event.
template <class T>
void LocalData<T>::Merge(T value, bool) { m_storedValue = value; OnMergeValue(); }
// The member templates are defined in a source file, so other files can link only to the types
// instantiated here. A leaf of a further type needs a line of its own.
template class LocalData<int>;
template class LocalData<bool>;
template class LocalData<std::int64_t>;
template class LocalData<float>;
template class LocalData<std::string>;

// Without a leaf behind the asset the write is dropped silently.
template <class T>
void LocalDataParameterAsset<T>::SetValue(T value, bool notify) {
    if (const auto leaf = ParameterData())
        leaf->SetValue(value, notify);
}
// Without a leaf the answer is the type's zero value, such as 0, false or an empty text, so a
// caller cannot tell it from a stored zero.
template <class T>
T LocalDataParameterAsset<T>::GetValue() const {
    const auto leaf = ParameterData();
    return leaf ? leaf->Content() : T{};
}
template class LocalDataParameterAsset<int>;
template class LocalDataParameterAsset<bool>;
template class LocalDataParameterAsset<std::int64_t>;
template class LocalDataParameterAsset<float>;
template class LocalDataParameterAsset<std::string>;

Ref<LocalData<int>> LocalDataParameterIntAsset::ParameterData() const { return parameter; }
void LocalDataParameterIntAsset::SetParameterData(Ref<LocalData<int>> leaf) { parameter = leaf; }
// Goes straight to the leaf, so SetParameterData must have been called with one before; GetValue
// is the call that also answers without it.
int LocalDataParameterIntAsset::Content() const { return parameter->Content(); }

// Only subscribes here, since the data can be read only once the load is over. Awake must
// therefore run before the after-load event is raised.
void DataSaverListener::Awake() {
    localDataLoader->OnAfterLoadEvent.Subscribe(this, &DataSaverListener::OnInitialize);
}
// Covers a listener destroyed before any load took place, when the subscription is still there.
// The loader is checked because it may be absent by then.
void DataSaverListener::OnDestroy() {
    if (localDataLoader)
        localDataLoader->OnAfterLoadEvent.Unsubscribe(this, &DataSaverListener::OnInitialize);
}
// Unsubscribes first, so a later load does not initialize the listener a second time. The parent
// gets its data before Initialized() is called, so code run from there can already use it; a
// listener without a parent goes straight to that call.
Task<> DataSaverListener::OnInitialize() {
    localDataLoader->OnAfterLoadEvent.Unsubscribe(this, &DataSaverListener::OnInitialize);
    if (parent)
        parent->SetData(localDataModuleManager->GetParentData(parent->ParentName(), nullptr));
    Initialized();
    co_return;
}

} // namespace Tolbarrows::Data::Local

namespace Tolbarrows::Utils {
// With a token that is already cancelled it returns at once and leaves the tween alone. Otherwise
// a cancellation during the wait kills the tween. The registration is kept in a local so that it
// lasts for the whole wait, and the callback holds its own copy of the tween.
Task<> AwaitAsync(Tween tween, CancellationToken token) {
    if (token.IsCancelled())
        co_return;
    const auto registration = token.Register([tween] { tween.Kill(); });
    co_await tween.Finished();
}
} // namespace Tolbarrows::Utils

namespace Testing {
List<LocalSaveData> MemorySave::SaveDatas() const { return {}; }
void MemorySave::SetSaveDatas(List<LocalSaveData>) {}
} // namespace Testing

// Neighbours' concrete classes that api headers register; stubs so that the program links before they land.
#include "app/api/item_data.h"
#include "app/api/session.h"
#include "interaction/api/interactable.h"
#include "liveops/api/cloud.h"
#include "ui/api/transition.h"

namespace Tolbarrows::Views {
void View::Start() {}
void View::Awake() {}
Tween View::ShowTween(float) { return {}; }
Tween View::HideTween(float) { return {}; }
void View::DoHighLight(Ref<RectTransform>, bool) {}
// Reports just the flag last given to SetVisible. Show and Hide finish without touching it, so a
// view that was shown does not become visible by that.
bool View::Visible() const { return visible; }
void View::SetVisible(bool value) { visible = value; }
void View::SetHighLight(bool) {}
Task<> View::Show(CancellationToken) { co_return; }
Task<> View::Show(float, CancellationToken) { co_return; }
Task<> View::Show(Ref<IWindow>, CancellationToken) { co_return; }
Task<> View::Hide(CancellationToken) { co_return; }
Task<> View::Hide(float, CancellationToken) { co_return; }
Task<> SceneTransitionView::Show(CancellationToken) { co_return; }
Task<> SceneTransitionView::Hide(CancellationToken) { co_return; }
Task<> SceneTransitionView::Hide(float, CancellationToken) { co_return; }
Task<> SceneTransitionView::ShowTitle(std::string, std::string, CancellationToken) { co_return; }
Task<> SceneTransitionView::ShowLoading(CancellationToken) { co_return; }
Task<> SceneTransitionView::ShowLoadingWithSplash(float, CancellationToken) { co_return; }
Ref<ILifeProgressView> SceneTransitionView::LifeProgressView() const { return nullptr; }
} // namespace Tolbarrows::Views

namespace Tolbarrows::Game::Interaction {
void Interactable::Awake() {}
Task<> Interactable::ItemResponseToInteraction(CancellationToken) { co_return; }
bool Interactable::Enabled() const { return enabledItem; }
void Interactable::SetEnabled(bool value) { enabledItem = value; }
bool Interactable::MetConditions() { return true; }
// Succeeds without asking Enabled or MetConditions and without running the item's response, so a
// disabled item also answers true.
Task<bool> Interactable::Interact(CancellationToken) { co_return true; }
Task<bool> Interactable::InteractWithoutCondition(CancellationToken) { co_return true; }
void Interactable::StopInteraction() {}
} // namespace Tolbarrows::Game::Interaction

namespace Tolbarrows::Game::Data {
// Both spawn questions are answered with no, so code that asks them before placing an item places
// none.
bool ItemDataAsset::CanSpawn() const { return false; }
bool ItemDataAsset::CheckSpawn() const { return false; }
void ItemDataAsset::Initialize() {}
void ItemDataAsset::AddLocation() {}
void ItemDataAsset::RemoveLocation(const ItemSpawnLocationData&) {}
void PuzleDataAsset::Initialize() {}
} // namespace Tolbarrows::Game::Data

namespace Tolbarrows::Game {
void OnGameEndsConsequence::Start() {}
}

namespace Tolbarrows::Data::Cloud::RemoteConfig {
// Awake subscribes to nothing, so OnDestroy has nothing to undo.
void DoOnFetchIntParameterOnCloudRemoteConfig::Awake() {}
void DoOnFetchIntParameterOnCloudRemoteConfig::OnDestroy() {}
} // namespace Tolbarrows::Data::Cloud::RemoteConfig

#include "platform/storage/crypto.h"
#include "state/api/save_encryption.h"
namespace Tolbarrows::Data {
namespace {
std::string key = "0123456789abcdefghijABCDEFGHIJ01";
}
void CriptoSaveLoad::Initialize() {}
// The encrypted bytes are turned into Base64 so that the result can be kept as ordinary text;
// DecryptString undoes the two steps in reverse order.
std::string CriptoSaveLoad::EncryptString(std::string value) {
    return Crypto::ToBase64(Crypto::EncryptAes(value, key, Crypto::Padding::Pkcs7));
}
// An empty text counts as nothing stored and gives the default. The default is not used for a text
// that fails to decrypt.
std::string CriptoSaveLoad::DecryptString(std::string value, std::string defaultValue) {
    if (value.empty())
        return defaultValue;
    try {
        // Bad Base64 is reported by an empty result and not by an exception, so the throw below
        // sends it down the same path as a failed decryption.
        const auto bytes = Crypto::FromBase64(value);
        if (!bytes)
            throw std::invalid_argument("not Base64");
        std::string plain = Crypto::DecryptAes(*bytes, key, Crypto::Padding::None);
        while (!plain.empty() && plain.back() == '\0')
            plain.pop_back();
        return plain;
    } catch (const std::exception& error) {
        // The failure is logged and the input comes back unchanged, so the caller gets no
        // exception and cannot tell from the result alone that decryption failed.
        Log::Error(std::string("Error Decrypt ") + error.what());
        return value;
    }
}
bool CriptoSaveLoad::Encrypted() { return false; }
} // namespace Tolbarrows::Data
