/*
 * Declares a single message line whose shorter ShowMessage forms fill in the missing values from
 * the fields here and end in the longest form, while TimedView supplies the timing.
 */
#pragma once

#include "platform/canvas/text.h"
#include "ui/api/messages.h"
#include "ui/hud/timed_view.h"

namespace Tolbarrows::Views {

/// The HUD message line. Asking for the text already up changes nothing, not even its remaining time.
class GameMessageView : public TimedView, public virtual IGameMessageView {
protected:
    Ref<Text> textMesh;
    // Used when a caller gives a duration of 0 or none.
    float showTextTime = 1;
    // Used when a message comes with an all-zero colour.
    Color defaultColor = Colors::white;
    int defaultMaxFontSize = 40;

public:
    COMPONENT(GameMessageView, TimedView, FIELD(textMesh), FIELD(showTextTime), FIELD(defaultColor),
              FIELD(defaultMaxFontSize));

    void SetMessage(std::string message) override;
    Task<> ShowMessage(std::string message, float duration, float maximumFontSize, CancellationToken token,
                       Color color) override;
    Task<> ShowMessage(std::string message, float duration, CancellationToken token, Color color) override;
    Task<> ShowMessage(std::string message, CancellationToken token, Color color) override;

protected:
    Task<> Leave(CancellationToken token) override { co_await Hide(token); }
};

} // namespace Tolbarrows::Views
