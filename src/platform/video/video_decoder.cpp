#include "platform/video/video_decoder.h"

#include <fmt/core.h>

#include <cstring>
#include <stdexcept>

namespace Engine {
namespace {

constexpr std::size_t framesAhead = 3;
// Game time adds up in floats; a frame due within this is shown.
constexpr double timeSlack = 1e-4;

} // namespace

VideoDecoder::State VideoDecoder::WaitOpen(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, limit, [this] { return state != State::Opening; });
    return state;
}

VideoDecoder::State VideoDecoder::CurrentState() {
    const std::lock_guard lock(mutex);
    return state;
}

std::string VideoDecoder::Error() {
    const std::lock_guard lock(mutex);
    return error;
}

std::optional<VideoDecoder::Frame> VideoDecoder::TakeFrame(double time, bool wait, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(mutex);
    std::optional<Frame> latest;
    while (true) {
        const auto ready = [&] {
            return state == State::Failed || endOfClip || frames.size() >= framesAhead ||
                   (!frames.empty() && frames.back().time > time + timeSlack);
        };
        if (wait && !changed.wait_until(lock, deadline, ready))
            break;
        while (!frames.empty() && frames.front().time <= time + timeSlack) {
            if (latest && spare.size() < framesAhead)
                spare.push_back(std::move(latest->rgba));
            latest = std::move(frames.front());
            frames.pop_front();
        }
        changed.notify_all();
        if (!wait || state == State::Failed || !frames.empty() || endOfClip)
            break;
    }
    return latest;
}

void VideoDecoder::Recycle(std::vector<std::uint8_t> pixels) {
    const std::lock_guard lock(mutex);
    if (spare.size() < framesAhead && !pixels.empty())
        spare.push_back(std::move(pixels));
}

bool VideoDecoder::Finished() {
    const std::lock_guard lock(mutex);
    return endOfClip && frames.empty();
}

void VideoDecoder::Rewind() {
    {
        const std::lock_guard lock(mutex);
        rewind = true;
        frames.clear();
        endOfClip = false;
    }
    changed.notify_all();
}

} // namespace Engine

#if CREWMOOR_VIDEO

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswscale/swscale.h>
}

namespace Engine {
namespace {

constexpr int ioBufferSize = 32768;

std::string Describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace

struct VideoDecoder::Codec {
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* context = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    int stream = -1;
    double timeBase = 0;
    std::int64_t startTime = 0;
    double lastTime = -1;
    bool flushed = false;

    ~Codec() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&context);
        avformat_close_input(&format);
        if (io)
            av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

VideoDecoder::VideoDecoder(std::string clipBytes) : bytes(std::move(clipBytes)) {
    // Faults reach the player as its error; FFmpeg's own lines would only repeat them.
    av_log_set_level(AV_LOG_QUIET);
    worker = std::thread([this] { Work(); });
}

VideoDecoder::VideoDecoder(const std::filesystem::path& path) {
    av_log_set_level(AV_LOG_QUIET);
    file = std::fopen(path.c_str(), "rb");
    if (!file || std::fseek(file, 0, SEEK_END) != 0 || (fileSize = ftello(file)) < 0 || std::fseek(file, 0, SEEK_SET)) {
        state = State::Failed;
        error = path.string() + ": the file cannot be read";
        return;
    }
    worker = std::thread([this] { Work(); });
}

void VideoDecoder::Work() {
    bool open = false;
    std::string fault;
    try {
        open = Open();
    } catch (const std::exception& exception) {
        fault = exception.what();
    }
    {
        const std::lock_guard lock(mutex);
        state = open ? State::Open : State::Failed;
        error = fault;
    }
    changed.notify_all();
    if (open)
        DecodeAll();
}

int VideoDecoder::Read(void* self, std::uint8_t* buffer, int size) {
    auto& decoder = *static_cast<VideoDecoder*>(self);
    if (decoder.file) {
        const std::size_t count = std::fread(buffer, 1, static_cast<std::size_t>(size), decoder.file);
        return count > 0 ? static_cast<int>(count) : AVERROR_EOF;
    }
    const std::size_t left = decoder.bytes.size() - decoder.readPosition;
    if (left == 0)
        return AVERROR_EOF;
    const std::size_t count = std::min(left, static_cast<std::size_t>(size));
    std::memcpy(buffer, decoder.bytes.data() + decoder.readPosition, count);
    decoder.readPosition += count;
    return static_cast<int>(count);
}

std::int64_t VideoDecoder::Seek(void* self, std::int64_t offset, int whence) {
    auto& decoder = *static_cast<VideoDecoder*>(self);
    const auto size = decoder.file ? decoder.fileSize : static_cast<std::int64_t>(decoder.bytes.size());
    const std::int64_t position = decoder.file ? static_cast<std::int64_t>(ftello(decoder.file))
                                               : static_cast<std::int64_t>(decoder.readPosition);
    std::int64_t target = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return size;
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        target = position + offset;
        break;
    case SEEK_END:
        target = size + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (target < 0 || target > size)
        return AVERROR(EINVAL);
    if (decoder.file)
        return fseeko(decoder.file, static_cast<off_t>(target), SEEK_SET) == 0 ? target : AVERROR(EIO);
    decoder.readPosition = static_cast<std::size_t>(target);
    return target;
}

bool VideoDecoder::Open() {
    codec = new Codec;
    auto* buffer = static_cast<unsigned char*>(av_malloc(ioBufferSize));
    codec->io = avio_alloc_context(buffer, ioBufferSize, 0, this, &VideoDecoder::Read, nullptr, &VideoDecoder::Seek);
    codec->format = avformat_alloc_context();
    codec->format->pb = codec->io;
    codec->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (const int code = avformat_open_input(&codec->format, nullptr, nullptr, nullptr); code < 0)
        throw std::runtime_error("Not a video that can be read: " + Describe(code));
    if (const int code = avformat_find_stream_info(codec->format, nullptr); code < 0)
        throw std::runtime_error("The video's streams cannot be read: " + Describe(code));

    const AVCodec* found = nullptr;
    codec->stream = av_find_best_stream(codec->format, AVMEDIA_TYPE_VIDEO, -1, -1, &found, 0);
    if (codec->stream < 0 || !found)
        throw std::runtime_error("The file holds no video that can be decoded");
    AVStream* stream = codec->format->streams[codec->stream];
    codec->context = avcodec_alloc_context3(found);
    avcodec_parameters_to_context(codec->context, stream->codecpar);
    // Frame threads each hold pictures of their own, megabytes at an advert's size; slices share one, and this thread
    // is already apart from the game's.
    codec->context->thread_type = FF_THREAD_SLICE;
    codec->context->thread_count = 2;
    if (const int code = avcodec_open2(codec->context, found, nullptr); code < 0)
        throw std::runtime_error("The video's decoder cannot start: " + Describe(code));
    if (codec->context->width <= 0 || codec->context->height <= 0)
        throw std::runtime_error("The video has no size");

    width = codec->context->width;
    height = codec->context->height;
    codec->timeBase = av_q2d(stream->time_base);
    codec->startTime = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    if (const AVRational rate = av_guess_frame_rate(codec->format, stream, nullptr); rate.num > 0 && rate.den > 0)
        frameDuration = av_q2d(av_inv_q(rate));
    if (stream->duration != AV_NOPTS_VALUE)
        length = static_cast<double>(stream->duration) * codec->timeBase;
    else if (codec->format->duration != AV_NOPTS_VALUE)
        length = static_cast<double>(codec->format->duration) / AV_TIME_BASE;
    return true;
}

void VideoDecoder::DecodeAll() {
    while (true) {
        bool restart = false;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return stopping || rewind || (frames.size() < framesAhead && !endOfClip); });
            if (stopping)
                return;
            restart = std::exchange(rewind, false);
        }
        if (restart) {
            av_seek_frame(codec->format, codec->stream, codec->startTime, AVSEEK_FLAG_BACKWARD);
            avcodec_flush_buffers(codec->context);
            codec->flushed = false;
            codec->lastTime = -1;
        }
        std::optional<Frame> frame;
        std::string fault;
        try {
            frame = DecodeNext();
        } catch (const std::exception& exception) {
            fault = exception.what();
        }
        {
            const std::lock_guard lock(mutex);
            if (rewind)
                continue;
            if (!fault.empty()) {
                state = State::Failed;
                error = fault;
            } else if (frame)
                frames.push_back(std::move(*frame));
            else
                endOfClip = true;
        }
        changed.notify_all();
        if (!fault.empty())
            return;
    }
}

std::optional<VideoDecoder::Frame> VideoDecoder::DecodeNext() {
    while (true) {
        const int received = avcodec_receive_frame(codec->context, codec->frame);
        if (received == AVERROR_EOF)
            return std::nullopt;
        if (received == 0)
            break;
        if (received != AVERROR(EAGAIN))
            throw std::runtime_error("The video cannot be decoded: " + Describe(received));
        if (codec->flushed)
            return std::nullopt;
        const int read = av_read_frame(codec->format, codec->packet);
        if (read == AVERROR_EOF) {
            avcodec_send_packet(codec->context, nullptr);
            codec->flushed = true;
            continue;
        }
        if (read < 0)
            throw std::runtime_error("The video is damaged: " + Describe(read));
        const bool ours = codec->packet->stream_index == codec->stream;
        const int sent = ours ? avcodec_send_packet(codec->context, codec->packet) : 0;
        av_packet_unref(codec->packet);
        if (sent < 0 && sent != AVERROR(EAGAIN))
            throw std::runtime_error("The video cannot be decoded: " + Describe(sent));
    }

    AVFrame* decoded = codec->frame;
    Frame frame;
    const std::int64_t stamp = decoded->best_effort_timestamp;
    frame.time = stamp == AV_NOPTS_VALUE ? codec->lastTime + frameDuration
                                         : static_cast<double>(stamp - codec->startTime) * codec->timeBase;
    frame.time = std::max(frame.time, codec->lastTime + timeSlack);
    codec->lastTime = frame.time;

    codec->scaler = sws_getCachedContext(codec->scaler, decoded->width, decoded->height,
                                         static_cast<AVPixelFormat>(decoded->format), width, height, AV_PIX_FMT_RGBA,
                                         SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!codec->scaler)
        throw std::runtime_error("The video's pictures cannot be converted");
    const int stride = width * 4;
    {
        const std::lock_guard lock(mutex);
        if (!spare.empty()) {
            frame.rgba = std::move(spare.back());
            spare.pop_back();
        }
    }
    frame.rgba.resize(static_cast<std::size_t>(stride) * height);
    // Written upside down, so that the bottom row comes first.
    std::uint8_t* const rows[1] = {frame.rgba.data() + static_cast<std::size_t>(stride) * (height - 1)};
    const int strides[1] = {-stride};
    sws_scale(codec->scaler, decoded->data, decoded->linesize, 0, decoded->height, rows, strides);
    av_frame_unref(decoded);
    return frame;
}

} // namespace Engine

#else

namespace Engine {

struct VideoDecoder::Codec {};

VideoDecoder::VideoDecoder(std::string) {
    state = State::Failed;
    error = "This build plays no video";
}

VideoDecoder::VideoDecoder(const std::filesystem::path&) {
    state = State::Failed;
    error = "This build plays no video";
}

} // namespace Engine

#endif

namespace Engine {

VideoDecoder::~VideoDecoder() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    if (worker.joinable())
        worker.join();
    delete codec;
    if (file)
        std::fclose(file);
}

} // namespace Engine
