#include "app/services/in_app_review.h"

namespace Tolbarrows::Game {
namespace StoreReview {
namespace {

/// The client of a system without a store.
class AbsentStoreClient final : public virtual IReviewClient {
public:
    Task<ReviewFlowRequest> RequestReviewFlow() override { co_return {ReviewErrorCode::PlayStoreNotFound, {}}; }
    Task<ReviewErrorCode> LaunchReviewFlow(std::optional<PlayReviewInfo>) override {
        co_return ReviewErrorCode::PlayStoreNotFound;
    }
};

ClientFactory& Factory() {
    static ClientFactory factory;
    return factory;
}

} // namespace

Shared<IReviewClient> CreateClient() {
    if (Factory())
        return Factory()();
    return MakeShared<AbsentStoreClient>();
}

ClientFactory SetClientFactory(ClientFactory factory) {
    return std::exchange(Factory(), std::move(factory));
}

} // namespace StoreReview

/// Only raises its events; the store component of the platform listens.
class InAppReviewManager final : public Component, public virtual IInAppReviewManager {
public:
    COMPONENT(InAppReviewManager, Component, OPERATION(Initialize), OPERATION(Show));

    void Initialize() override { OnInitialize(); }
    void Show() override { OnShowEvent(); }
};

/// Asks the store for one review dialog at a time: `Initialize` requests the review information and `Show` spends it.
class AndroidInAppReview final : public Component, public virtual IInAppReview {
    Shared<IReviewClient> _reviewManager;
    std::optional<PlayReviewInfo> _playReviewInfo;
    Ref<IInAppReviewManager> inAppReviewManager;

public:
    COMPONENT(AndroidInAppReview, Component, SERVICE(inAppReviewManager));

    void Initialize() override {
        _reviewManager = StoreReview::CreateClient();
        StartRoutine(RequestReview(_reviewManager));
    }

    void Show() override {
        // Nothing calls `Initialize` by itself, so a show may come before there is a client to launch with.
        if (!_reviewManager) {
            Log::Warning("AndroidInAppReview: there is no review client to show the review with");
            return;
        }
        StartRoutine(LaunchReview(_reviewManager));
    }

    bool HasReviewInfo() const { return _playReviewInfo.has_value(); }

protected:
    void Start() override {
        Log::Info("AndroidInAppReview");
        inAppReviewManager->OnInitialize.Subscribe(this, &AndroidInAppReview::Initialize);
        inAppReviewManager->OnShowEvent.Subscribe(this, &AndroidInAppReview::Show);
    }

private:
    Task<> RequestReview(Shared<IReviewClient> client) {
        co_await Wait::NextFrame();
        const ReviewFlowRequest request = co_await client->RequestReviewFlow();
        if (request.error != ReviewErrorCode::NoError)
            Log::Info("errror de request " + ToString(request.error));
        else
            _playReviewInfo = request.info;
    }

    Task<> LaunchReview(Shared<IReviewClient> client) {
        const ReviewErrorCode error = co_await client->LaunchReviewFlow(_playReviewInfo);
        _playReviewInfo.reset();
        if (error != ReviewErrorCode::NoError) {
            Log::Info("errror de Show " + ToString(error));
            co_return;
        }
        co_await Wait::NextFrame();
    }
};

/// The other mobile platform's placeholder: it shows nothing and cannot be initialised.
class IosInAppReview final : public Component, public virtual IInAppReview {
    Ref<IInAppReviewManager> inAppReviewManager;

public:
    COMPONENT(IosInAppReview, Component, SERVICE(inAppReviewManager));

    void Initialize() override { throw NotImplemented(); }
    void Show() override {}
};

} // namespace Tolbarrows::Game
