/*
 * Builds HTTP requests and web forms, reads headers from requests and replies, and decides whether
 * a request may be sent. The factories for HEAD and POST start from `Get` and change only what
 * differs. Nothing here opens a connection: `Refusal` inspects a finished request and answers with
 * a reason in words, while `Reachable` looks only at the machine's own network interfaces.
 */
#include "platform/net/http.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <memory>

namespace Engine {
namespace {

// Header names compare without regard to case, so "content-type" finds "Content-Type". Names of
// different lengths are never equal.
bool SameName(std::string_view first, std::string_view second) {
    return std::ranges::equal(first, second, [](char a, char b) {
        // `std::tolower` is undefined for a negative value other than EOF, which a plain `char`
        // above 127 can be, hence the casts.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::string FindHeader(const std::vector<std::pair<std::string, std::string>>& headers, std::string_view name) {
    for (const auto& [key, value] : headers)
        if (SameName(key, name))
            return value;
    // A missing header and one with an empty value give the same answer.
    return {};
}

} // namespace

void WebForm::AddField(std::string name, std::string value) {
    entries.push_back({std::move(name), std::move(value), std::nullopt, {}});
}

// The file name, even an empty one, is what makes `IsMultipart` true for the whole form.
void WebForm::AddBinaryData(std::string name, std::string bytes, std::string fileName, std::string contentType) {
    entries.push_back({std::move(name), std::move(bytes), std::move(fileName), std::move(contentType)});
}

bool WebForm::IsMultipart() const {
    return std::ranges::any_of(entries, [](const Entry& entry) { return entry.fileName.has_value(); });
}

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::Head(std::string url) {
    HttpRequest request = Get(std::move(url));
    request.method = "HEAD";
    return request;
}

HttpRequest HttpRequest::Post(std::string url, std::string body, std::string contentType) {
    HttpRequest request = Get(std::move(url));
    request.method = "POST";
    request.body = std::move(body);
    request.SetHeader("Content-Type", std::move(contentType));
    return request;
}

HttpRequest HttpRequest::Post(std::string url, WebForm form) {
    HttpRequest request = Get(std::move(url));
    request.method = "POST";
    request.form = std::move(form);
    return request;
}

std::string HttpRequest::Header(std::string_view name) const {
    return FindHeader(headers, name);
}

void HttpRequest::SetHeader(std::string name, std::string value) {
    for (auto& [key, old] : headers)
        if (SameName(key, name)) {
            // The name keeps its first spelling and its place in the list; only the value changes.
            old = std::move(value);
            return;
        }
    headers.emplace_back(std::move(name), std::move(value));
}

std::string HttpResponse::Header(std::string_view name) const {
    return FindHeader(headers, name);
}

namespace Http::Detail {

/// Why a request cannot be sent, or nothing.
std::optional<std::string> Refusal(const HttpRequest& request) {
    if (request.method != "GET" && request.method != "HEAD" && request.method != "POST")
        return "The method " + request.method + " is not supported";
    if (request.url.empty())
        return std::string("The address is empty");
    if (request.url.size() > Http::maxAddressBytes)
        return fmt::format("The address is {} bytes long, over the limit of {}", request.url.size(),
                           Http::maxAddressBytes);
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    // With no flags the parser guesses no scheme, so an address without one is refused here as
    // malformed.
    if (curl_url_set(url.get(), CURLUPART_URL, request.url.c_str(), 0) != CURLUE_OK)
        return "The address is malformed: " + request.url;
    // Both start as null because the second read is skipped when the first fails, and both are
    // still given to `curl_free`, which accepts null.
    char* scheme = nullptr;
    char* host = nullptr;
    const bool read = curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                      curl_url_get(url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK;
    // Worked out before the strings are freed, since the views point into them.
    const bool web = read && (std::string_view(scheme) == "http" || std::string_view(scheme) == "https") && *host;
    curl_free(scheme);
    curl_free(host);
    if (!web)
        return "The address is not an http or https one: " + request.url;
    if (request.receiver == ReplyReceiver::File && request.file.empty())
        return std::string("A reply to a file needs the file's path");
    return std::nullopt;
}

} // namespace Http::Detail

// True means that some interface could carry traffic, not that any host answers.
bool Http::Reachable() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return false;
    bool up = false;
    for (const ifaddrs* entry = interfaces; entry && !up; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        // An interface may have no address, so the pointer is tested before its family is read.
        up = entry->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) &&
             (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
    }
    freeifaddrs(interfaces);
    return up;
}

} // namespace Engine
