/*
 * Sends HTTP requests through curl on one worker thread and gives each reply back to the coroutine
 * that awaits it. `Http::Send` wraps a request in a shared `Transfer` and queues it with
 * `HttpSystem`, whose worker configures a curl handle, drives it and gathers the reply through the
 * receive callbacks. `Conclude` then turns the outcome into a response, writing a file or decoding
 * a picture while still on the worker, and the transfer's source resumes the sender. Other threads
 * pass work in through two queues under a mutex and wake the worker; the curl handles are left to
 * the worker until it has been joined.
 */
#include "platform/core/completion_source.h"
#include "platform/core/runtime.h"
#include "platform/net/http.h"
#include "platform/storage/files.h"

#include <curl/curl.h>
#include <stb_image.h>

#include <fmt/core.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace Engine {

namespace Http::Detail {
// Answers why a request must not be sent, which becomes the error of the response, or nothing if
// it may go.
std::optional<std::string> Refusal(const HttpRequest& request);
} // namespace Http::Detail

namespace {

// A sixth redirection in a row ends the request as a `ConnectionError`.
constexpr long maxRedirections = 5;
// Runs inside the request's whole time-out: with 30 seconds in all, connecting may use 15 of them;
// with 5 in all, the whole time-out cuts first.
constexpr long connectTimeoutMs = 15000;
// The longest sleep of the worker when nothing happens; socket activity, curl's own timers and a
// wakeup end it sooner.
constexpr int idlePollMs = 1000;

/// One request while it runs. The worker thread owns everything in it but the source.
struct Transfer {
    HttpRequest request;
    // Settled once, by the worker with a result or by the token's callback as cancelled. Both use
    // a Try call, so whichever comes second has no effect.
    CompletionSource<HttpResponse> source;
    HttpResponse response;

    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    // Lives here and not in `SetUpForm`, because curl keeps a pointer to the post data without
    // copying it.
    std::string encodedForm;
    char errorText[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;

    // The handle must have left the multi handle by now, which `Work`, `FinishDone` and `Stop`
    // each see to. A transfer that was never set up has null pointers here, which curl's free
    // functions accept.
    ~Transfer() {
        curl_mime_free(mime);
        curl_slist_free_all(headerList);
        curl_easy_cleanup(easy);
    }
};

// Curl's write callback. Any return other than the number of bytes offered makes curl abort the
// transfer, so 0 is the way to stop a reply that grows too large.
std::size_t ReceiveBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Tested before appending, so the body never exceeds the limit: with a limit of 100 and 90
    // bytes held, a piece of 10 is kept and one of 11 ends the transfer.
    if (transfer.response.body.size() + bytes > transfer.request.maxBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.response.body.append(data, bytes);
    return bytes;
}

// Curl's header callback, called with one whole line at a time, which is not null-terminated.
// Every path returns the full count, even for a line it ignores, since anything else would abort
// the transfer. "Content-Type: text/html" is stored as "content-type" and "text/html".
std::size_t ReceiveHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& headers = static_cast<Transfer*>(user)->response.headers;
    const std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A new reply begins, after a redirection or an interim one.
        headers.clear();
        return bytes;
    }
    const auto colon = line.find(':');
    // The blank line that closes the headers ends up here too.
    if (colon == std::string_view::npos)
        return bytes;
    std::string name(line.substr(0, colon));
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    headers.emplace_back(std::move(name), std::string(value));
    return bytes;
}

// Gives curl the form as multipart data or as one URL-encoded string. The fields a = "1 2" and b =
// "x&y" become "a=1%202&b=x%26y", where escaping keeps the "&" within a value from reading as a
// separator.
void SetUpForm(Transfer& transfer) {
    const WebForm& form = *transfer.request.form;
    if (form.IsMultipart()) {
        transfer.mime = curl_mime_init(transfer.easy);
        for (const WebForm::Entry& entry : form.Entries()) {
            curl_mimepart* part = curl_mime_addpart(transfer.mime);
            curl_mime_name(part, entry.name.c_str());
            // The explicit length lets a file hold zero bytes; curl copies the data into the part.
            curl_mime_data(part, entry.value.data(), entry.value.size());
            if (entry.fileName) {
                curl_mime_filename(part, entry.fileName->c_str());
                curl_mime_type(part, entry.contentType.c_str());
            }
        }
        curl_easy_setopt(transfer.easy, CURLOPT_MIMEPOST, transfer.mime);
        return;
    }
    for (const WebForm::Entry& entry : form.Entries()) {
        char* name = curl_easy_escape(transfer.easy, entry.name.data(), static_cast<int>(entry.name.size()));
        char* value = curl_easy_escape(transfer.easy, entry.value.data(), static_cast<int>(entry.value.size()));
        if (!transfer.encodedForm.empty())
            transfer.encodedForm += '&';
        transfer.encodedForm += fmt::format("{}={}", name, value);
        curl_free(name);
        curl_free(value);
    }
    curl_easy_setopt(transfer.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.encodedForm.size()));
    curl_easy_setopt(transfer.easy, CURLOPT_POSTFIELDS, transfer.encodedForm.c_str());
}

// Runs on the worker, before the handle joins the multi handle. Curl keeps raw pointers to the
// transfer, its error buffer, its post data and its header list, so the transfer must neither move
// nor die while the handle is in use.
void SetUp(Transfer& transfer) {
    const HttpRequest& request = transfer.request;
    CURL* easy = transfer.easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Keeps curl from using signals for time-outs, which are unsafe in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirections are held to the same schemes, so a server cannot send the client on to a local
    // file address, for example.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, maxRedirections);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    // Curl takes whole milliseconds: 2.5 seconds become 2500, and 0 means no limit.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
    // Refuses a reply by its declared length before the body arrives. A reply may declare none, so
    // `ReceiveBody` counts as well.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, ReceiveBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, ReceiveHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);

    if (request.method == "HEAD")
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    else if (request.method == "POST") {
        if (request.body) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body->data());
        } else if (request.form)
            SetUpForm(transfer);
        else
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{0});
    }
    for (const auto& [name, value] : request.headers)
        transfer.headerList = curl_slist_append(transfer.headerList, fmt::format("{}: {}", name, value).c_str());
    // A large body is sent at once, without waiting for the server's leave.
    transfer.headerList = curl_slist_append(transfer.headerList, "Expect:");
    // Curl does not copy the list, so it is freed with the transfer and not here.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);
}

std::shared_ptr<ImagePixels> DecodeImage(const std::string& bytes) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The flag belongs to the calling thread, so it is set where the decoding happens. It yields
    // the bottom row first, as `ImagePixels` requires.
    stbi_set_flip_vertically_on_load_thread(1);
    stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                             static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!decoded)
        return nullptr;
    // Four channels were asked for whatever the picture holds, so 2 x 3 pixels take 24 bytes.
    // Widening `width` first keeps the product out of `int` range limits.
    auto image =
        std::make_shared<ImagePixels>(ImagePixels{width, height, {decoded, decoded + std::size_t(width) * height * 4}});
    stbi_image_free(decoded);
    return image;
}

void Fail(HttpResponse& response, RequestResult result, std::string error) {
    response.result = result;
    response.error = std::move(error);
}

/// Turns what curl reports into the result, and hands the body to its receiver.
void Conclude(Transfer& transfer, CURLcode code) {
    // The status is read before any test, so that a failed response carries it too if a reply had
    // begun.
    HttpResponse& response = transfer.response;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    // Comes before the general test, because a transfer stopped by `ReceiveBody` would otherwise
    // be reported as a mere write error.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return Fail(response, RequestResult::DataProcessingError,
                    fmt::format("The reply exceeds the size limit of {} bytes", transfer.request.maxBytes));
    if (code != CURLE_OK)
        return Fail(response, RequestResult::ConnectionError,
                    transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code));
    // The body stays in the response, so the caller can read the server's explanation, and no file
    // or picture is made of it.
    if (response.status >= 400)
        return Fail(response, RequestResult::ProtocolError, fmt::format("HTTP/1.1 {}", response.status));
    response.result = RequestResult::Success;
    if (transfer.request.receiver == ReplyReceiver::File) {
        try {
            Files::Write(transfer.request.file, response.body);
            response.body.clear();
        } catch (const FileError& error) {
            Fail(response, RequestResult::DataProcessingError, error.what());
        }
    } else if (transfer.request.receiver == ReplyReceiver::Image && transfer.request.method != "HEAD") {
        // A few hundred bytes can claim a picture of gigabytes: the size is read from the header first.
        const int side = transfer.request.maxImageSide;
        int width = 0;
        int height = 0;
        int channels = 0;
        // At the default limit of 4096 a side of 4096 passes and 4097 fails, which bounds the
        // pixels at 64 MiB. If the header cannot be read, `DecodeImage` fails below and gives the
        // reason.
        if (stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(response.body.data()),
                                  static_cast<int>(response.body.size()), &width, &height, &channels) &&
            (width > side || height > side))
            return Fail(response, RequestResult::DataProcessingError,
                        fmt::format("The picture is {} x {}, over the limit of {} x {}", width, height, side, side));
        response.image = DecodeImage(response.body);
        if (!response.image)
            return Fail(response, RequestResult::DataProcessingError,
                        fmt::format("The reply is no picture ({})", stbi_failure_reason()));
        response.body.clear();
    }
}

/// Runs every transfer on one thread with curl's multi interface, so that the main thread never waits for a server.
class HttpSystem final : public System {
public:
    // The thread starts last, since it uses `multi` at once.
    HttpSystem() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        worker = std::thread([this] { Work(); });
    }

    ~HttpSystem() override {
        Stop();
        curl_multi_cleanup(multi);
    }

    void Step(Phase phase) override {
        if (phase == Phase::Release)
            Stop();
    }

    static HttpSystem& Get() { return Runtime::Get<HttpSystem>(); }

    void Start(std::shared_ptr<Transfer> transfer) {
        // Counted before the worker can see the transfer, so its decrement cannot come first.
        ++pending;
        {
            const std::lock_guard lock(mutex);
            incoming.push_back(std::move(transfer));
        }
        // Wakes the worker from its poll, which could otherwise sleep on for up to a second. A
        // wakeup sent just before the poll begins is not lost: that poll returns at once.
        curl_multi_wakeup(multi);
    }

    // Only queues the request to drop it, because the curl handle may be in use on the worker at
    // this moment.
    void Cancel(const std::shared_ptr<Transfer>& transfer) {
        {
            const std::lock_guard lock(mutex);
            cancelled.push_back(transfer);
        }
        curl_multi_wakeup(multi);
    }

    std::atomic<int> pending = 0;

private:
    // Called at the release phase and again by the destructor; the second call finds no thread to
    // join and empty lists.
    void Stop() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        if (worker.joinable())
            worker.join();
        // The worker has been joined, so its map may be touched from here. Handles leave the multi
        // handle before `clear` can destroy their transfers.
        for (auto& [easy, transfer] : running)
            curl_multi_remove_handle(multi, easy);
        running.clear();
        incoming.clear();
        cancelled.clear();
    }

    void Work() {
        while (true) {
            std::vector<std::shared_ptr<Transfer>> added;
            std::vector<std::shared_ptr<Transfer>> dropped;
            {
                const std::lock_guard lock(mutex);
                if (stopping)
                    return;
                // Swapping takes both queues under one short lock, so that setting up transfers
                // does not hold up callers.
                added.swap(incoming);
                dropped.swap(cancelled);
            }
            for (auto& transfer : added) {
                SetUp(*transfer);
                curl_multi_add_handle(multi, transfer->easy);
                running.emplace(transfer->easy, std::move(transfer));
            }
            // Follows the additions, so that a transfer started and cancelled within one round is
            // found in `running`. One that has already finished is not found, and is not counted
            // down twice.
            for (const auto& transfer : dropped)
                if (running.erase(transfer->easy)) {
                    curl_multi_remove_handle(multi, transfer->easy);
                    --pending;
                }
            int active = 0;
            curl_multi_perform(multi, &active);
            FinishDone();
            curl_multi_poll(multi, nullptr, 0, idlePollMs, nullptr);
        }
    }

    void FinishDone() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            const auto found = running.find(message->easy_handle);
            if (found == running.end())
                continue;
            // This copy keeps the transfer alive once its map entry is erased.
            const std::shared_ptr<Transfer> transfer = found->second;
            running.erase(found);
            curl_multi_remove_handle(multi, transfer->easy);
            Conclude(*transfer, message->data.result);
            // Has no effect if the token cancelled first. The count still drops here, and the
            // queued cancellation then finds nothing to erase.
            transfer->source.TrySetResult(std::move(transfer->response));
            --pending;
        }
    }

    CURLM* multi = nullptr;
    std::thread worker;
    std::mutex mutex;
    bool stopping = false;
    std::vector<std::shared_ptr<Transfer>> incoming;
    std::vector<std::shared_ptr<Transfer>> cancelled;
    // The worker's alone.
    std::unordered_map<CURL*, std::shared_ptr<Transfer>> running;
};

// Maps each byte to the range 0 to 1: 255, 128, 0, 255 becomes about 1, 0.5, 0, 1. The row order
// is kept.
Shared<Texture> MakeTexture(const ImagePixels& image) {
    const Shared<Texture> texture = Texture::Create(image.width, image.height);
    std::vector<Color> colors(image.rgba.size() / 4);
    for (std::size_t index = 0; index < colors.size(); ++index)
        colors[index] = {image.rgba[index * 4] / 255.0f, image.rgba[index * 4 + 1] / 255.0f,
                         image.rgba[index * 4 + 2] / 255.0f, image.rgba[index * 4 + 3] / 255.0f};
    texture->SetPixels(colors);
    return texture;
}

} // namespace

Task<HttpResponse> Http::Send(HttpRequest request, CancellationToken token) {
    if (const auto refusal = Detail::Refusal(request)) {
        HttpResponse response;
        response.result = RequestResult::ConnectionError;
        response.error = *refusal;
        co_return response;
    }
    token.ThrowIfCancelled();
    const auto transfer = std::make_shared<Transfer>();
    transfer->request = std::move(request);
    HttpSystem& system = HttpSystem::Get();
    // Queued before the token's callback is registered, so a cancellation can never reach the
    // worker ahead of its transfer.
    system.Start(transfer);
    const CancellationRegistration registration = token.Register([transfer, &system] {
        if (transfer->source.TrySetCancelled())
            system.Cancel(transfer);
    });
    HttpResponse response = co_await transfer->source;
    // Objects are made on the main thread only.
    if (response.image && transfer->request.withTexture)
        response.texture = MakeTexture(*response.image);
    co_return response;
}

int Http::PendingCount() {
    // Looks the system up without requiring it; where there is none, the count is 0.
    const HttpSystem* system = Runtime::TryGet<HttpSystem>();
    return system ? system->pending.load() : 0;
}

} // namespace Engine
