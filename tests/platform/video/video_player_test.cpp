/*
 * Encodes one short clip of flat grey frames, feeds its bytes to a video player and checks what
 * the player shows and reports as game time advances. Because the brightness of a frame tells its
 * index, a single pixel is enough to know which frame is on show. The fixture puts each clip into
 * the content under a fresh name, loads a scene that uses it and collects the player's events in
 * order in one shared list. The tests then play whole, looping, broken and damaged clips, and
 * follow the picture onto a canvas and into a material's texture.
 */
#include "support/engine_test.h"

#include "platform/canvas/canvas.h"
#include "platform/video/video_player.h"

#include <unistd.h>

#include <fstream>

// Without video the player only reports that it plays none.
#if CREWMOOR_VIDEO

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace Testing {
namespace {

// Fifteen frames at 30 a second make half a second of video, which is 30 steps of game time at the
// two steps a frame that the tests count on.
constexpr int clipWidth = 64;
constexpr int clipHeight = 48;
constexpr int clipRate = 30;
constexpr int clipFrames = 15;

/// The luma of frame `index` of the test clip.
int LumaOf(int index) {
    // Runs from 40 for frame 0 to 208 for frame 14, inside video's range. A longer clip needs a
    // smaller step, since frame 17 would already pass 235.
    return 40 + index * 12;
}

/// The grey that the player shows for frame `index`: video's luma spans 16 to 235.
int GreyOf(int index) {
    // Frame 5 has luma 100, so 84 * 255 / 219 gives 97. Neighbouring frames differ by about 14, so
    // the tolerance of 4 in the tests cannot mistake one frame for the next.
    return (LumaOf(index) - 16) * 255 / 219;
}

/// Encodes a clip of flat grey frames that brighten one step a frame, as H.264 in MP4, and answers its bytes.
std::string EncodeClip() {
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!encoder)
        throw std::runtime_error("No H.264 encoder");
    // Test programs run side by side.
    const std::string path = fmt::format("{}/crewmoor-test-clip-{}.mp4", testing::TempDir(), getpid());
    AVFormatContext* format = nullptr;
    avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str());
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* context = avcodec_alloc_context3(encoder);
    context->width = clipWidth;
    context->height = clipHeight;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = {1, clipRate};
    context->framerate = {clipRate, 1};
    context->gop_size = 5;
    // MP4 keeps the codec's parameter sets in the file header instead of in the stream, and the
    // encoder has to know this before it is opened.
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(context->priv_data, "preset", "ultrafast", 0);
    if (avcodec_open2(context, encoder, nullptr) < 0)
        throw std::runtime_error("The H.264 encoder does not open");
    // Must follow the opening of the encoder, which is what fills in the parameter sets copied
    // here.
    avcodec_parameters_from_context(stream->codecpar, context);
    stream->time_base = context->time_base;
    avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE);
    (void)avformat_write_header(format, nullptr);

    AVFrame* frame = av_frame_alloc();
    frame->format = context->pix_fmt;
    frame->width = clipWidth;
    frame->height = clipHeight;
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    // Writes out every packet the encoder has ready. The loop ends when the encoder wants more
    // input or, after the flush, has nothing left. Writing the header may have changed the
    // stream's time base, so timestamps are converted for each packet.
    const auto drain = [&] {
        while (avcodec_receive_packet(context, packet) == 0) {
            av_packet_rescale_ts(packet, context->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(format, packet);
        }
    };
    for (int index = 0; index < clipFrames; ++index) {
        // The encoder may still hold a reference to the buffer of the frame sent before; this
        // gives the frame a buffer of its own before it is painted over.
        av_frame_make_writable(frame);
        for (int plane = 0; plane < 3; ++plane) {
            const int rows = plane == 0 ? clipHeight : clipHeight / 2;
            // Rows are filled one at a time because a line in memory can be longer than the
            // picture is wide. The two chroma planes are 32 by 24, and 128 in both means no
            // colour.
            for (int row = 0; row < rows; ++row)
                std::memset(frame->data[plane] + row * frame->linesize[plane], plane == 0 ? LumaOf(index) : 128,
                            plane == 0 ? clipWidth : clipWidth / 2);
        }
        // Counted in units of the encoder's time base, so frame 3 is shown at 3/30 of a second.
        frame->pts = index;
        avcodec_send_frame(context, frame);
        drain();
    }
    // A null frame tells the encoder that no more input comes, so it releases the pictures it held
    // back. They must be written before the trailer, which completes the file's index.
    avcodec_send_frame(context, nullptr);
    drain();
    av_write_trailer(format);
    avio_closep(&format->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    avformat_free_context(format);

    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

// Encoded at the first call and kept for the rest of the program, so tests that need a changed
// clip work on a copy.
const std::string& Clip() {
    static const std::string bytes = EncodeClip();
    return bytes;
}

class VideoPlayerTest : public EngineTest {
protected:
    /// Each in a scene of its own, added to those before.
    Ref<VideoPlayer> LoadPlayer(const std::string& bytes, bool loop = false) {
        // The counter makes both the clip's name and the object's name unique, so a test can load
        // several players. The clip is provided before the scene, because loading a scene that
        // names an unknown clip throws.
        const std::string clip = fmt::format("video/test{}.mp4", ++clips);
        Content::Provide(clip, bytes);
        Load(fmt::format(R"(
- name: Splash{}
  components: [{{VideoPlayer: {{clip: {}, isLooping: {}}}}}]
)",
                         clips, clip, loop));
        Ref<VideoPlayer> player = Get<VideoPlayer>(fmt::format("/Splash{}", clips));
        player->OnPrepared.Subscribe(&listener, [this] { events.push_back("prepared"); });
        player->OnStarted.Subscribe(&listener, [this] { events.push_back("started"); });
        player->OnEnded.Subscribe(&listener, [this] { events.push_back("ended"); });
        player->OnError.Subscribe(&listener, [this](const std::string& error) { events.push_back("error: " + error); });
        return player;
    }

    /// The grey of the frame shown, read from its bottom-left pixel.
    static int ShownGrey(const VideoPlayer& player) { return player.Frame().pixels.at(0); }

    // Shared by all players of a test, so a test that loads more than one clears it in between.
    std::vector<std::string> events;
    int clips = 0;
};

TEST_F(VideoPlayerTest, AnH264ClipPlaysToItsEndInGameTime) {
    const Ref<VideoPlayer> player = LoadPlayer(Clip());
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_EQ(player->Width(), 0);

    player->Play();
    EXPECT_TRUE(events.empty()) << "Preparing is reported in a frame, never inside the call";
    ASSERT_TRUE(RunUntil([&] { return player->IsPrepared(); }, 1));
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "started"}));
    EXPECT_EQ(player->Width(), clipWidth);
    EXPECT_EQ(player->Height(), clipHeight);
    // The last frame may or may not count towards the length.
    EXPECT_NEAR(player->Length(), double(clipFrames) / clipRate, 1.01 / clipRate);
    EXPECT_EQ(player->Frame().width, clipWidth);
    EXPECT_EQ(player->Frame().pixels.size(), std::size_t(clipWidth * clipHeight * 4));
    EXPECT_NEAR(ShownGrey(*player), GreyOf(0), 4);

    // Two steps of game time a frame of the clip; a pause holds the picture.
    RunFrames(10);
    // Ten steps advance the clip by five frames; with frame 0, shown on starting, that makes six,
    // and the picture is that of index 5.
    EXPECT_EQ(player->FramesShown(), 6);
    EXPECT_NEAR(ShownGrey(*player), GreyOf(5), 4);
    Time::SetScale(0);
    RunFrames(10);
    EXPECT_EQ(player->FramesShown(), 6);
    Time::SetScale(1);

    int frames = 0;
    // The limit turns a player that never ends into a failed expectation instead of an endless
    // loop.
    while (player->IsPlaying() && frames < 100) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "started", "ended"}));
    // The whole clip takes 15 * 2 = 30 steps and 10 were used before the pause. The 10 steps at
    // time scale 0 must not count, which leaves 20.
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(player->FramesShown(), clipFrames);
    EXPECT_NEAR(ShownGrey(*player), GreyOf(clipFrames - 1), 4);
}

TEST_F(VideoPlayerTest, ALoopingClipEndsAndStartsOver) {
    const Ref<VideoPlayer> player = LoadPlayer(Clip(), true);
    player->Play();
    // Two full runs take 60 steps, and the other 8 bring the third run to about its fourth frame.
    // That is darker than the middle frame, index 7 with grey 125, so the last check fails if the
    // clip did not start over.
    RunFrames(2 * 2 * clipFrames + 8);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "started", "ended", "ended"}));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_LT(ShownGrey(*player), GreyOf(clipFrames / 2));
}

TEST_F(VideoPlayerTest, AMissingOrCorruptClipGivesAnErrorAndNeverStallsAFrame) {
    std::string garbage(4096, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>(i * 2654435761u >> 13);
    // The muxer writes the index at the end of the file, so the first third holds pictures but
    // nothing that says where they are.
    const std::string truncated = Clip().substr(0, Clip().size() / 3);
    for (const auto& [what, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"garbage", garbage}, {"truncated", truncated}, {"empty", ""}}) {
        events.clear();
        const Ref<VideoPlayer> player = LoadPlayer(bytes);
        player->Play();
        RunFrames(2);
        ASSERT_EQ(events.size(), 1u) << what << ": " << testing::PrintToString(events);
        EXPECT_THAT(events[0], testing::StartsWith("error: ")) << what;
        EXPECT_FALSE(player->IsPrepared()) << what;
        EXPECT_FALSE(player->IsPlaying()) << what;
    }

    // A clip missing from the content is refused while the scene loads, unlike broken bytes, which
    // load and are reported through the error event after Play.
    try {
        Load("- {name: Lost, components: [{VideoPlayer: {clip: video/lost.mp4}}]}");
        ADD_FAILURE() << "A scene named a clip that does not exist";
    } catch (const ContentError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("No such video: video/lost.mp4"));
    }

    events.clear();
    const Ref<VideoPlayer> player = LoadPlayer(Clip());
    // Replaces the clip from the scene, so the valid one must not be prepared: the single event is
    // the error that names this file.
    player->SetFile(DataDir() / "no-such-video.mp4");
    player->Play();
    RunFrames(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_THAT(events[0], testing::HasSubstr("no-such-video.mp4"));
}

TEST_F(VideoPlayerTest, AClipDamagedInItsPicturesEndsOrFailsInTime) {
    std::string damaged = Clip();
    // The pictures lie between the header and the index at the end; overwrite most of them.
    for (std::size_t i = damaged.size() / 8; i < damaged.size() * 3 / 4; i += 7)
        damaged[i] = static_cast<char>(i);
    const Ref<VideoPlayer> player = LoadPlayer(damaged);
    player->Play();
    // An undamaged clip needs 30 steps; 45 leave room for a late end. Either outcome is accepted,
    // since it depends on how much the decoder can conceal, but the player has to stop.
    RunFrames(3 * clipFrames);
    ASSERT_EQ(events.empty(), false);
    EXPECT_TRUE(events.back() == "ended" || events.back().starts_with("error: ")) << events.back();
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, AVideoImageDrawsThePlayersFrameOverItsRectangleOnceThereIsOne) {
    Content::Provide("video/surface.mp4", Clip());
    Load(R"(
- name: Splash
  components:
    - Canvas
    - {VideoPlayer: {clip: video/surface.mp4}}
  children:
    - {name: Surface, components: [{RectTransform: {anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}}, {VideoImage: {videoPlayer: /Splash}}]}
)");
    const Ref<VideoPlayer> player = Get<VideoPlayer>("/Splash");
    EXPECT_TRUE(Canvases::DrawList().batches.empty()) << "Nothing to draw before the first frame";

    player->Play();
    RunFrames(2);
    const CanvasDrawList& list = Canvases::DrawList();
    ASSERT_EQ(list.batches.size(), 1u);
    // Compared by address: the canvas draws from the player's own frame, not from a copy.
    EXPECT_EQ(list.batches[0].texture, &player->Frame());
    // The picture keeps its shape: 4 by 3 in the middle of the screen.
    const float width = static_cast<float>(list.screenHeight) * clipWidth / clipHeight;
    // On a screen of 1920 by 1080 the picture is 1080 * 64 / 48 = 1440 wide and spans x from 240
    // to 1680. Vertices 0 and 2 are opposite corners.
    EXPECT_EQ(list.vertices[0].position, Vector2((static_cast<float>(list.screenWidth) - width) / 2, 0));
    EXPECT_EQ(list.vertices[2].position,
              Vector2((static_cast<float>(list.screenWidth) + width) / 2, list.screenHeight));

    // Cleared by hand so that the next two steps, one frame of the clip, have to set it again.
    player->Frame().changed = false;
    RunFrames(2);
    EXPECT_TRUE(player->Frame().changed) << "Each new frame is uploaded again";
}

// Pins neither the size nor the length of the clip, so it can be replaced by another that ends
// within the limit and shows more than one frame.
TEST_F(VideoPlayerTest, TheShippedSplashClipPlaysToItsEnd) {
    Load("- {name: Splash, components: [{VideoPlayer: {clip: video/splash.mp4}}]}");
    const Ref<VideoPlayer> player = Get<VideoPlayer>("/Splash");
    player->OnEnded.Subscribe(&listener, [this] { events.push_back("ended"); });
    player->Play();
    ASSERT_TRUE(RunUntil([&] { return !events.empty(); }, 60));
    EXPECT_EQ(events, std::vector<std::string>{"ended"});
    EXPECT_GT(player->Width(), 0);
    EXPECT_GT(player->FramesShown(), 1);
}

TEST_F(VideoPlayerTest, AMaterialShowsTheFrameAsItsTexture) {
    Content::Provide("video/screen.mp4", Clip());
    Load(R"(
- name: Screen
  components: [{VideoPlayer: {clip: video/screen.mp4, targetMaterial: {color: "#ffffff"}}}]
)");
    const Ref<VideoPlayer> player = Get<VideoPlayer>("/Screen");
    EXPECT_FALSE(player->TargetTexture());
    player->Play();
    RunFrames(1);
    ASSERT_TRUE(player->IsPrepared());
    // Kept over the following frames on purpose: later pictures must arrive in this same texture,
    // or a material holding it would stay on the first one.
    const Ref<Texture> texture = player->TargetTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), clipWidth);
    EXPECT_EQ(texture->Height(), clipHeight);
    RunFrames(10);
    EXPECT_NEAR(texture->GetPixel(0, 0).r * 255, GreyOf(5), 4);
    EXPECT_NEAR(texture->GetPixel(clipWidth - 1, clipHeight - 1).g * 255, GreyOf(5), 4);
}

} // namespace
} // namespace Testing

#endif
