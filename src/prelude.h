#pragma once

// Every game file starts from here. Content files name types without their namespace, so the names are unique across
// the game, and each of its namespaces can see the engine and all the others.

#include "platform/engine.h"

// clang-format off
namespace Crewmoor::Config {}
namespace Crewmoor::Game::Data {}
namespace QCrosspromo::Interfaces {}
namespace QCrosspromo::Models {}
namespace QCrosspromo::Services {}
namespace QCrosspromo::Utilities {}
namespace Tolbarrows::Analytics {}
namespace Tolbarrows::Core::Installers {}
namespace Tolbarrows::Data::Cloud {}
namespace Tolbarrows::Data::Cloud::Analytics {}
namespace Tolbarrows::Data::Cloud::RemoteConfig {}
namespace Tolbarrows::Data::Local::Initializer {}
namespace Tolbarrows::Data::Local::Listener {}
namespace Tolbarrows::Data::Local::Loader {}
namespace Tolbarrows::Data::Local::Saver {}
namespace Tolbarrows::Data::Local::Serializer {}
namespace Tolbarrows::Data::Local::Structure {}
namespace Tolbarrows::Data::Progression::Cheat {}
namespace Tolbarrows::Game::Character::Abilities {}
namespace Tolbarrows::Game::Character::Behaviour {}
namespace Tolbarrows::Game::Configuration {}
namespace Tolbarrows::Game::Cutscenes::Events {}
namespace Tolbarrows::Game::Data {}
namespace Tolbarrows::Game::Environment::Noise {}
namespace Tolbarrows::Game::Environment::Sounds {}
namespace Tolbarrows::Game::Hints {}
namespace Tolbarrows::Game::IA::Enemy::Abilities {}
namespace Tolbarrows::Game::IA::Enemy::Behaviour {}
namespace Tolbarrows::Game::Input {}
namespace Tolbarrows::Game::Interaction::Collectables {}
namespace Tolbarrows::Game::Interaction::Weapons {}
namespace Tolbarrows::Game::Items::Spawn {}
namespace Tolbarrows::Game::Notifications {}
namespace Tolbarrows::Game::Player {}
namespace Tolbarrows::Game::Puzzles {}
namespace Tolbarrows::Game::Spawn::Pooling {}
namespace Tolbarrows::Game::Tutorial {}
namespace Tolbarrows::Marketing {}
namespace Tolbarrows::Monetization::Ads {}
namespace Tolbarrows::SceneManagement {}
namespace Tolbarrows::Subtitles {}
namespace Tolbarrows::UI::ButtonBehaviours {}
namespace Tolbarrows::UI::Utilities {}
namespace Tolbarrows::UI::Views {}
namespace Tolbarrows::UI::Widgets::Tools {}
namespace Tolbarrows::Utils {}
namespace Tolbarrows::Views::Hints {}
namespace Tolbarrows::Views::Input {}

namespace Tolbarrows {
using namespace Engine;
using namespace QCrosspromo;
using namespace ::Crewmoor::Config;
using namespace ::Crewmoor::Game;
using namespace ::Crewmoor::Game::Data;
using namespace ::QCrosspromo::Interfaces;
using namespace ::QCrosspromo::Models;
using namespace ::QCrosspromo::Services;
using namespace ::QCrosspromo::Utilities;
using namespace ::Tolbarrows::Analytics;
using namespace ::Tolbarrows::Core::Installers;
using namespace ::Tolbarrows::Data;
using namespace ::Tolbarrows::Data::Cloud;
using namespace ::Tolbarrows::Data::Cloud::Analytics;
using namespace ::Tolbarrows::Data::Cloud::RemoteConfig;
using namespace ::Tolbarrows::Data::Local;
using namespace ::Tolbarrows::Data::Local::Initializer;
using namespace ::Tolbarrows::Data::Local::Listener;
using namespace ::Tolbarrows::Data::Local::Loader;
using namespace ::Tolbarrows::Data::Local::Saver;
using namespace ::Tolbarrows::Data::Local::Serializer;
using namespace ::Tolbarrows::Data::Local::Structure;
using namespace ::Tolbarrows::Data::Progression::Cheat;
using namespace ::Tolbarrows::Game;
using namespace ::Tolbarrows::Game::Character;
using namespace ::Tolbarrows::Game::Character::Abilities;
using namespace ::Tolbarrows::Game::Character::Behaviour;
using namespace ::Tolbarrows::Game::Configuration;
using namespace ::Tolbarrows::Game::Cutscenes;
using namespace ::Tolbarrows::Game::Cutscenes::Events;
using namespace ::Tolbarrows::Game::Data;
using namespace ::Tolbarrows::Game::Environment;
using namespace ::Tolbarrows::Game::Environment::Noise;
using namespace ::Tolbarrows::Game::Environment::Sounds;
using namespace ::Tolbarrows::Game::Hints;
using namespace ::Tolbarrows::Game::IA;
using namespace ::Tolbarrows::Game::IA::Enemy;
using namespace ::Tolbarrows::Game::IA::Enemy::Abilities;
using namespace ::Tolbarrows::Game::IA::Enemy::Behaviour;
using namespace ::Tolbarrows::Game::Input;
using namespace ::Tolbarrows::Game::Interaction;
using namespace ::Tolbarrows::Game::Interaction::Collectables;
using namespace ::Tolbarrows::Game::Interaction::Weapons;
using namespace ::Tolbarrows::Game::Items;
using namespace ::Tolbarrows::Game::Items::Spawn;
using namespace ::Tolbarrows::Game::Notifications;
using namespace ::Tolbarrows::Game::Player;
using namespace ::Tolbarrows::Game::Puzzles;
using namespace ::Tolbarrows::Game::Spawn;
using namespace ::Tolbarrows::Game::Spawn::Pooling;
using namespace ::Tolbarrows::Game::Tutorial;
using namespace ::Tolbarrows::Marketing;
using namespace ::Tolbarrows::Monetization::Ads;
using namespace ::Tolbarrows::SceneManagement;
using namespace ::Tolbarrows::Subtitles;
using namespace ::Tolbarrows::UI;
using namespace ::Tolbarrows::UI::ButtonBehaviours;
using namespace ::Tolbarrows::UI::Utilities;
using namespace ::Tolbarrows::UI::Views;
using namespace ::Tolbarrows::UI::Widgets;
using namespace ::Tolbarrows::UI::Widgets::Tools;
using namespace ::Tolbarrows::Utils;
using namespace ::Tolbarrows::Views;
using namespace ::Tolbarrows::Views::Hints;
using namespace ::Tolbarrows::Views::Input;
} // namespace Tolbarrows

namespace Crewmoor { using namespace Tolbarrows; }
namespace HX5::Config {}
namespace HX5::Game::IA::Enemy::Abilities::Minions {}
namespace HX5::Game::IA::Enemy::Behaviour {}
namespace HX5 { using namespace Tolbarrows; }
namespace QCrosspromo { using namespace Tolbarrows; }
// clang-format on
