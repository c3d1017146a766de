#pragma once

// The level's design mode for placing items: the level opened without a session, and the file its item places are
// written to.

#include "puzzles/api/items_facade.h"

#include <filesystem>

namespace Tolbarrows::Utils::ItemPlaces {

/// The scene that opens a level in design mode.
inline constexpr const char* designScene = "ItemPlaces";

/// From now on copies of items stay where they are laid out, and the design scene opens `level`.
void OpenDesignMode(std::string level);
/// The level that the design scene opens.
const std::string& DesignLevel();

/// Only letters, digits, "-" and "_" of a scene's name, so that a file named by it stays in its folder.
std::string CleanSceneName(std::string_view scene);
/// item-places/SCENE.yaml in the data folder: never the content, which the game reads.
std::filesystem::path OutputFile(const std::string& scene);
/// The places of every item of the table that has any, as a content file of item data assets named as the items' own,
/// for the designer to copy into the content.
std::string ContentText(Game::Items::Spawn::IItemSpawnEditor& table);

} // namespace Tolbarrows::Utils::ItemPlaces
