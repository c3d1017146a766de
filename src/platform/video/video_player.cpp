/*
 * Turns decoded frames into pixels that the canvas can draw and, on request, into a texture for
 * materials. `Prepare` only creates the decoder or stores an error; `Update` then moves the player
 * on, through `CheckPrepared` until the first frame is in and through `Advance` while playing.
 * Both take frames with `ShowFrame`, which swaps them into the shared `VideoPixels` that
 * `VideoImage` points its quad at. `Stop` drops the decoder and resets the state, so every new
 * clip, and every failure, passes through it.
 */
#include "platform/video/video_player.h"

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/storage/files.h"
#include "platform/video/video_decoder.h"

#include <fmt/core.h>

namespace Engine {
namespace {

// A headless run waits for the decoder, so that the same step shows the same frame; a windowed one never does, and
// shows the newest frame that is ready.
constexpr std::chrono::milliseconds headlessWait{2000};
constexpr double timeSlack = 1e-4;

// Apart from the canvas's own textures.
std::uint64_t nextTextureId = std::uint64_t{1} << 40;

// Zero doubles as the sign not to wait: callers pass `count() > 0` as the `wait` argument of
// `ShowFrame`.
std::chrono::milliseconds DecoderWait() {
    return Runtime::Options().headless ? headlessWait : std::chrono::milliseconds(0);
}

} // namespace

VideoPlayer::VideoPlayer() : pixels(MakeShared<VideoPixels>()) {
    pixels->texture.id = nextTextureId++;
}

// Defined here because `unique_ptr` needs the complete `VideoDecoder`, which the header only
// declares.
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetClip(std::string name) {
    Stop();
    clip = std::move(name);
    // `Prepare` prefers `file` over `clip`, so a path left here would hide the new clip.
    file.clear();
}

void VideoPlayer::SetFile(std::filesystem::path path) {
    Stop();
    file = std::move(path);
}

void VideoPlayer::Prepare() {
    // A failed attempt also stays `preparing` until the next `Update` reports it, so a second call
    // before then does nothing.
    if (preparing || prepared)
        return;
    pendingError.clear();
    preparing = true;
    try {
        // A file on disk is read as it plays; only a clip given from memory is held whole.
        std::error_code ignored;
        if (!file.empty()) {
            if (!std::filesystem::is_regular_file(file, ignored))
                throw FileError(file.string() + ": no such file");
            decoder = std::make_unique<VideoDecoder>(file);
        } else if (clip.empty()) {
            throw std::runtime_error("The player has no clip");
        } else if (!Content::IsProvided(clip) && std::filesystem::is_regular_file(Content::PathOf(clip), ignored)) {
            decoder = std::make_unique<VideoDecoder>(Content::PathOf(clip));
        } else {
            decoder = std::make_unique<VideoDecoder>(Content::ReadFile(clip));
        }
    } catch (const std::exception& error) {
        // Reported in a frame, like every other outcome of preparing.
        pendingError = error.what();
    }
}

void VideoPlayer::Play() {
    // Remembered, so that `CheckPrepared` can start playback when the clip becomes ready.
    playRequested = true;
    if (!prepared)
        return Prepare();
    if (!playing) {
        playing = true;
        OnStarted();
    }
}

// Keeps the decoder and `time`, so `Play` resumes where it left off. During preparation it only
// cancels the pending start.
void VideoPlayer::Pause() {
    playing = false;
    playRequested = false;
}

// The last pixels stay in `pixels`, but `Width` and `Height` fall to 0, which makes a `VideoImage`
// draw nothing.
void VideoPlayer::Stop() {
    decoder.reset();
    pendingError.clear();
    preparing = prepared = playRequested = playing = false;
    time = 0;
    shownTime = -1;
    framesShown = 0;
}

int VideoPlayer::Width() const {
    // `prepared` implies a live decoder, since `Stop` clears both together.
    return prepared ? decoder->Width() : 0;
}

int VideoPlayer::Height() const {
    return prepared ? decoder->Height() : 0;
}

double VideoPlayer::Length() const {
    return prepared ? decoder->Length() : 0;
}

std::string VideoPlayer::Validate() const {
    return clip.empty() || Content::Exists(clip) ? std::string() : "No such video: " + clip;
}

void VideoPlayer::Awake() {
    if (playOnAwake)
        Play();
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::Update() {
    // Must come first: after a failed `Prepare`, `preparing` is still set but `decoder` is null,
    // and `CheckPrepared` would dereference it.
    if (!pendingError.empty())
        Fail(std::exchange(pendingError, {}));
    else if (preparing)
        CheckPrepared();
    else if (playing)
        Advance();
}

void VideoPlayer::CheckPrepared() {
    const VideoDecoder::State state = decoder->WaitOpen(DecoderWait());
    if (state == VideoDecoder::State::Opening)
        return;
    if (state == VideoDecoder::State::Failed)
        return Fail(decoder->Error());
    CanvasTexture& shown = pixels->texture;
    shown.width = decoder->Width();
    shown.height = decoder->Height();
    // Without waiting, the first frame may not be decoded yet; `preparing` then stays set and the
    // next `Update` tries again.
    if (!ShowFrame(0, DecoderWait().count() > 0)) {
        if (decoder->CurrentState() == VideoDecoder::State::Failed)
            Fail(decoder->Error());
        else if (decoder->Finished())
            Fail("The video holds no pictures");
        return;
    }
    preparing = false;
    // Set before `TargetTexture`, which returns nothing while unprepared; that call also fills
    // `texture` for the line after it.
    prepared = true;
    if (targetMaterial) {
        targetMaterial->texture = TargetTexture();
        targetMaterial->ownedTexture = texture;
    }
    OnPrepared();
    // Checked afresh because an `OnPrepared` handler may have called `Stop`, `Pause` or `Play`; in
    // the last case `OnStarted` has already been raised.
    if (prepared && playRequested && !playing) {
        playing = true;
        OnStarted();
    }
}

void VideoPlayer::Advance() {
    time += Time::DeltaTime();
    ShowFrame(time, DecoderWait().count() > 0);
    if (decoder->CurrentState() == VideoDecoder::State::Failed)
        return Fail(decoder->Error());
    // `Finished` turns true once the last frame is taken, yet that frame is still owed its own
    // duration on screen.
    if (!decoder->Finished() || time + timeSlack < shownTime + decoder->FrameDuration())
        return;
    if (isLooping) {
        decoder->Rewind();
        time = 0;
        shownTime = -1;
        framesShown = 0;
    } else
        playing = playRequested = false;
    // Raised last, with the state settled, so a handler may stop the player or change its clip.
    OnEnded();
}

bool VideoPlayer::ShowFrame(double at, bool wait) {
    std::optional<VideoDecoder::Frame> frame = decoder->TakeFrame(at, wait, DecoderWait());
    if (!frame)
        return false;
    CanvasTexture& shown = pixels->texture;
    // The outgoing buffer goes back to the decoder for reuse, so the pixels are moved and not
    // copied.
    decoder->Recycle(std::exchange(shown.pixels, std::move(frame->rgba)));
    shown.changed = true;
    shownTime = frame->time;
    ++framesShown;
    if (texture)
        UpdateTexture();
    return true;
}

Ref<Texture> VideoPlayer::TargetTexture() {
    if (!prepared)
        return nullptr;
    const CanvasTexture& frame = pixels->texture;
    if (frame.pixels.empty())
        return nullptr;
    // A clip of another size gets a new texture, so a handle kept from before no longer follows
    // the video.
    if (!texture || texture->Width() != frame.width || texture->Height() != frame.height) {
        texture = Texture::Create(frame.width, frame.height);
        UpdateTexture();
    }
    return texture;
}

void VideoPlayer::UpdateTexture() {
    const std::vector<std::uint8_t>& bytes = pixels->texture.pixels;
    // Four bytes make one colour, scaled to 0..1: a 1280x720 frame has 3,686,400 bytes and gives
    // 921,600 colours.
    std::vector<Color> colors(bytes.size() / 4);
    for (std::size_t index = 0; index < colors.size(); ++index)
        colors[index] = {bytes[index * 4] / 255.0f, bytes[index * 4 + 1] / 255.0f, bytes[index * 4 + 2] / 255.0f,
                         bytes[index * 4 + 3] / 255.0f};
    texture->SetPixels(colors);
    texture->Apply();
}

void VideoPlayer::Fail(std::string message) {
    // Stops before raising `OnError`, so a handler can set another clip and prepare it without
    // that being undone.
    Stop();
    Log::Warning(fmt::format("{}: the video {} cannot be played: {}", DebugName(), SourceName(), message));
    OnError(message);
}

std::string VideoPlayer::SourceName() const {
    return file.empty() ? clip : file.string();
}

void VideoImage::SetVideoPlayer(Ref<VideoPlayer> player) {
    videoPlayer = std::move(player);
    // Needed even when both videos have the same size, as the old quad points at the previous
    // player's pixels.
    SetDirty();
}

void VideoImage::Update() {
    const int width = videoPlayer ? videoPlayer->Width() : 0;
    const int height = videoPlayer ? videoPlayer->Height() : 0;
    // Only a change of size needs a new quad; new frames arrive in the same `CanvasTexture`.
    if (width != drawnWidth || height != drawnHeight)
        SetDirty();
}

void VideoImage::Populate(const Rect& given, float, std::vector<Quad>& quads) {
    drawnWidth = videoPlayer ? videoPlayer->Width() : 0;
    drawnHeight = videoPlayer ? videoPlayer->Height() : 0;
    drawn = nullptr;
    if (drawnWidth == 0 || drawnHeight == 0)
        return;
    // Shares ownership, because the quad keeps a bare pointer to this texture.
    drawn = videoPlayer->Pixels();
    Rect rect = given;
    if (preserveAspect && rect.size.y > 0) {
        const float aspect = static_cast<float>(drawnWidth) / static_cast<float>(drawnHeight);
        // Fits the video inside and centres it: 1920x1080 in a 400x300 rectangle is limited by
        // width, giving 400x225 with 37.5 free above and below.
        const Vector2 fitted = rect.size.x / rect.size.y > aspect ? Vector2(rect.size.y * aspect, rect.size.y)
                                                                  : Vector2(rect.size.x, rect.size.x / aspect);
        rect = {rect.Center() - fitted * 0.5f, fitted};
    }
    const Vector2 low = rect.Min();
    const Vector2 high = rect.Max();
    Quad quad{};
    const Vector2 corners[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        quad.corners[i] = corners[i];
        quad.uvs[i] = uvs[i];
    }
    quad.color = Colors::white;
    quad.texture = &drawn->texture;
    quads.push_back(quad);
}

} // namespace Engine
