#pragma once

#include "platform/core/enum.h"
#include "platform/core/task.h"
#include "platform/render/texture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

/// How a request ended. Only `Success` carries a reply worth reading; a status of 400 or more is a `ProtocolError`.
ENUM(RequestResult, Success, ConnectionError, ProtocolError, DataProcessingError);

/// Where the body of a reply goes.
ENUM(ReplyReceiver, Buffer, File, Image);

/// Fields of a form. Text alone is sent URL-encoded; with a file among them the form is sent as multipart data.
class WebForm {
public:
    struct Entry {
        std::string name;
        std::string value;
        /// Set for a file.
        std::optional<std::string> fileName;
        std::string contentType;
    };

    void AddField(std::string name, std::string value);
    void AddBinaryData(std::string name, std::string bytes, std::string fileName = "file.dat",
                       std::string contentType = "application/octet-stream");

    const std::vector<Entry>& Entries() const { return entries; }
    bool IsMultipart() const;

private:
    std::vector<Entry> entries;
};

/// One request, a plain value: sending reads it and uses nothing up, so it can be sent again or copied for a retry.
struct HttpRequest {
    /// "GET", "HEAD" or "POST".
    std::string method = "GET";
    /// An http or https address. Addresses are settings: the engine knows none.
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    /// A raw body, sent as it is; it wins over a form.
    std::optional<std::string> body;
    std::optional<WebForm> form;

    ReplyReceiver receiver = ReplyReceiver::Buffer;
    /// For `ReplyReceiver::File`: replaced whole once the reply has come, and left alone if it fails.
    std::filesystem::path file;

    /// The whole request, from connecting to the last byte. Zero waits for ever.
    double timeoutSeconds = 30;
    /// A reply body larger than this fails the request.
    std::size_t maxBytes = 64u << 20;
    /// For `ReplyReceiver::Image`: a picture wider or taller than this fails before it is decoded.
    int maxImageSide = 4096;
    /// For `ReplyReceiver::Image`: also make a readable texture of the pixels, on the main thread. A sprite needs only
    /// the pixels.
    bool withTexture = true;

    static HttpRequest Get(std::string url);
    static HttpRequest Head(std::string url);
    static HttpRequest Post(std::string url, std::string body, std::string contentType);
    static HttpRequest Post(std::string url, WebForm form);

    /// The value of a header, matched without regard to case; empty if there is none.
    std::string Header(std::string_view name) const;
    void SetHeader(std::string name, std::string value);
};

/// Pixels of a downloaded picture: 8-bit RGBA, rows from the bottom, as textures take them.
struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct HttpResponse {
    RequestResult result = RequestResult::ConnectionError;
    /// 0 when no reply came.
    long status = 0;
    /// Empty on success.
    std::string error;
    /// Names in lower case, in the order the server sent them; those of the last reply after redirections.
    std::vector<std::pair<std::string, std::string>> headers;
    /// For `ReplyReceiver::Buffer`, and for an error reply of any receiver.
    std::string body;
    /// For `ReplyReceiver::Image`: the pixels, and a readable texture of them. Copies of the response share the
    /// pixels, so that a large picture is never copied on the main thread; the one receiver may take them over.
    std::shared_ptr<ImagePixels> image;
    Shared<Texture> texture;

    bool IsSuccess() const { return result == RequestResult::Success; }
    std::string Header(std::string_view name) const;
};

/// Requests over HTTP and HTTPS, whose certificates are verified. They run off the main thread and resume their
/// awaiter on it, whatever the server does: one that hangs is cut by the time-out, one that sends without end by the
/// size limit. Cancelling the token ends the task as cancelled at once.
namespace Http {

/// Longer addresses are refused: no server needs them, and they only fill the log.
constexpr std::size_t maxAddressBytes = 8u << 10;

/// An empty, malformed or overlong address, or a method other than GET, HEAD and POST, fails before anything is sent,
/// and the task has ended when this returns.
Task<HttpResponse> Send(HttpRequest request, CancellationToken token = {});

/// Whether a network other than the loopback one is up. It sends nothing, so it cannot tell whether a server answers.
bool Reachable();

/// Requests that have not ended yet.
int PendingCount();

} // namespace Http

} // namespace Engine
