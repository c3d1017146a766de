/*
 * Sends real requests from the engine's HTTP client to servers run by this same process on the
 * loopback address, and checks the reply or the kind of failure. The fixture sets up its routes
 * and starts a server before the body of each test, which then sends a request and usually runs
 * frames in real time until the task ends. Handlers run on the server's own threads beside the
 * test, and an atomic flag lets a hanging one go when the server stops. The tests for reset
 * connections and for certificates make a further server of their own.
 */
#include "support/engine_test.h"

#include "platform/net/http.h"
#include "platform/storage/files.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <stb_image_write.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace Testing {
namespace {

using namespace std::chrono_literals;

/// A web server on the loopback address, run by a thread of its own.
class LoopbackServer {
public:
    // Takes a server made elsewhere, so that the certificate test can pass one that speaks TLS and
    // share the starting and stopping.
    explicit LoopbackServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : server(std::move(server)) {}
    // Stopping here joins the thread even when a test ends early; destroying a thread that is
    // still joinable would end the whole process.
    ~LoopbackServer() { Stop(); }

    httplib::Server& operator*() { return *server; }
    httplib::Server* operator->() { return server.get(); }

    // Routes are to be registered before this call, since requests may be served as soon as it
    // returns. The port is bound on the calling thread, so Url gives the right address from then
    // on, and the wait makes sure that a Stop straight afterwards finds a running server.
    void Start() {
        // Each connection closes after its reply, so that stopping does not wait for idle ones.
        server->set_keep_alive_max_count(1);
        // The system picks a free port, so test runs side by side do not get in each other's way.
        port = server->bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running())
            std::this_thread::sleep_for(1ms);
    }
    void Stop() {
        // The flag goes up before the join, because the listening thread ends after its handlers
        // have, and a hanging handler would hold it up.
        releaseHandlers = true;
        server->stop();
        // Makes a second Stop harmless: one test stops the server itself and the destructor then
        // does so again.
        if (thread.joinable())
            thread.join();
    }
    std::string Url(std::string_view path, std::string_view scheme = "http") const {
        return fmt::format("{}://127.0.0.1:{}{}", scheme, port, path);
    }

    /// A handler that hangs waits on this, so that the server can stop.
    std::atomic<bool> releaseHandlers = false;

private:
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
};

/// Accepts connections on the loopback address and resets each one as soon as the request has come.
class ResettingServer {
public:
    ResettingServer() {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // Port 0 in the zeroed address let the system choose one. getsockname reads back which it
        // was, in network byte order, hence ntohs.
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        listen(listener, 4);
        // One accept is enough for the one request that the test makes, and the thread ends after
        // it.
        thread = std::thread([this] {
            const int connection = accept(listener, nullptr, nullptr);
            // On Linux the destructor's shutdown wakes an accept that is still waiting, which then
            // fails. Without this a server that nobody connected to could not be joined.
            if (connection < 0)
                return;
            char request[512];
            (void)recv(connection, request, sizeof request, 0);
            // Lingering switched on with a time of zero makes close drop the connection with a
            // reset instead of the usual orderly end, so the client sees an error and not an empty
            // reply.
            const linger abort{1, 0};
            setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            close(connection);
        });
    }
    ~ResettingServer() {
        shutdown(listener, SHUT_RDWR);
        close(listener);
        thread.join();
    }

    int port = 0;

private:
    int listener = -1;
    std::thread thread;
};

// Encodes a picture of 2 by 2 RGBA pixels, top row first: red and green, then blue and
// half-transparent white. The four differ, so a flipped or swapped picture shows. The 8 is the
// length of a row in bytes, 2 pixels of 4.
std::string MakePng() {
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    std::string png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // The writer may hand over the file in several pieces, so each is appended to the
            // string behind the context pointer.
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
        },
        &png, 2, 2, 4, pixels, 8);
    return png;
}

class HttpTest : public EngineTest {
protected:
    // Registers every route first and starts the server last. Each test gets a fixture, and so a
    // server, of its own, which lets a test stop it without harm to the next.
    HttpTest() {
        server->Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
            // Sends a request header back as a reply header, so that one request checks both
            // directions.
            response.set_header("X-Seen", request.get_header_value("X-Token"));
            response.set_content("hello " + request.get_param_value("who"), "text/plain");
        });
        server->Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            std::string text = request.get_header_value("Content-Type") + "|" + request.body;
            // The prefix tells which kind of body the server recognised. A form that is not
            // multipart arrives as parameters, and whatever is left is echoed raw behind its
            // content type.
            if (request.is_multipart_form_data())
                text = "multipart|" + request.get_file_value("name").content + "|" +
                       request.get_file_value("upload").filename + "=" + request.get_file_value("upload").content;
            else if (request.has_param("name"))
                text = "form|" + request.get_param_value("name") + "|" + request.get_param_value("note");
            response.set_content(text, "text/plain");
        });
        server->Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such page", "text/plain");
        });
        server->Get("/picture", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(MakePng(), "image/png");
        });
        server->Get("/hang", [this](const httplib::Request&, httplib::Response& response) {
            // Holds the reply back for 500 waits of 10 ms, 5 s at most, or until the server is
            // being stopped.
            for (int wait = 0; wait < 500 && !server.releaseHandlers; ++wait)
                std::this_thread::sleep_for(10ms);
            response.set_content("late", "text/plain");
        });
        server->Get("/endless", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider(
                "application/octet-stream", [](std::size_t offset, httplib::DataSink& sink) {
                    // Sends 16 KiB at a time up to 256 MiB, which is 16384 pieces. Returning
                    // false, at the bound or when the client has gone and the write fails, ends
                    // the transfer.
                    const std::string chunk(16384, 'x');
                    // Bounded, so that the server stops by itself at worst.
                    return offset < (256u << 20) && sink.write(chunk.data(), chunk.size());
                });
        });
        server.Start();
    }

    /// Runs frames until the task ends, in real time, since the server does not follow the engine's clocks.
    template <class T>
    T AwaitReal(Task<T> task, std::chrono::milliseconds limit = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            // Each round does both things a request needs: a frame for the engine's side and a
            // moment of real time for the server's.
            RunFrames(1);
            std::this_thread::sleep_for(1ms);
        }
        // Throws because a function that returns a value cannot use the ASSERT macros; the test
        // framework reports the exception as a failure, where asking for the result of an
        // unfinished task would not explain itself.
        if (!task.IsCompleted())
            throw std::runtime_error("The request did not end in time");
        return task.Result();
    }

    LoopbackServer server;
};

TEST_F(HttpTest, GetsHeadsAndPostsRawBodiesAndForms) {
    HttpRequest get = HttpRequest::Get(server.Url("/echo?who=keeper"));
    get.SetHeader("X-Token", "abc");
    const HttpResponse got = AwaitReal(Http::Send(get));
    EXPECT_EQ(got.result, RequestResult::Success) << got.error;
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "hello keeper");
    // Looked up in lower case though the server sent X-Seen: header names are matched without
    // regard to case.
    EXPECT_EQ(got.Header("x-seen"), "abc");
    EXPECT_EQ(got.Header("Content-Type"), "text/plain");

    const HttpResponse head = AwaitReal(Http::Send(HttpRequest::Head(server.Url("/echo?who=keeper"))));
    EXPECT_EQ(head.result, RequestResult::Success) << head.error;
    EXPECT_EQ(head.body, "");
    EXPECT_EQ(head.Header("content-type"), "text/plain");

    const HttpResponse raw =
        AwaitReal(Http::Send(HttpRequest::Post(server.Url("/echo"), R"({"id":7})", "application/json")));
    EXPECT_EQ(raw.body, R"(application/json|{"id":7})");

    WebForm fields;
    fields.AddField("name", "Mara Voss");
    // The value holds the two characters that separate fields, so it comes back whole only if the
    // form escapes them.
    fields.AddField("note", "a&b=c");
    EXPECT_EQ(AwaitReal(Http::Send(HttpRequest::Post(server.Url("/echo"), fields))).body, "form|Mara Voss|a&b=c");

    WebForm files = fields;
    // A form with binary data is sent as multipart. The length of 3 is given because the data
    // begins with a zero byte, at which a plain C string would end.
    files.AddBinaryData("upload", std::string("\0\1\2", 3), "save.bin");
    // The expected text holds a zero byte too, so its length is spelled out: 10 for "multipart|",
    // 10 for "Mara Voss|", 9 for "save.bin=" and 3 bytes of data make 32.
    EXPECT_EQ(AwaitReal(Http::Send(HttpRequest::Post(server.Url("/echo"), files))).body,
              std::string("multipart|Mara Voss|save.bin=\0\1\2", 32));
}

TEST_F(HttpTest, RepliesGoIntoAFileOrAPicture) {
    HttpRequest toFile = HttpRequest::Get(server.Url("/echo?who=file"));
    toFile.receiver = ReplyReceiver::File;
    toFile.file = DataDir() / "cache" / "reply.txt";
    const HttpResponse saved = AwaitReal(Http::Send(toFile));
    EXPECT_EQ(saved.result, RequestResult::Success) << saved.error;
    EXPECT_EQ(Files::Read(toFile.file), "hello file");

    HttpRequest picture = HttpRequest::Get(server.Url("/picture"));
    picture.receiver = ReplyReceiver::Image;
    const HttpResponse image = AwaitReal(Http::Send(picture));
    ASSERT_EQ(image.result, RequestResult::Success) << image.error;
    ASSERT_TRUE(image.image);
    EXPECT_EQ(image.image->width, 2);
    EXPECT_EQ(image.image->height, 2);
    // Rows from the bottom: the picture's second row comes first.
    EXPECT_EQ(std::vector<std::uint8_t>(image.image->rgba.begin(), image.image->rgba.begin() + 4),
              (std::vector<std::uint8_t>{0, 0, 255, 255}));
    ASSERT_TRUE(image.texture);
    EXPECT_EQ(image.texture->Width(), 2);
    // Row 0 of the texture is the bottom one, so its first pixel is the blue that MakePng wrote
    // third, and the red it wrote first is in row 1.
    EXPECT_EQ(image.texture->GetPixel(0, 0), Colors::blue);
    EXPECT_EQ(image.texture->GetPixel(0, 1), (Color{1, 0, 0, 1}));

    // The server answers this with status 200 and plain text, so the failure lies in reading the
    // reply and not in the exchange.
    HttpRequest notPicture = HttpRequest::Get(server.Url("/echo"));
    notPicture.receiver = ReplyReceiver::Image;
    const HttpResponse refused = AwaitReal(Http::Send(notPicture));
    EXPECT_EQ(refused.result, RequestResult::DataProcessingError);
    EXPECT_THAT(refused.error, testing::HasSubstr("no picture"));
}

TEST_F(HttpTest, AnErrorStatusIsAProtocolErrorWithItsBody) {
    HttpRequest request = HttpRequest::Get(server.Url("/missing"));
    // The request asks for a file, but an error page must not end up in it: the text stays in the
    // body and the file is not made.
    request.receiver = ReplyReceiver::File;
    request.file = DataDir() / "never.txt";
    const HttpResponse response = AwaitReal(Http::Send(request));
    EXPECT_EQ(response.result, RequestResult::ProtocolError);
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body, "no such page");
    EXPECT_THAT(response.error, testing::HasSubstr("404"));
    EXPECT_FALSE(std::filesystem::exists(request.file));
}

TEST_F(HttpTest, AnEmptyOrMalformedAddressFailsAtOnce) {
    for (const std::string url : {"", "not an address", "ftp://127.0.0.1/file", "http://", "file:///etc/passwd"}) {
        const Task<HttpResponse> task = Http::Send(HttpRequest::Get(url));
        // No frame has run since the request was sent, so the task has to come back already
        // finished.
        ASSERT_TRUE(task.IsCompleted()) << url;
        EXPECT_EQ(task.Result().result, RequestResult::ConnectionError) << url;
        EXPECT_FALSE(task.Result().error.empty()) << url;
    }
    HttpRequest put = HttpRequest::Get(server.Url("/echo"));
    put.method = "PUT";
    // The result is read without running a frame, so a method that is not supported is refused at
    // once as well, with its name in the error.
    EXPECT_THAT(Http::Send(put).Result().error, testing::HasSubstr("PUT"));
    EXPECT_EQ(Http::PendingCount(), 0);
}

TEST_F(HttpTest, AServerThatHangsIsCutByTheTimeOutAndOneThatSendsWithoutEndByTheSizeLimit) {
    HttpRequest slow = HttpRequest::Get(server.Url("/hang"));
    slow.timeoutSeconds = 0.3;
    const auto began = std::chrono::steady_clock::now();
    const HttpResponse timedOut = AwaitReal(Http::Send(slow));
    EXPECT_EQ(timedOut.result, RequestResult::ConnectionError);
    EXPECT_THAT(timedOut.error, testing::HasSubstr("timed out"));
    // The handler would reply after 5 s, so an end within 3 s shows that it was the time-out of
    // 0.3 s that cut the request.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 3s);

    HttpRequest endless = HttpRequest::Get(server.Url("/endless"));
    // 1 MiB, far less than the 256 MiB the route would send. What was kept of the body must not
    // exceed the limit either.
    endless.maxBytes = 1u << 20;
    const HttpResponse cut = AwaitReal(Http::Send(endless));
    EXPECT_EQ(cut.result, RequestResult::DataProcessingError);
    EXPECT_THAT(cut.error, testing::HasSubstr("size limit"));
    EXPECT_LE(cut.body.size(), endless.maxBytes);
}

TEST_F(HttpTest, AServerThatResetsTheConnectionOrIsNotThereIsAConnectionError) {
    {
        ResettingServer resetting;
        const HttpResponse reset =
            AwaitReal(Http::Send(HttpRequest::Get(fmt::format("http://127.0.0.1:{}/", resetting.port))));
        EXPECT_EQ(reset.result, RequestResult::ConnectionError);
        EXPECT_FALSE(reset.error.empty());
    }
    const std::string gone = server.Url("/echo");
    // With the server stopped nothing listens on its port any more, so the connection is refused
    // and the status stays 0, as no reply came.
    server.Stop();
    const HttpResponse refused = AwaitReal(Http::Send(HttpRequest::Get(gone)));
    EXPECT_EQ(refused.result, RequestResult::ConnectionError);
    EXPECT_EQ(refused.status, 0);
}

TEST_F(HttpTest, CancellingEndsTheRequestAsCancelledAtOnce) {
    CancellationSource cancel;
    const Task<HttpResponse> task = Http::Send(HttpRequest::Get(server.Url("/hang")), cancel.Token());
    RunFrames(3);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(Http::PendingCount(), 1);
    cancel.Cancel();
    // One frame is enough for the task to count as cancelled. The transfer beneath it may take
    // longer to wind up, which is why the pending count is waited for separately.
    RunFrames(1);
    EXPECT_TRUE(task.IsCancelled());
    EXPECT_TRUE(RunUntil([] {
        // RunUntil steps the engine's time, while the transfer ends in real time, so each check
        // gives it a millisecond.
        std::this_thread::sleep_for(1ms);
        return Http::PendingCount() == 0;
    }));

    CancellationSource early;
    early.Cancel();
    // A token cancelled beforehand gives a cancelled task straight away, with no frame run.
    EXPECT_TRUE(Http::Send(HttpRequest::Get(server.Url("/echo")), early.Token()).IsCancelled());
}

/// A key and a certificate for 127.0.0.1 that nobody vouches for, as PEM files.
void MakeSelfSignedCertificate(const std::filesystem::path& certificate, const std::filesystem::path& key) {
    EVP_PKEY* pair = EVP_RSA_gen(2048);
    X509* x509 = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
    // Valid from now for an hour, so its dates give the client no reason to refuse it.
    X509_gmtime_adj(X509_getm_notBefore(x509), 0);
    X509_gmtime_adj(X509_getm_notAfter(x509), 3600);
    X509_set_pubkey(x509, pair);
    X509_NAME* name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // The issuer is the certificate's own subject, which makes it self-signed. Names, dates and
    // key are all set before the signing, because the signature covers them.
    X509_set_issuer_name(x509, name);
    X509_sign(x509, pair, EVP_sha256());
    FILE* file = std::fopen(certificate.c_str(), "w");
    PEM_write_X509(file, x509);
    std::fclose(file);
    file = std::fopen(key.c_str(), "w");
    // Without a cipher the key is written unencrypted, so the server can load it without a
    // passphrase.
    PEM_write_PrivateKey(file, pair, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(file);
    X509_free(x509);
    EVP_PKEY_free(pair);
}

TEST_F(HttpTest, ACertificateThatNobodyVouchesForIsRefused) {
    const auto certificate = DataDir() / "server.pem";
    const auto key = DataDir() / "server.key";
    // The folder has to exist before the files are written, since fopen does not create one.
    std::filesystem::create_directories(DataDir());
    MakeSelfSignedCertificate(certificate, key);
    LoopbackServer secure(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str()));
    // A certificate or key that did not load would leave the server invalid, and the request below
    // would then fail for the wrong reason.
    ASSERT_TRUE(secure->is_valid());
    bool served = false;
    secure->Get("/secret", [&](const httplib::Request&, httplib::Response& response) {
        served = true;
        response.set_content("secret", "text/plain");
    });
    secure.Start();

    const HttpResponse response = AwaitReal(Http::Send(HttpRequest::Get(secure.Url("/secret", "https"))));
    EXPECT_EQ(response.result, RequestResult::ConnectionError);
    EXPECT_THAT(response.error, testing::HasSubstr("certificate"));
    EXPECT_EQ(response.body, "");
    // The client gives up during the handshake, before it sends its request, so the handler must
    // not have run.
    EXPECT_FALSE(served);
}

} // namespace
} // namespace Testing
