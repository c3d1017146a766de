/*
 * Matches an entered name against a list of channels and lets the scene react to the outcome. A
 * name enters through `OnIntroduceName`, is stored in the settings, looked up, and ends in either
 * `OnActivateYoutuberSuccess`, which carries the stored name, or `OnActivateYoutuberFail`, which
 * carries nothing. The components below subscribe to these two and change labels, open popups,
 * show messages or paint the channel's icon into a texture. Those that need more than the name ask
 * the manager for the channel again, and those that need the failed name read it from the
 * settings.
 */
#include "environment/easter_eggs/easter_eggs.h"
#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "environment/reactions/event_reaction.h"
#include "platform/canvas/text.h"
#include "platform/net/http.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/scenes.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"
#include "ui/api/popups.h"
#include "ui/api/view.h"

namespace Tolbarrows::Data {

// The name is stored before it is looked up, so it stays in the settings even when no channel
// matches. Lookup and announcement both use the value read back, not the argument. On a match the
// checkable event is achieved before the success is announced. The lookup is virtual, so a derived
// manager changes the list without changing this sequence.
void EasterEggsManager::OnIntroduceName(std::string name) {
    settings->UpdateSettings(std::move(name), "PlayerName");
    const std::string stored = settings->GetStringProperty("PlayerName");
    if (GetChannelByName(stored)) {
        checkableEventsProvider->GetCheckableEvent(eventToAchieveOnActivateChannel)->Achieve();
        OnActivateYoutuberSuccess(stored);
    } else {
        OnActivateYoutuberFail();
    }
}

// Both sides are lowered, so "ABC" finds the key "abc". The first match in list order wins, which
// hides a later entry whose key differs only in case. The caller gets a copy of the entry.
std::optional<EasterEggData> EasterEggsManager::GetChannelByName(const std::string& name) const {
    const std::string wanted = Strings::ToLower(name);
    for (const EasterEggData& channel : easterEggs)
        if (Strings::ToLower(channel.channelKey) == wanted)
            return channel;
    return std::nullopt;
}

void EasterEggsManager::PrintEasterEggs() const {
    Print(easterEggs);
}

// Writes all keys as a single log line, with the separator after the last one too; an empty list
// logs an empty line.
void EasterEggsManager::Print(const List<EasterEggData>& channels) {
    std::string line;
    for (const EasterEggData& channel : channels)
        line += channel.channelKey + " , ";
    Log::Info(line);
}

/// The same over the list of a data asset, which can also deliver the name.
class ParseableEasterEggsManager final : public EasterEggsManager {
    Ref<YoutubersParseableSC> youtubersParseableSC;

public:
    COMPONENT(ParseableEasterEggsManager, EasterEggsManager, FIELD(youtubersParseableSC));

    Ref<YoutubersParseableSC> YoutubersParseable() const { return youtubersParseableSC; }

    std::optional<EasterEggData> GetChannelByName(const std::string& name) const override {
        // An empty name finds nothing here, even if an entry of the asset has an empty key.
        if (name.empty())
            return std::nullopt;
        const std::string wanted = Strings::ToLower(name);
        for (const EasterEggData& channel : youtubersParseableSC->EasterEggDatas())
            if (Strings::ToLower(channel.channelKey) == wanted)
                return channel;
        return std::nullopt;
    }
    void PrintEasterEggs() const override { Print(youtubersParseableSC->EasterEggDatas()); }

private:
    // A name delivered by the asset takes the same path as one handed to `OnIntroduceName`
    // directly. The asset must be set, as neither this nor the lookup tests it.
    void Start() override {
        youtubersParseableSC->OnIntroduceNameEvent.Subscribe(this, &ParseableEasterEggsManager::OnIntroduceName);
    }
};

} // namespace Tolbarrows::Data

namespace Tolbarrows::Game::Environment {

namespace {

// For components that have no manager field and do not expect one on their own object. The result
// can be null, and callers test it before subscribing.
Ref<::Tolbarrows::Data::EasterEggsManager> SceneManager() {
    return Scenes::Find<::Tolbarrows::Data::EasterEggsManager>();
}

// Returns the first view, in the order of `GameViews`, that converts to the wanted interface, or
// an empty reference when none does. Callers then show nothing.
template <class Wanted>
Ref<Wanted> FirstView(ICanvasRoot& canvasRoot) {
    for (const Ref<View>& view : canvasRoot.GameViews())
        if (const Ref<Wanted> found = view.As<Wanted>())
            return found;
    return {};
}

} // namespace

class SetTextOnActivateYoutuberSuccess final : public Component {
    Ref<::Engine::Text> text;
    Ref<::Tolbarrows::Data::EasterEggsManager> easterEggsManager;

public:
    COMPONENT(SetTextOnActivateYoutuberSuccess, Component, FIELD(text), FIELD(easterEggsManager));

private:
    void Start() override {
        easterEggsManager->OnActivateYoutuberSuccess.Subscribe(this, &SetTextOnActivateYoutuberSuccess::OnSuccess);
    }
    // Receives the name as the settings hold it, so the label keeps the player's spelling and not
    // that of the channel's key.
    void OnSuccess(const std::string& name) { text->SetText(name); }
};

class SetTextWithSettingsPlayerNameOnActivateYoutuberFail final : public Component {
    Ref<::Engine::Text> text;
    Ref<::Tolbarrows::Data::EasterEggsManager> easterEggsManager;
    Ref<ISettings> settings;

public:
    COMPONENT(SetTextWithSettingsPlayerNameOnActivateYoutuberFail, Component, FIELD(text), FIELD(easterEggsManager),
              SERVICE(settings));

private:
    void Start() override {
        easterEggsManager->OnActivateYoutuberFail.Subscribe(
            this, &SetTextWithSettingsPlayerNameOnActivateYoutuberFail::OnFail);
    }
    // The failure carries no name. The manager writes this setting before it announces the result,
    // so the text shows the entry that has just failed.
    void OnFail() { text->SetText(settings->GetStringProperty("PlayerName")); }
};

class ShowPopUpOnEasterEggIntroduceName final : public Component {
    Ref<::Tolbarrows::Data::EasterEggsManager> easterEggsManager;
    std::string successText;
    std::string failText;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(ShowPopUpOnEasterEggIntroduceName, Component, FIELD(easterEggsManager), FIELD(successText),
              FIELD(failText), SERVICE(canvasRoot), SERVICE(ctProvider));

private:
    void Start() override {
        easterEggsManager->OnActivateYoutuberSuccess.Subscribe(this, &ShowPopUpOnEasterEggIntroduceName::OnSuccess);
        easterEggsManager->OnActivateYoutuberFail.Subscribe(this, &ShowPopUpOnEasterEggIntroduceName::OnFail);
    }
    void OnSuccess() { Show(successText); }
    void OnFail() { Show(failText); }
    // An event handler cannot wait for the player, so the popup's task is detached and runs on by
    // itself, with the provider's token as its means of cancellation. The text goes to the popup
    // as it was configured, without a localization lookup here.
    void Show(const std::string& key) {
        if (const Ref<IPopupAcceptMessageView> popup = FirstView<IPopupAcceptMessageView>(*canvasRoot))
            Detach(popup->ShowAndWaitToAccept(key, ctProvider->GetToken()));
    }
};

/// A label with blanks until the first entry, then the name or the error text.
class UpdateTextOnActivateEasterEgg final : public Component {
    std::string defaultText = "_ _ _ _ _ _ _ _";
    std::string errorText = "- ERROR -";
    Ref<ILocalizationService> localizationService;
    Ref<::Engine::Text> text;

public:
    COMPONENT(UpdateTextOnActivateEasterEgg, Component, FIELD(defaultText), FIELD(errorText),
              SERVICE(localizationService));

private:
    // The label is taken from the component's own object, the manager from the scene. Without a
    // manager the default text simply stays.
    void Start() override {
        text = Find<::Engine::Text>();
        if (text)
            text->SetText(defaultText);
        if (const Ref<::Tolbarrows::Data::EasterEggsManager> manager = SceneManager()) {
            manager->OnActivateYoutuberSuccess.Subscribe(this, &UpdateTextOnActivateEasterEgg::OnSuccess);
            manager->OnActivateYoutuberFail.Subscribe(this, &UpdateTextOnActivateEasterEgg::OnFail);
        }
    }
    void OnSuccess(const std::string& name) { text->SetText(name); }
    // Only the error text goes through localization; the default text and the name are shown as
    // they are.
    void OnFail() { text->SetText(localizationService->GetLocalizedText(errorText)); }
};

/// Reacts when the easter-egg manager on its own object finds no channel.
class OnAEasterEggsManagerFailConsequence : public Component {
protected:
    Ref<::Tolbarrows::Data::EasterEggsManager> easterEggsManager;

    // The subscription names a virtual method, so a derived class only has to implement
    // `DoOnEasterEggsManagerFail`. A derived class that overrides `Start` must call this one, or
    // it will not hear of failures.
    void Start() override {
        easterEggsManager = Find<::Tolbarrows::Data::EasterEggsManager>();
        if (easterEggsManager)
            easterEggsManager->OnActivateYoutuberFail.Subscribe(
                this, &OnAEasterEggsManagerFailConsequence::DoOnEasterEggsManagerFail);
    }
    virtual void DoOnEasterEggsManagerFail() = 0;

public:
    COMPONENT(OnAEasterEggsManagerFailConsequence, Component);
};

class ShowTextOnEasterEggsManagerFail final : public OnAEasterEggsManagerFailConsequence {
    std::string messageText;
    float duration = 0;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(ShowTextOnEasterEggsManagerFail, OnAEasterEggsManagerFailConsequence, FIELD(messageText), FIELD(duration),
              SERVICE(canvasRoot), SERVICE(localizationService), SERVICE(ctProvider));

protected:
    // The text is localized at each failure and not once at the start. The message is detached, so
    // the handler returns without waiting for `duration` to pass.
    void DoOnEasterEggsManagerFail() override {
        if (const Ref<IGameMessageView> line = FirstView<IGameMessageView>(*canvasRoot))
            Detach(line->ShowMessage(localizationService->GetLocalizedText(messageText), duration,
                                     ctProvider->GetToken(), Color{}));
    }
};

/// Shows the matched channel's display name in the HUD's message line.
class ShowYoutuberTextOnAchieveCheckableEvent final : public Component {
    std::string msg_key;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<::Tolbarrows::Data::EasterEggsManager> manager;

public:
    COMPONENT(ShowYoutuberTextOnAchieveCheckableEvent, Component, FIELD(msg_key), SERVICE(canvasRoot),
              SERVICE(localizationService), SERVICE(ctProvider));

private:
    void Start() override {
        manager = SceneManager();
        if (!manager)
            return;
        manager->OnActivateYoutuberSuccess.Subscribe(this, &ShowYoutuberTextOnAchieveCheckableEvent::OnSuccess);
        manager->OnActivateYoutuberFail.Subscribe(this, &ShowYoutuberTextOnAchieveCheckableEvent::OnFail);
    }
    // The event brings the name alone, so the channel is looked up again for its display name.
    // That name replaces every `{0}` of the localized text: "Hello {0}!" with a channel called
    // "Sample" shows "Hello Sample!". Without a channel or a message view nothing is shown.
    void OnSuccess(const std::string& name) {
        const std::optional<EasterEggData> channel = manager->GetChannelByName(name);
        const Ref<IGameMessageView> line = FirstView<IGameMessageView>(*canvasRoot);
        if (!channel || !line)
            return;
        Detach(line->ShowMessage(
            Strings::ReplaceAll(localizationService->GetLocalizedText(msg_key), "{0}", channel->channelName),
            ctProvider->GetToken(), Color{}));
    }
    void OnFail() {}
};

/// Where a channel's icon is painted into a texture, and at what size.
struct WriteYoutuberLogoData {
    // Position and size are in pixels of the target texture. The icon is scaled to the size given
    // here, whatever its own, and its pixel at column 0, row 0 lands on `writeX`, `writeY`.
    int writeX = 0;
    int writeY = 0;
    int logoSizeX = 128;
    int logoSizeY = 128;

    RECORD(FIELD(writeX), FIELD(writeY), FIELD(logoSizeX), FIELD(logoSizeY));
};

/// Paints the matched channel's downloaded icon into a copy of a texture and gives the copy to a material; the
/// designer's texture comes back when the component goes. A failed download is logged and changes nothing.
class UpdateTexturesOnActivateEasterEgg : public Component {
protected:
    // Only read, never painted on: each copy starts from it, and `OnDestroy` hands it back to the
    // material.
    Ref<Texture> textureToInsertLogo;
    Ref<Material> materialToUpdateTexture;
    Ref<::Tolbarrows::Data::EasterEggsManager> manager;
    // The painted copy, empty until a first download succeeds and replaced by a new one at each
    // later success.
    Shared<Texture> readableTexture;

    void Start() override {
        manager = SceneManager();
        if (manager)
            manager->OnActivateYoutuberSuccess.Subscribe(this, &UpdateTexturesOnActivateEasterEgg::OnSuccess);
    }
    void OnDestroy() override {
        if (materialToUpdateTexture)
            materialToUpdateTexture->texture = textureToInsertLogo;
    }

    /// Pastes the icon scaled into the copy at each place: multiplied with what is there, or over it.
    virtual void Paint(Texture& icon) { Paste(icon, WriteYoutuberLogoData{0, 0, 128, 128}, true); }
    // Walks the target area, not the icon, so each target pixel is written once whatever the
    // icon's size. Multiplying reads from the copy, so where places overlap, the later one
    // multiplies what the earlier one left. Without `multiply` the sample replaces the pixel
    // whole, alpha included, and nothing is blended. A width or height of 0 paints nothing.
    void Paste(Texture& icon, const WriteYoutuberLogoData& place, bool multiply) {
        const int width = place.logoSizeX;
        const int height = place.logoSizeY;
        // One index covers the area row by row: with a width of 128, `i` = 130 is column 2 of row
        // 1.
        for (int i = 0; i < width * height; ++i) {
            const int column = i % width;
            const int row = i / width;
            // The casts keep the fraction: column 64 of 128 gives 0.5, where integer division
            // would give 0 for every column and sample one corner of the icon throughout.
            const Color sample = Bilinear(icon, static_cast<float>(column) / static_cast<float>(width),
                                          static_cast<float>(row) / static_cast<float>(height));
            const int x = place.writeX + column;
            const int y = place.writeY + row;
            readableTexture->SetPixel(x, y, multiply ? sample * readableTexture->GetPixel(x, y) : sample);
        }
    }

public:
    COMPONENT(UpdateTexturesOnActivateEasterEgg, Component, FIELD(textureToInsertLogo), FIELD(materialToUpdateTexture));

private:
    void OnSuccess(const std::string& name) {
        if (const std::optional<EasterEggData> channel = manager->GetChannelByName(name))
            StartRoutine(Download(channel->iconURL));
    }
    // The address is taken by value because the coroutine outlives its caller: `OnSuccess` and its
    // `channel` are gone by the time the reply arrives, and a reference would dangle.
    Task<> Download(std::string url) {
        HttpRequest request = HttpRequest::Get(std::move(url));
        request.receiver = ReplyReceiver::Image;
        const HttpResponse response = co_await Http::Send(request);
        // A successful reply without an image counts as a failure too. Leaving before the copy is
        // made keeps the material as it is, with the icon of an earlier success if there was one.
        if (!response.IsSuccess() || !response.texture) {
            Log::Info(response.error);
            co_return;
        }
        // Each success starts from the designer's pixels in a new texture, so a second icon does
        // not end up on top of the first.
        readableTexture = Texture::Create(textureToInsertLogo->Width(), textureToInsertLogo->Height());
        readableTexture->SetPixels(textureToInsertLogo->GetPixels());
        Paint(*response.texture);
        // Comes after the last pixel write, and the material is given the copy only afterwards,
        // once it is complete.
        readableTexture->Apply();
        materialToUpdateTexture->texture = readableTexture;
        materialToUpdateTexture->ownedTexture = readableTexture;
    }
    // Takes `u` and `v` as fractions of the texture and mixes the four nearest pixels. The half
    // pixel subtracted puts samples relative to pixel centres: at a width of 128, `u` = 0.5 gives
    // `x` = 63.5, half of pixel 63 and half of 64. At `u` = 0 `x0` is -1, so `GetPixel` has to
    // accept coordinates just outside the texture.
    static Color Bilinear(Texture& texture, float u, float v) {
        const float x = u * static_cast<float>(texture.Width()) - 0.5f;
        const float y = v * static_cast<float>(texture.Height()) - 0.5f;
        // `floor` is needed because a cast alone cuts towards zero: -0.5 would become 0 instead of
        // -1, and the weight `fx` would be -0.5 instead of 0.5.
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0);
        const float fy = y - static_cast<float>(y0);
        // Linear in each channel, alpha included: `t` = 0 gives `a`, 1 gives `b`, and 0.2 to 0.6
        // at 0.25 gives 0.3.
        const auto mix = [](Color a, Color b, float t) {
            return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
        };
        // Mixes along each of the two rows with `fx` first, then between the rows with `fy`.
        return mix(mix(texture.GetPixel(x0, y0), texture.GetPixel(x0 + 1, y0), fx),
                   mix(texture.GetPixel(x0, y0 + 1), texture.GetPixel(x0 + 1, y0 + 1), fx), fy);
    }
};

/// Paints the icon at every listed place, at each place's size.
class UpdateTexturesOnActivateEasterEggPlaces : public UpdateTexturesOnActivateEasterEgg {
protected:
    List<WriteYoutuberLogoData> placesToWrite;
    // False by default, so the icon covers what is there, while the base class multiplies.
    bool multiplyColorWithOriginalTexture = false;

    // Places are painted in list order, so without multiplying a later one covers an earlier one
    // where they overlap. With an empty list the material still receives the copy, unchanged.
    void Paint(Texture& icon) override {
        for (const WriteYoutuberLogoData& place : placesToWrite)
            Paste(icon, place, multiplyColorWithOriginalTexture);
    }

public:
    COMPONENT(UpdateTexturesOnActivateEasterEggPlaces, UpdateTexturesOnActivateEasterEgg, FIELD(placesToWrite),
              FIELD(multiplyColorWithOriginalTexture));
};

// Adds no behaviour, only a component type of its own, so a change to the painting in its base
// classes applies here too.
class UpdateTexturesOnActivateEasterEggHX6 final : public UpdateTexturesOnActivateEasterEggPlaces {
public:
    COMPONENT(UpdateTexturesOnActivateEasterEggHX6, UpdateTexturesOnActivateEasterEggPlaces);
};

// Like the type above, it takes its places, its colour mode and all its painting from the base.
class UpdateTexturesOnActivateEasterEggRulvo final : public UpdateTexturesOnActivateEasterEggPlaces {
public:
    COMPONENT(UpdateTexturesOnActivateEasterEggRulvo, UpdateTexturesOnActivateEasterEggPlaces);
};

} // namespace Tolbarrows::Game::Environment
