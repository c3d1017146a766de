/*
 * Gives tests a UI root and a control-set manager whose views come from the level's own text.
 * HudTestBindings receives the views as fields, and its factories hand them to a new RootWithViews
 * or ControlsWithViews when the container builds one. It replaces bindings that the player's
 * installer has made, so it has to run after that one. Getters for parts that these tests don't
 * need return empty references.
 */
#pragma once

#include "interaction/codes/passwords.h"
#include "player/support/player_world.h"
#include "state/events/checkable_events.h"
#include "ui/api/view.h"

namespace Testing {

using Tolbarrows::Game::Interaction::IPasswordsProvider;
using Tolbarrows::Game::Interaction::PasswordsProvider;
using Tolbarrows::Views::View;

/// The control-set manager with the given shared views, such as the code-entry screen.
class ControlsWithViews final : public QuietControlSets {
public:
    List<Ref<View>> views;
    // Made once with the manager, so repeated calls of GameInputController give the same controls
    // and their state is kept.
    Shared<PostureControls> controls = MakeShared<PostureControls>();

    List<Ref<View>> GameInputViews() const override { return views; }
    Ref<::Tolbarrows::Game::Input::IGameInputController> GameInputController() const override { return controls; }
};

/// A UI root with the given views, such as the HUD's message line.
class RootWithViews final : public Service, public virtual ::Tolbarrows::Views::ICanvasRoot {
public:
    List<Ref<View>> views;
    Ref<RectTransform> centre;
    Ref<Engine::Canvas> canvas;

    List<Ref<View>> GameViews() const override { return views; }
    Ref<RectTransform> CenterPoint() const override { return centre; }
    // Empty, as is HudsImage, so code run against this root must not rely on either image.
    Ref<Image> HoldingInteractionImage() const override { return {}; }
    Ref<Image> HudsImage() const override { return {}; }
    Ref<Engine::Canvas> Canvas() const override { return canvas; }
    void HideCenterPoint() override {}
    void ShowCenterPoint() override {}
};

/// After the player's bindings: the code registry, the checkable events, and the screens that the level reaches.
class HudTestBindings final : public Installer {
public:
    List<Ref<View>> gameInputViews;
    List<Ref<View>> gameViews;
    Ref<RectTransform> centre;
    Ref<Canvas> canvas;
    COMPONENT(HudTestBindings, Installer, FIELD(gameInputViews), FIELD(gameViews), FIELD(centre), FIELD(canvas));

    void InstallBindings(Container& container) override {
        container.Bind<IPasswordsProvider>().To<PasswordsProvider>();
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>();
        // The fields are copied to locals for the factories to capture. Capturing this installer
        // instead would tie a factory to it for as long as the container may call the factory.
        const List<Ref<View>> inputViews = gameInputViews;
        const List<Ref<View>> views = gameViews;
        const Ref<RectTransform> point = centre;
        const Ref<Canvas> screen = canvas;
        // Rebind and not Bind, because the interface already has a binding from the player's
        // setup; the same holds for the canvas root below.
        container.Rebind<::Tolbarrows::Game::Input::IGameInputControllerManager>().FromFactory(
            [inputViews](Container&) {
                auto controls = MakeShared<ControlsWithViews>();
                // Set before the object is handed out, so whoever receives the manager finds the
                // views in place.
                controls->views = inputViews;
                return Shared<Object>(controls);
            });
        container.Rebind<::Tolbarrows::Views::ICanvasRoot>().FromFactory([views, point, screen](Container&) {
            auto root = MakeShared<RootWithViews>();
            root->views = views;
            root->centre = point;
            root->canvas = screen;
            return Shared<Object>(root);
        });
    }
};

} // namespace Testing
