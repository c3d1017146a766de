#include "ui/api/transition_view.h"
#include "chapters/api/chapter_namespaces.h"

namespace HX7::UI::Views {

/// The curtain of this chapter: its title runs its time first, and only then its subtitle, each for `showTitleTime`
/// with the fades of its line. A line that another message owns only restarts that message's time.
class HX7TransitionView final : public SceneTransitionView {
    float showTitleTime = 3;

public:
    COMPONENT(HX7TransitionView, SceneTransitionView, FIELD(showTitleTime));

    Task<> ShowTitle(std::string title, std::string subttitle, CancellationToken token) override {
        static constexpr Color defaultColor{};
        if (!title.empty()) {
            Detach(titleMessage->Show(token));
            co_await titleMessage->ShowMessage(title, showTitleTime, token, defaultColor);
        }
        if (!subttitle.empty() && subtitleMessage) {
            Detach(subtitleMessage->Show(token));
            co_await subtitleMessage->ShowMessage(subttitle, showTitleTime, token, defaultColor);
        }
    }
};

} // namespace HX7::UI::Views
