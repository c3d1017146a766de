#include "environment/api/splash.h"
#include "platform/video/video_player.h"

namespace Tolbarrows::Game::Environment {

/// Plays the launcher's video once. An error ends the splash like the end of the clip, so the launcher goes on at
/// once; a clip that never prepares raises nothing.
class VideoSplashScreen final : public Component, public virtual IVideoSplashScreen {
    Ref<VideoPlayer> vp;

public:
    COMPONENT(VideoSplashScreen, Component, FIELD(vp));

    void Play() override {
        vp->OnEnded.Subscribe(this, &VideoSplashScreen::EndReached);
        vp->OnError.Subscribe(this, &VideoSplashScreen::OnErrorReceived);
        vp->OnPrepared.Subscribe(this, &VideoSplashScreen::LogoIsPrepared);
        vp->Prepare();
    }

    std::string Validate() const override { return vp ? "" : "vp: a video player is required"; }

private:
    void LogoIsPrepared() {
        OnSplashStarted();
        vp->Play();
    }
    void EndReached() { OnEndSplash(); }
    void OnErrorReceived(const std::string& message) {
        Log::Warning("[VideoPlayer] Play Movie Error: " + message);
        OnEndSplash();
    }
    void OnEndSplash() {
        OnSplashFinished();
        Owner().SetActive(false);
        Unsubscribe();
    }
    void OnDestroy() override { Unsubscribe(); }
    void Unsubscribe() {
        if (!vp)
            return;
        vp->OnEnded.Unsubscribe(this, &VideoSplashScreen::EndReached);
        vp->OnError.Unsubscribe(this, &VideoSplashScreen::OnErrorReceived);
        vp->OnPrepared.Unsubscribe(this, &VideoSplashScreen::LogoIsPrepared);
    }
};

} // namespace Tolbarrows::Game::Environment
