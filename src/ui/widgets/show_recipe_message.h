/*
 * Builds lines of text with the characters of a code put in and sends them to the first multi-line
 * message view among the game views. The message and the diary report both take their lines from
 * GetFinalTexts, which looks up the code and the localized lines anew at each call. The view's own
 * work is detached, so Show and Hide finish without waiting for it.
 */
#pragma once

#include "app/api/localization.h"
#include "hints/api/hints.h"
#include "interaction/api/codes.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"
#include "ui/api/view.h"

#include <algorithm>

namespace Tolbarrows::Views {

/// Shows a recipe, with parts of a code filled in, in the HUD's multi-line message, and reports it to the diary once.
class ShowRecipeMessage final : public Component {
    List<std::string> texts;
    std::string title;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    std::string passwordID;
    bool isPassword = false;
    bool appearInRecipeHint = false;
    bool recipeSaved = false;
    Ref<IHintsManager> hintsManager;
    Ref<IPasswordsProvider> passwordsProvider;

public:
    COMPONENT(ShowRecipeMessage, Component, FIELD(texts), FIELD(title), FIELD(passwordID), FIELD(isPassword),
              FIELD(appearInRecipeHint), SERVICE(canvasRoot), SERVICE(localizationService), SERVICE(hintsManager),
              SERVICE(passwordsProvider));

    const std::string& PasswordID() const { return passwordID; }
    const std::string& Title() const { return title; }

    Task<> Show(CancellationToken token) {
        if (const Ref<IMultipleLinesGameMessageView> view = MessageView())
            Detach(view->ShowMessage(localizationService->GetLocalizedText(title), GetFinalTexts(), -1, token));
        // Runs even when no view was found. The diary gets the title's key, while the message got
        // the localized title.
        if (appearInRecipeHint && !recipeSaved) {
            recipeSaved = true;
            hintsManager->OnShowRecipe(passwordID, title, GetFinalTexts());
        }
        co_return;
    }

    Task<> Hide(CancellationToken token) {
        if (const Ref<IMultipleLinesGameMessageView> view = MessageView())
            Detach(view->Hide(token));
        co_return;
    }

    List<std::string> GetFinalTexts() {
        const std::string password = passwordsProvider->GetPassword(passwordID).value_or("");
        List<std::string> lines;
        for (int index = 0; index < texts.Count(); ++index) {
            std::string line = localizationService->GetLocalizedText(texts[index]);
            const std::string part =
                isPassword ? password : password.substr(std::min<std::size_t>(index, password.size()), 1);
            // The search goes on after the inserted part, so text that came from the code is not
            // itself searched.
            for (std::size_t at = line.find("{0}"); at != std::string::npos; at = line.find("{0}", at + part.size()))
                line.replace(at, 3, part);
            lines.Add(std::move(line));
        }
        return lines;
    }

private:
    Ref<IMultipleLinesGameMessageView> MessageView() const {
        return ViewExtensions::GetFirstViewOfType<IMultipleLinesGameMessageView>(canvasRoot->GameViews());
    }
};

} // namespace Tolbarrows::Views
