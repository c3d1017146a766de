// Feeds arbitrary bytes to every reader of the campaign server's replies: the registration, the campaign, the address
// and query parsers and the log's blanking of the token. A reply may be refused, but the game must stay up, keep no
// overlong token or address, and fetch nothing but web addresses.

#include "crosspromo/client.h"
#include "support/sandbox.h"

#include <cstdlib>

using namespace QCrosspromo;

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

struct Readers {
    Testing::Sandbox sandbox;
    Shared<Services::CampaignService> campaigns =
        Services::MakeService<Services::CampaignService>(SceneId::none, MakeShared<Services::NetworkRequestHandler>());
    Shared<Services::PlayerAuthService> registration = Services::MakeService<Services::PlayerAuthService>(
        SceneId::none, MakeShared<Services::NetworkRequestHandler>());

    Readers() { sandbox.KeepErrorsOnly(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Readers readers;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Blanking replaces whole strings by empty ones, so it never lengthens the text.
    Check(QCrosspromo::Utilities::WithoutToken(text).size() <= text.size());
    const std::string origin = QCrosspromo::Utilities::OriginOf(text);
    Check(origin.empty() || origin.starts_with("http://") || origin.starts_with("https://"));
    (void)ParseQueryString(text);

    readers.campaigns->HandleReply(text);
    if (const std::optional<Models::Campaign> campaign = readers.campaigns->GetCurrentCampaign()) {
        Check(!campaign->image_url.empty() && campaign->image_url.size() <= Http::maxAddressBytes);
        Check(campaign->redirect_url.size() <= Http::maxAddressBytes);
    }

    HttpResponse reply;
    reply.result = RequestResult::Success;
    reply.status = 200;
    reply.body = text;
    QCrosspromo::Utilities::TokenManager::ClearToken();
    int answers = 0;
    readers.registration->HandleReply(reply, [&](bool) { ++answers; });
    Check(answers == 1);
    Check(QCrosspromo::Utilities::TokenManager::GetToken().size() <= QCrosspromo::Utilities::maxTokenBytes);

    readers.sandbox.TakeErrors();
    return 0;
}
