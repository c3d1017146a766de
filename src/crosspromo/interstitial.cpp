// The campaign's full-screen interstitial, its two layouts and the music's mute while a campaign video shows.

#include "app/api/audio.h"
#include "crosspromo/client.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/rect_transform.h"
#include "platform/input/device.h"
#include "platform/video/video_player.h"

namespace QCrosspromo {
namespace {

// The limits apply after the percentage, so a very low container still gets corner elements of 30
// and a very tall one gets no more than 60. They are in the same units as the container's rect.
constexpr float smallestCorner = 30;
constexpr float largestCorner = 60;

/// The corner elements' size for a container of that height.
float CornerSize(float height, float margin, float percent) {
    // With a margin of 30 and 4 percent, a height of 1080 gives (1080 - 60) * 4 / 100 = 40.8,
    // which stands. A height of 600 gives 21.6 and is raised to 30, and 2000 gives 77.6 and is cut
    // to 60.
    return std::clamp((height - 2 * margin) * percent / 100, smallestCorner, largestCorner);
}

// Pins a square to one point of its parent. Both anchors get the same value, so the size delta is
// the square's whole size. Callers pass the pivot of the same corner as the anchor, which makes
// the square grow inwards from that point. A missing rect is skipped, so a layout may lack the
// button or the label.
void PlaceCorner(const Ref<RectTransform>& rect, Vector2 anchor, Vector2 pivot, float size) {
    if (!rect)
        return;
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta({size, size});
    rect->SetAnchoredPosition({0, 0});
}

} // namespace

/// Fits the campaign picture inside the container with a margin, and puts the close button and the advert label in
/// its inner corners.
class AspectRatioAdjuster final : public Component {
    Ref<RectTransform> containerRect;
    Ref<Image> campaignImage;
    Ref<RectTransform> closeButtonRect;
    Ref<RectTransform> adLabelRect;
    // A length in the container's units, which the layout turns into an anchor fraction by
    // dividing by the width or the height.
    float margin = 30;
    // Whole percent, so 4 means four hundredths of the container's height less both margins.
    float cornerElementsSizePercent = 4;

public:
    COMPONENT(AspectRatioAdjuster, Component, FIELD(containerRect), FIELD(campaignImage), FIELD(closeButtonRect),
              FIELD(adLabelRect), FIELD(margin), FIELD(cornerElementsSizePercent), OPERATION(UpdateAspectRatio));

    void UpdateAspectRatio() {
        // Nothing is laid out while the object is inactive or the image has no sprite. The caller
        // therefore has to set the sprite and activate the interstitial before asking for the
        // layout.
        if (!Owner().ActiveInHierarchy() || !campaignImage || !campaignImage->GetSprite() || !containerRect) {
            Log::Warning("[AspectRatioAdjuster] Componentes no listos");
            return;
        }
        // The container is stretched over its whole parent before its rect is read, since the
        // fractions below are worked out from the resulting size.
        containerRect->SetAnchorMin({0, 0});
        containerRect->SetAnchorMax({1, 1});
        containerRect->SetSizeDelta({0, 0});
        containerRect->SetAnchoredPosition({0, 0});
        const Rect area = containerRect->GetRect();
        // A side below 1 counts as 1, which keeps the divisions by width and height defined when
        // the area is still empty.
        const float width = std::max(area.size.x, 1.0f);
        const float height = std::max(area.size.y, 1.0f);
        if (const Ref<RectTransform> image = campaignImage->Find<RectTransform>()) {
            // The margin becomes a fraction of each side: 30 in a 1920 by 1080 area gives a lower
            // anchor of about (0.016, 0.028) and an upper one of about (0.984, 0.972). With the
            // size delta and position at zero, the picture's area is exactly what the anchors
            // span.
            image->SetAnchorMin({margin / width, margin / height});
            image->SetAnchorMax({1 - margin / width, 1 - margin / height});
            image->SetSizeDelta({0, 0});
            image->SetAnchoredPosition({0, 0});
        }
        // The picture keeps its own proportions inside its area.
        campaignImage->SetPreserveAspect(true);
        const float corner = CornerSize(height, margin, cornerElementsSizePercent);
        // The button and the label use the anchor points of the picture's area, so they sit in
        // opposite corners of that area. A sprite with other proportions may not reach them.
        PlaceCorner(closeButtonRect, {1 - margin / width, 1 - margin / height}, {1, 1}, corner);
        PlaceCorner(adLabelRect, {margin / width, margin / height}, {0, 0}, corner);
    }
};

/// The same for the video picture, which keeps the container's own anchors.
class VideoAspectRatioAdjuster final : public Component {
    Ref<RectTransform> containerRect;
    Ref<VideoImage> videoRenderer;
    Ref<RectTransform> closeButtonRect;
    Ref<RectTransform> adLabelRect;
    float margin = 30;
    float cornerElementsSizePercent = 4;

public:
    COMPONENT(VideoAspectRatioAdjuster, Component, FIELD(containerRect), FIELD(videoRenderer), FIELD(closeButtonRect),
              FIELD(adLabelRect), FIELD(margin), FIELD(cornerElementsSizePercent));

    void UpdateAspectRatio(Ref<VideoPlayer> player) {
        // A width of 0 means that the player has no picture size to report yet, and the layout is
        // left as it was.
        if (!Owner().ActiveInHierarchy() || !videoRenderer || !containerRect || !player || player->Width() == 0) {
            Log::Warning("[VideoAspectRatioAdjuster] Componentes no listos");
            return;
        }
        // The casts avoid an integer division, which would turn 1280x720 into 1 instead of about
        // 1.78. The ratio goes to the log; the anchors below depend on the container and the
        // margin alone.
        const float ratio = static_cast<float>(player->Width()) / static_cast<float>(player->Height());
        Log::Info(fmt::format("[VideoAspectRatioAdjuster] Configurando aspect ratio: {}x{} = {}", player->Width(),
                              player->Height(), ratio));
        const Rect area = containerRect->GetRect();
        const float width = std::max(area.size.x, 1.0f);
        const float height = std::max(area.size.y, 1.0f);
        if (const Ref<RectTransform> picture = videoRenderer->Find<RectTransform>()) {
            picture->SetAnchorMin({margin / width, margin / height});
            picture->SetAnchorMax({1 - margin / width, 1 - margin / height});
            picture->SetSizeDelta({0, 0});
            picture->SetAnchoredPosition({0, 0});
        }
        const float corner = CornerSize(height, margin, cornerElementsSizePercent);
        PlaceCorner(closeButtonRect, {1 - margin / width, 1 - margin / height}, {1, 1}, corner);
        PlaceCorner(adLabelRect, {margin / width, margin / height}, {0, 0}, corner);
    }

    // Places the corners by a given margin and size instead of the fields. The margin is used as a
    // fraction of the height: 0.05 puts the button's anchor at 0.95 and the label's at 0.05. The
    // size is not clamped here.
    void ConfigureCornerElements(float marginPercent, float cornerSize) {
        if (closeButtonRect) {
            PlaceCorner(closeButtonRect, {1, 1 - marginPercent}, {1, 1}, cornerSize);
            // This has to follow PlaceCorner, which sets the position to zero. It shifts the
            // button 5 units in from the right edge.
            closeButtonRect->SetAnchoredPosition({-5, 0});
        }
        PlaceCorner(adLabelRect, {0, marginPercent}, {0, 0}, cornerSize);
    }
};

} // namespace QCrosspromo

namespace QCrosspromo::Utilities {

/// Silences the game's music while a campaign video is on screen; pictures leave it alone.
class AudioManagerForAds final : public Component {
    // True from a mute that took effect until the matching unmute.
    bool isHandlingAd = false;
    Ref<IMusicController> musicController;

public:
    COMPONENT(AudioManagerForAds, Component, OPTIONAL_SERVICE(musicController));

    bool IsHandlingAd() const { return isHandlingAd; }

protected:
    // The events are static and outlive this component, so each subscription here needs its
    // counterpart in OnDisable with the same method.
    void OnEnable() override {
        Services::InterstitialService::OnVideoStarted().Subscribe(this, &AudioManagerForAds::Mute);
        Services::InterstitialService::OnVideoFinished().Subscribe(this, &AudioManagerForAds::Unmute);
    }
    void OnDisable() override {
        Services::InterstitialService::OnVideoStarted().Unsubscribe(this, &AudioManagerForAds::Mute);
        Services::InterstitialService::OnVideoFinished().Unsubscribe(this, &AudioManagerForAds::Unmute);
    }

private:
    // A second start while muted is ignored. Without a music controller the flag stays false, and
    // Unmute then returns before it would use the missing controller.
    void Mute() {
        if (isHandlingAd || !musicController)
            return;
        musicController->FadeCurrentMusic(0, 0);
        isHandlingAd = true;
        Log::Info("[AudioManagerForAds] Audio del juego muteado");
    }
    // The service can raise the finish event without a mute having happened, for instance when a
    // loaded video is closed before it was shown. The flag keeps such an event from changing the
    // music.
    void Unmute() {
        if (!isHandlingAd)
            return;
        musicController->FadeCurrentMusic(1, 0);
        isHandlingAd = false;
        Log::Info("[AudioManagerForAds] Audio del juego restaurado");
    }
};

} // namespace QCrosspromo::Utilities

namespace QCrosspromo::Services {

namespace {

struct VideoEvents {
    Event<> started;
    Event<> finished;
};

// The pair is created on first use and shared by every service instance, so listeners can
// subscribe before any service exists.
VideoEvents& SharedVideoEvents() {
    static VideoEvents events;
    return events;
}

/// The image or raw image in the subtree, the root included, inactive ones too.
template <class T>
Ref<T> FirstInSubtree(const Ref<SceneObject>& root) {
    return root ? root->FindInChildren<T>(true) : nullptr;
}

} // namespace

Event<>& InterstitialService::OnVideoStarted() {
    return SharedVideoEvents().started;
}

Event<>& InterstitialService::OnVideoFinished() {
    return SharedVideoEvents().finished;
}

// Builds the hidden interstitial and wires its buttons. Without a template the service still has
// its tracking, but no instance, and a later preload ends as failed. Missing image or video parts
// are logged and do not stop construction; SetUpImage or SetUpVideo then refuses that kind of
// medium.
InterstitialService::InterstitialService(Shared<IMediaService> mediaService, Ref<SceneObject> interstitialTemplate,
                                         Ref<SceneObject> campaignCanvas, Shared<INetworkRequestHandler> requestHandler,
                                         Shared<IAdvertisementIdProvider> idProvider)
    : mediaService(mediaService), requestHandler(requestHandler),
      trackingService(MakeShared<Services::TrackingService>(requestHandler, idProvider)) {
    if (!interstitialTemplate)
        return;
    interstitialInstance = Instantiate(interstitialTemplate, campaignCanvas);
    interstitialInstance->SetActive(false);

    imageContainer = interstitialInstance->FindChild("ImageContainer");
    campaignImage = FirstInSubtree<Image>(imageContainer);
    if (!imageContainer || !campaignImage)
        Log::Error("[InterstitialService] Faltan componentes de imagen");
    else
        Log::Info("[InterstitialService] Componentes de imagen asignados correctamente.");
    videoContainer = interstitialInstance->FindChild("VideoContainer");
    videoRawImage = FirstInSubtree<VideoImage>(videoContainer);
    if (!videoContainer || !videoRawImage)
        Log::Error("[InterstitialService] Faltan componentes de video");
    else
        Log::Info("[InterstitialService] Componentes de video asignados correctamente.");

    // Each container has its own close button, and both lead to the same Close. A container or
    // button that is absent is passed over.
    for (const Ref<SceneObject>& container : {imageContainer, videoContainer})
        if (const Ref<SceneObject> close = container ? container->FindChild("CloseButton") : nullptr)
            if (const Ref<Button> button = close->Find<Button>())
                button->onClick.Subscribe(this, &InterstitialService::Close);
    if (campaignImage)
        if (const Ref<Button> button = campaignImage->Find<Button>())
            button->onClick.Subscribe(this, &InterstitialService::Click);
    if (videoRawImage)
        if (const Ref<Button> button = videoRawImage->Find<Button>())
            button->onClick.Subscribe(this, &InterstitialService::Click);
    // The instance was deactivated above, so the search has to include inactive objects.
    imageAdjuster = interstitialInstance->FindInChildren<AspectRatioAdjuster>(true);
    videoAdjuster = interstitialInstance->FindInChildren<VideoAspectRatioAdjuster>(true);
}

InterstitialService::~InterstitialService() = default;

// The tracking service is an object of its own and must be given the same scene.
void InterstitialService::SetHome(SceneId scene) {
    ClientService::SetHome(scene);
    trackingService->SetHome(scene);
}

// Compares without regard to case, so "VIDEO" and "Video" match, while "video/mp4" or an empty
// type counts as a picture. The unsigned char matters because tolower is undefined for negative
// values other than EOF.
bool InterstitialService::IsVideo(const Models::Campaign& campaign) {
    std::string type = campaign.media_type;
    std::ranges::transform(type, type.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type == "video";
}

// With destroy, the player's parent object goes too, along with whatever else is under it, and the
// reference is cleared. Without it the player is merely stopped and stays referenced, until
// SetUpVideo or Close destroys it.
void InterstitialService::ReleaseVideo(bool destroy) {
    if (!videoPlayer)
        return;
    if (destroy) {
        if (const Ref<SceneObject> container = videoPlayer->Owner().Parent())
            container->Destroy();
        else
            videoPlayer->Owner().Destroy();
        videoPlayer = nullptr;
    } else
        videoPlayer->Stop();
}

// Returns to the state before a preload. Unlike Close, it keeps the video player and does not
// raise OnInterstitialClosed.
void InterstitialService::Reset() {
    currentCampaign.reset();
    isMediaLoaded = false;
    isInterstitialLoaded = false;
    if (isShowingInterstitial) {
        // A reset during a show ends the show, so that a later one can begin and a video's mute is lifted.
        isShowingInterstitial = false;
        if (videoPlayer)
            OnVideoFinished()();
    }
    if (interstitialInstance) {
        interstitialInstance->SetActive(false);
        if (campaignImage)
            campaignImage->SetSprite(nullptr);
        shownImage = nullptr;
        ReleaseVideo(false);
        if (videoRawImage)
            videoRawImage->SetVideoPlayer(nullptr);
    }
}

// Yes requires loaded media, a campaign with a non-empty id and no show in progress. A yes changes
// nothing, whereas a no passes through Reset.
bool InterstitialService::IsInterstitialPreloaded() const {
    if (isMediaLoaded && currentCampaign && !currentCampaign->id.empty() && !isShowingInterstitial)
        return true;
    // The question clears a half-loaded state, as callers rely on; the contract keeps it a query.
    const_cast<InterstitialService*>(this)->Reset();
    return false;
}

// The campaign is taken by value because the coroutine still needs it after suspending, when a
// caller's reference might be gone. Any earlier preload is dropped first, so at most one campaign
// is ready at a time.
Task<> InterstitialService::PreloadInterstitial(Models::Campaign campaign) {
    Reset();
    Log::Info("[InterstitialService] Media type recibido: " + campaign.media_type);
    const bool video = !campaign.media_type.empty() && IsVideo(campaign) && !campaign.image_url.empty();
    Log::Info(video ? "[InterstitialService] Medio identificado como video"
                    : "[InterstitialService] Medio identificado como imagen");
    if (campaign.image_url.empty()) {
        Log::Error("[InterstitialService] URL del medio es nula o está vacía.");
        Reset();
        co_return;
    }
    Log::Info("[InterstitialService] Pre-cargando medio desde: " + campaign.image_url);
    isMediaLoaded = false;
    isInterstitialLoaded = false;
    bool loaded = false;
    // The callbacks write to locals of this coroutine, so they must run before the awaited load
    // completes. If neither runs, loaded stays false and the preload counts as failed.
    co_await mediaService->LoadMedia(
        campaign.image_url, video ? MediaType::Video : MediaType::Image,
        [&](LoadedMedia media) {
            if (!interstitialInstance) {
                Log::Error("[InterstitialService] Instancia del intersticial es nula");
                return;
            }
            // An exception from the setup becomes a failed load. isMediaLoaded may already be true
            // by then, and the Reset in the failure branch below clears it.
            try {
                loaded = video ? SetUpVideo(media.video) : SetUpImage(media.image);
                isMediaLoaded = loaded;
                // The setup switches a container on inside the instance; the instance itself stays
                // hidden until ShowInterstitial.
                interstitialInstance->SetActive(false);
            } catch (const std::exception& error) {
                Log::Error(std::string("[InterstitialService] Error al pre-cargar el intersticial: ") + error.what());
                loaded = false;
            }
        },
        [&](std::string error) {
            Log::Error("[InterstitialService] Error al cargar el medio: " + error);
            loaded = false;
        });
    // The campaign is stored after its medium is in place, so a stored campaign has something to
    // show.
    if (loaded) {
        currentCampaign = campaign;
        isInterstitialLoaded = true;
        Log::Info("[InterstitialService] Intersticial cargado exitosamente");
    } else {
        Log::Error("[InterstitialService] Falló la pre-carga del intersticial.");
        Reset();
    }
}

bool InterstitialService::SetUpImage(const Shared<Sprite>& image) {
    if (!image || !campaignImage)
        return false;
    if (videoContainer)
        videoContainer->SetActive(false);
    if (imageContainer)
        imageContainer->SetActive(true);
    // Holds a share of the sprite for as long as the image shows it; Reset takes it off the image
    // before letting go.
    shownImage = image;
    campaignImage->SetSprite(image);
    return true;
}

bool InterstitialService::SetUpVideo(const Ref<VideoPlayer>& player) {
    if (!player || !videoRawImage)
        return false;
    try {
        if (imageContainer)
            imageContainer->SetActive(false);
        if (videoContainer)
            videoContainer->SetActive(true);
        Log::Info(fmt::format("[InterstitialService] Configurando video: {}x{}", player->Width(), player->Height()));
        // The previous player has to go before the new one is stored, because ReleaseVideo acts on
        // whatever the field holds.
        ReleaseVideo(true);
        videoPlayer = player;
        videoRawImage->SetVideoPlayer(player);
        // Keeps the video from running while hidden; ShowInterstitial starts it.
        player->Stop();
        return true;
    } catch (const std::exception& error) {
        Log::Error(fmt::format("[InterstitialService] Error al configurar video: {}", error.what()));
        return false;
    }
}

// Shows what PreloadInterstitial prepared, and the ids must match: after preloading "a", a request
// for "b" is logged and refused. That refusal leaves the state alone, so a second call during a
// show does not disturb it. A missing player or sprite, by contrast, discards the preload.
void InterstitialService::ShowInterstitial(Models::Campaign campaign, std::string placementName) {
    Log::Info("[InterstitialService] Mostrando interstitial");
    if (isShowingInterstitial || !isMediaLoaded || !isInterstitialLoaded || !currentCampaign ||
        currentCampaign->id != campaign.id) {
        Log::Error("[InterstitialService] Estado inválido para mostrar intersticial");
        return;
    }
    const bool video = IsVideo(campaign);
    if (video && !videoPlayer) {
        Log::Error("[InterstitialService] Componentes de video no están listos");
        Reset();
        return;
    }
    if (!video && (!campaignImage || !campaignImage->GetSprite())) {
        Log::Error("[InterstitialService] Componente de imagen no está listo");
        Reset();
        return;
    }
    isShowingInterstitial = true;
    // Activation comes before the layout, since both adjusters return early on an inactive object.
    interstitialInstance->SetActive(true);
    if (video) {
        if (const Ref<VideoAspectRatioAdjuster> adjuster = videoAdjuster.As<VideoAspectRatioAdjuster>()) {
            Log::Info("[InterstitialService] Actualizando aspect ratio del video");
            adjuster->UpdateAspectRatio(videoPlayer);
        }
        // These handlers just log, so the end of the video does not close the interstitial. They
        // are registered under this object so that Close can remove them together.
        videoPlayer->OnStarted.Subscribe(this, [] { Log::Info("[InterstitialService] Video started"); });
        videoPlayer->OnEnded.Subscribe(this, [] { Log::Info("[InterstitialService] Video finished"); });
        videoPlayer->SetLooping(false);
        // Raised before playback begins, so the music is muted by the time the video can be heard.
        OnVideoStarted()();
        videoPlayer->Play();
    } else if (const Ref<AspectRatioAdjuster> adjuster = imageAdjuster.As<AspectRatioAdjuster>()) {
        Log::Info("[InterstitialService] Actualizando aspect ratio de la imagen");
        adjuster->UpdateAspectRatio();
    }
    // The impression is tracked in a routine of its own, and the show does not wait for it.
    Utilities::RoutineRunner::StartRoutineStatic(trackingService->TrackImpression(campaign, placementName));
}

// Tracking is started before Close, which clears the current campaign. The callback captures
// nothing from the service, so it does not depend on state that Close resets. The interstitial
// closes even when there is no campaign to track.
void InterstitialService::Click() {
    if (currentCampaign)
        Utilities::RoutineRunner::StartRoutineStatic(
            trackingService->TrackClick(currentCampaign, [](const std::string& address) {
                // The platform opens only web and store addresses, and never through a shell.
                if (!address.empty())
                    Device::OpenUrl(address);
            }));
    else
        Log::Error("[InterstitialService] La campaña actual es nula.");
    Close();
}

// Ends the show and uses up the preload, so another show needs a new PreloadInterstitial.
void InterstitialService::Close() {
    if (videoPlayer) {
        OnVideoFinished()();
        // The handlers and the picture's link to the player are removed while the player still
        // exists; ReleaseVideo then destroys it and clears the field.
        videoPlayer->OnStarted.UnsubscribeAll(this);
        videoPlayer->OnEnded.UnsubscribeAll(this);
        if (videoRawImage)
            videoRawImage->SetVideoPlayer(nullptr);
        ReleaseVideo(true);
    }
    if (interstitialInstance)
        interstitialInstance->SetActive(false);
    currentCampaign.reset();
    isShowingInterstitial = false;
    isMediaLoaded = false;
    isInterstitialLoaded = false;
    // Raised once the state is cleared, so a listener sees the service idle and can start the next
    // preload from here.
    OnInterstitialClosed();
    Log::Info("[InterstitialService] Interstitial cerrado.");
}

} // namespace QCrosspromo::Services
