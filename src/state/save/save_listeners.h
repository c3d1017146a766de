#pragma once

#include "liveops/api/cloud.h"
#include "state/api/local_save.h"

namespace Tolbarrows::Data::Local::Listener {

/// Re-raises every notified change of a parameter listener's leaf.
template <class T>
class ILocalDataParameterListener : public virtual Object {
public:
    Event<> OnLocalDataParameterChangedEvent;
};

/// Ties one parameter asset to one leaf, under the listener's parent node or at the top level.
template <class T>
class ParameterDataSaverListener : public DataSaverListener, public virtual ILocalDataParameterListener<T> {
public:
    DESCRIBE(DataSaverListener, FIELD(parameterAsset), FIELD(defaultValue));

    void SetParameterAsset(Ref<LocalDataParameterAsset<T>> asset) { parameterAsset = std::move(asset); }

protected:
    Ref<LocalDataParameterAsset<T>> parameterAsset;
    T defaultValue{};

    void OnDestroy() override;
    void Initialized() override;
    void DOOnChangeParameterAssetValue() { this->OnLocalDataParameterChangedEvent(); }
};

class BoolParameterDataSaverListener final : public ParameterDataSaverListener<bool> {
public:
    COMPONENT(BoolParameterDataSaverListener, ParameterDataSaverListener<bool>);
};
class IntParameterDataSaverListener final : public ParameterDataSaverListener<int> {
public:
    COMPONENT(IntParameterDataSaverListener, ParameterDataSaverListener<int>);
};
class FloatParameterDataSaverListener final : public ParameterDataSaverListener<float> {
public:
    COMPONENT(FloatParameterDataSaverListener, ParameterDataSaverListener<float>);
};
class StringParameterDataSaverListener final : public ParameterDataSaverListener<std::string> {
public:
    COMPONENT(StringParameterDataSaverListener, ParameterDataSaverListener<std::string>);
};

/// Resolves a nested inner node inside the listener's own top-level node, which it needs.
class ParameterDataParentSaverListener final : public DataSaverListener {
public:
    COMPONENT(ParameterDataParentSaverListener, DataSaverListener, FIELD(parameterAsset));

    void SetParameterAsset(Ref<LocalDataParameterParentAsset> asset) { parameterAsset = std::move(asset); }

protected:
    void Initialized() override;

private:
    Ref<LocalDataParameterParentAsset> parameterAsset;
};

/// Reacts to the parameter listener of the same type on its own object.
template <class T>
class DOOnLocalDataParameterChanged : public Component {
public:
    DESCRIBE(Component, FIELD(localData));

protected:
    /// Only for the designer's eyes.
    Ref<LocalDataParameterAsset<T>> localData;
    Ref<ILocalDataParameterListener<T>> listener;

    void Awake() override {
        listener = Find<ILocalDataParameterListener<T>>();
        if (listener)
            listener->OnLocalDataParameterChangedEvent.Subscribe(
                this, &DOOnLocalDataParameterChanged::DOOnChangeParameterAssetValue);
    }
    virtual void DOOnChangeParameterAssetValue() = 0;
};

class DOOnLocalDataFloatParameterChanged : public DOOnLocalDataParameterChanged<float> {
public:
    COMPONENT(DOOnLocalDataFloatParameterChanged, DOOnLocalDataParameterChanged<float>);
};

/// Turns every notified change of the float into a full save.
class DOSaveLocalDataOnLocalDataFloatParameterChanged final : public DOOnLocalDataFloatParameterChanged {
public:
    COMPONENT(DOSaveLocalDataOnLocalDataFloatParameterChanged, DOOnLocalDataFloatParameterChanged,
              SERVICE(localDataSaver));

protected:
    void DOOnChangeParameterAssetValue() override { localDataSaver->SaveLocalData(); }

private:
    Ref<ILocalDataSaver> localDataSaver;
};

/// Sets a parameter from scene wiring; nothing while the asset has no leaf.
template <class T>
class ParameterDataAssetSetter : public Component {
public:
    DESCRIBE(Component, FIELD(parameterAsset), FIELD(parameterToSet), FIELD(sendChangeCallback));

protected:
    Ref<LocalDataParameterAsset<T>> parameterAsset;
    T parameterToSet{};
    bool sendChangeCallback = false;

    void SetValue() { parameterAsset->SetValue(parameterToSet, sendChangeCallback); }
};

class ParameterDataFloatAssetSetter final : public ParameterDataAssetSetter<float> {
public:
    COMPONENT(ParameterDataFloatAssetSetter, ParameterDataAssetSetter<float>, OPERATION(SetFloatValue));

    void SetFloatValue() { SetValue(); }
};

/// Refreshed after a cloud load.
template <class T>
class ParameterDataMergeable : public Component, public virtual ICloudMergeable {
public:
    DESCRIBE(Component, FIELD(parameterAsset));

protected:
    Ref<LocalDataParameterAsset<T>> parameterAsset;
};

class ParameterDataFloatMergeable final : public ParameterDataMergeable<float> {
public:
    COMPONENT(ParameterDataFloatMergeable, ParameterDataMergeable<float>, FIELD(parameterReceivedFromServer));

    void Refresh() override;
    float ParameterReceivedFromServer() const { return parameterReceivedFromServer; }

private:
    float parameterReceivedFromServer = 0;
};

/// A sample: three nested inner nodes under its parent.
class TestDataSaverListener final : public DataSaverListener {
public:
    COMPONENT(TestDataSaverListener, DataSaverListener);

    Shared<LocalDataParent> chaptersParent;
    Shared<LocalDataParent> chapterParent;
    Shared<LocalDataParent> levelsParent;

protected:
    void Initialized() override;
};

} // namespace Tolbarrows::Data::Local::Listener
