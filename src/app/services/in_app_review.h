#pragma once

#include "app/api/session.h"

#include <optional>

namespace Tolbarrows::Game {

/// The answers of the store's review service.
ENUM(ReviewErrorCode, NoError, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow);

/// What the store grants for one review dialog. It is used up by the launch.
struct PlayReviewInfo {
    std::string token;
};

struct ReviewFlowRequest {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::optional<PlayReviewInfo> info;
};

/// The store's review client. The store decides whether its dialog shows; the game is never told the answer.
class IReviewClient : public virtual Object {
public:
    virtual Task<ReviewFlowRequest> RequestReviewFlow() = 0;
    virtual Task<ReviewErrorCode> LaunchReviewFlow(std::optional<PlayReviewInfo> info) = 0;
};

/// The store's review service, which lies outside the game. A system without a store answers every request with
/// `PlayStoreNotFound`.
namespace StoreReview {

using ClientFactory = std::function<Shared<IReviewClient>()>;

Shared<IReviewClient> CreateClient();
/// Answers the factory it replaces; an empty one restores the system's.
ClientFactory SetClientFactory(ClientFactory factory);

} // namespace StoreReview

/// A store component's two calls.
class IInAppReview : public virtual Object {
public:
    virtual void Initialize() = 0;
    virtual void Show() = 0;
};

} // namespace Tolbarrows::Game
