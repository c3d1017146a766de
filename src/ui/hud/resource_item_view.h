/*
 * Fills one icon-and-amount row and switches it on or off; the SetView overloads and SetText
 * switch the row on before they fill it, while SetAmount and SetIcon leave its visibility alone.
 */
#pragma once

#include "platform/canvas/graphic.h"
#include "platform/canvas/text.h"
#include "prelude.h"

namespace Tolbarrows::Views {

/// One row of a reward or cost list: an icon and an amount.
class ResourceItemView final : public Component {
    Ref<Text> amountText;
    Ref<Image> iconImage;
    int m_amount = 0;

public:
    COMPONENT(ResourceItemView, Component, FIELD(amountText), FIELD(iconImage));

    int Amount() const { return m_amount; }
    void SetAmount(int amount) {
        m_amount = amount;
        amountText->SetText(std::to_string(amount));
    }
    void SetIcon(Ref<Sprite> icon) {
        // The icon is optional, the amount text is not.
        if (iconImage)
            iconImage->SetSprite(icon);
    }
    void SetView(int amount, Ref<Sprite> icon) {
        Owner().SetActive(true);
        SetIcon(icon);
        SetAmount(amount);
    }
    // Leaves `m_amount` alone: after SetView(5, icon) and then SetView("3/10", icon), Amount()
    // still gives 5.
    void SetView(std::string amount, Ref<Sprite> icon) {
        Owner().SetActive(true);
        SetIcon(icon);
        amountText->SetText(std::move(amount));
    }
    void SetText(std::string text) {
        Owner().SetActive(true);
        amountText->SetText(std::move(text));
    }
    void DisableView() {
        if (Owner().ActiveSelf())
            Owner().SetActive(false);
    }
};

} // namespace Tolbarrows::Views
