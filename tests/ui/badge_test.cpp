/*
 * Checks when a notification provider calls the handlers registered under an event name, by
 * counting calls for one active and one inactive child of its screen.
 */
#include "ui_test.h"

#include "ui/api/notifications.h"

namespace Testing {
namespace {

TEST_F(UiTest, ABadgeAnnouncesItselfWhileItCanShowAndIsNotWatchedAndItsProviderKnowsOnlyActiveOnes) {
    Load(R"(- name: Screen
  components: [NotificationIngameProvider]
  children:
    - {name: Diary, components: [{NotificationBehaviour: {eventName: diary}}]}
    - {name: Hidden, active: false, components: [{NotificationBehaviour: {eventName: hidden}}]}
)");
    using namespace Game::Notifications;
    const Ref<INotificationIngameProvider> provider = Get<INotificationIngameProvider>("/Screen");
    int diary = 0, hidden = 0;
    provider->AddNotification("diary", &listener, [&] { ++diary; });
    // Registering for a name whose badge sits under an inactive child is accepted, but the handler
    // stays uncalled.
    provider->AddNotification("hidden", &listener, [&] { ++hidden; });

    provider->SetNotificationCanShowState("diary", true);
    EXPECT_EQ(diary, 1);
    provider->DoNotification("diary");
    EXPECT_EQ(diary, 2) << "announced again while pending";
    provider->SetNotificationAsWatched("diary");
    provider->DoNotification("diary");
    // Neither way of announcing, by request or by becoming showable, gets past the watched state,
    // so the count stays at 2.
    provider->SetNotificationCanShowState("diary", true);
    EXPECT_EQ(diary, 2) << "a watched badge stays silent";

    provider->SetNotificationCanShowState("hidden", true);
    // A name without any badge must pass quietly, without an exception that would end the test.
    provider->DoNotification("unknown");
    EXPECT_EQ(hidden, 0) << "a badge under an inactive child is not known";
}

} // namespace
} // namespace Testing
