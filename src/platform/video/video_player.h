#pragma once

#include "platform/canvas/draw_list.h"
#include "platform/canvas/graphic.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

#include <filesystem>
#include <memory>

namespace Engine {

class VideoDecoder;

/// The frame a video player shows, in pixels that the canvas and the renderer draw. Shared, so that a drawing can
/// outlive its player by a frame.
struct VideoPixels final : Object {
    CanvasTexture texture;
};

/// Plays a video clip into pixels, which a `VideoImage` shows on the canvas and `targetMaterial` in the world: prepare,
/// then play. Preparing and decoding run on a thread of their own, and what they find is reported in a later frame:
/// prepared, then started, then ended, or an error at any point. Frames follow game time, so a headless run shows the
/// same frame at the same step. The clip's sound is not played.
class VideoPlayer final : public Component {
public:
    COMPONENT(VideoPlayer, Component, FIELD(clip), FIELD(playOnAwake), FIELD(isLooping), FIELD(targetMaterial),
              OPERATION(Prepare), OPERATION(Play), OPERATION(Pause), OPERATION(Stop));
    VideoPlayer();
    ~VideoPlayer() override;

    /// A file of the content folder, such as "video/splash.mp4". Setting it stops the player.
    const std::string& Clip() const { return clip; }
    void SetClip(std::string name);
    /// A file on disk, such as a download in the data folder, in place of the clip. Setting it stops the player.
    void SetFile(std::filesystem::path path);

    /// Opens the clip and decodes its first frame. Harmless while preparing or prepared.
    void Prepare();
    /// Prepares first if need be, and plays once prepared.
    void Play();
    void Pause();
    /// Back to the start, unprepared.
    void Stop();

    bool IsPrepared() const { return prepared; }
    bool IsPlaying() const { return playing; }
    bool IsLooping() const { return isLooping; }
    void SetLooping(bool loop) { isLooping = loop; }

    /// Pixels; 0 until prepared.
    int Width() const;
    int Height() const;
    /// Seconds into the clip, and its length once prepared.
    double Time() const { return time; }
    double Length() const;
    /// How many frames have been shown since the start, or the last loop.
    int FramesShown() const { return framesShown; }
    /// The frame shown, RGBA with the bottom row first. Its `changed` flag is set at each new frame.
    const CanvasTexture& Frame() const { return pixels->texture; }
    const Shared<VideoPixels>& Pixels() const { return pixels; }
    /// The frame as a texture of the video's size for the world's materials, empty until prepared. It is made on the
    /// first call and kept up to date from then on, which costs a copy of each frame.
    Ref<Texture> TargetTexture();

    /// Prepared: the first frame is shown, and `Play` starts at once.
    Event<> OnPrepared;
    Event<> OnStarted;
    /// The end was reached, also by a looping player, which then starts over.
    Event<> OnEnded;
    /// The clip is missing, corrupt or cannot be decoded; the player stops.
    Event<std::string> OnError;

    std::string Validate() const override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Update() override;
    void CheckPrepared();
    void Advance();
    bool ShowFrame(double at, bool wait);
    void Fail(std::string message);
    void UpdateTexture();
    std::string SourceName() const;

    std::string clip;
    bool playOnAwake = false;
    bool isLooping = false;
    /// Shows the video as its texture once prepared.
    Ref<Material> targetMaterial;

    std::filesystem::path file;
    std::unique_ptr<VideoDecoder> decoder;
    std::string pendingError;
    bool preparing = false;
    bool prepared = false;
    bool playRequested = false;
    bool playing = false;
    double time = 0;
    double shownTime = -1;
    int framesShown = 0;
    Shared<VideoPixels> pixels;
    Shared<Texture> texture;
};

/// Draws a video player's frame over its rectangle on the canvas: the surface that a full-screen video plays on.
class VideoImage final : public Graphic {
public:
    COMPONENT(VideoImage, Graphic, FIELD(videoPlayer), FIELD(preserveAspect));

    void SetVideoPlayer(Ref<VideoPlayer> player);
    void Populate(const Rect& rect, float pixelScale, std::vector<Quad>& quads) override;

private:
    void Update() override;

    Ref<VideoPlayer> videoPlayer;
    bool preserveAspect = true;
    Shared<VideoPixels> drawn;
    int drawnWidth = 0;
    int drawnHeight = 0;
};

} // namespace Engine
