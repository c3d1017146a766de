#pragma once

#include "state/api/checkable_events.h"
#include "state/api/settings.h"

namespace Tolbarrows::Game::Configuration {

/// A video channel that the player may type as a name.
struct EasterEggData {
    std::string channelKey;
    std::string channelName;
    std::string videoURL;
    std::string iconURL;
    std::string comment;

    RECORD(FIELD(channelKey), FIELD(channelName), FIELD(videoURL), FIELD(iconURL), FIELD(comment));
};

/// The channel list as a data asset, with an entry point that a text control of a scene can be bound to.
class YoutubersParseableSC final : public Asset {
public:
    DATA_ASSET(YoutubersParseableSC, Asset, FIELD(easterEggDatas), OPERATION(OnIntroduceName));

    Event<std::string> OnIntroduceNameEvent;

    const List<EasterEggData>& EasterEggDatas() const { return easterEggDatas; }
    void SetEasterEggDatas(List<EasterEggData> datas) { easterEggDatas = std::move(datas); }
    void OnIntroduceName(std::string name) { OnIntroduceNameEvent(name); }

private:
    List<EasterEggData> easterEggDatas;
};

} // namespace Tolbarrows::Game::Configuration

namespace Tolbarrows::Data {

/// Compares the name the player typed, stored as the "PlayerName" setting, with its channels. A match achieves the
/// designer's event; the entered text is passed on as typed, not the channel's key. The last one created is `instance`.
class EasterEggsManager : public Component {
protected:
    List<EasterEggData> easterEggs;
    std::string testName;
    std::string eventToAchieveOnActivateChannel;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ISettings> settings;

    void Awake() override { instance = this; }

public:
    Event<std::string> OnActivateYoutuberSuccess;
    Event<> OnActivateYoutuberFail;

    static inline Ref<EasterEggsManager> instance;

    COMPONENT(EasterEggsManager, Component, FIELD(easterEggs), FIELD(testName), FIELD(eventToAchieveOnActivateChannel),
              SERVICE(checkableEventsProvider), SERVICE(settings), OPERATION(OnIntroduceName),
              OPERATION(IntroduceTestName));

    void OnIntroduceName(std::string name);
    void IntroduceTestName() { OnIntroduceName(testName); }
    bool YoutuberEnabled() {
        return checkableEventsProvider->GetCheckableEvent(eventToAchieveOnActivateChannel)->Achieved();
    }
    virtual std::optional<EasterEggData> GetChannelByName(const std::string& name) const;
    virtual void PrintEasterEggs() const;

protected:
    static void Print(const List<EasterEggData>& channels);
};

} // namespace Tolbarrows::Data
