#include "state/save/save_health.h"

#include "app/api/localization.h"
#include "platform/storage/preferences.h"
#include "ui/api/messages.h"

namespace Tolbarrows::Data::Local {

/// Tells the player on a message line that the save could not be read, or that a save failed. The save's own code
/// decides how often; this shows each notice as it comes, and those that came before it woke.
class ShowSaveNotices final : public Component {
public:
    COMPONENT(ShowSaveNotices, Component, FIELD(messageLine), FIELD(unreadableText), FIELD(saveFailedText),
              FIELD(seconds), SERVICE(localizationService));

protected:
    void Awake() override { SaveHealth::OnNotice().Subscribe(this, &ShowSaveNotices::HandleNotice); }
    void Start() override { Detach(ShowEarlierNotices()); }

private:
    Ref<Tolbarrows::Views::IGameMessageView> messageLine;
    std::string unreadableText = "save_notice_unreadable";
    std::string saveFailedText = "save_notice_failed";
    float seconds = 8;
    Ref<Utils::ILocalizationService> localizationService;
    bool ready = false;
    List<std::pair<SaveHealth::Notice, std::string>> waiting;

    // Not before the next frame: the line's own view hides itself when it starts, and would hide a notice shown before.
    Task<> ShowEarlierNotices() {
        co_await Wait::NextFrame();
        ready = true;
        // The preferences are the engine's, and reach no notice of their own.
        if (const std::string problem = Preferences::ReadProblem(); !problem.empty())
            SaveHealth::TellUnreadable(problem);
        for (auto& [notice, reason] : SaveHealth::TakeUnshown())
            Show(notice, reason);
        for (auto& [notice, reason] : std::exchange(waiting, {}))
            Show(notice, reason);
    }

    void HandleNotice(SaveHealth::Notice notice, std::string reason) {
        if (ready)
            Show(notice, std::move(reason));
        else
            waiting.Add({notice, std::move(reason)});
    }

    void Show(SaveHealth::Notice notice, std::string reason) {
        std::string text = localizationService->GetLocalizedText(
            notice == SaveHealth::Notice::Unreadable ? unreadableText : saveFailedText);
        // The system's own words end the reason, after the file's name: those are what the player can act on.
        if (const std::size_t colon = reason.rfind(": "); colon != std::string::npos)
            reason = reason.substr(colon + 2);
        if (!reason.empty())
            text += " (" + reason + ")";
        Detach(messageLine->ShowMessage(std::move(text), seconds, {}, Color{}));
    }
};

} // namespace Tolbarrows::Data::Local
