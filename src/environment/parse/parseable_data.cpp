// Markers of scene data that comes from comma-separated tables. They do nothing in the running game.

#include "prelude.h"

namespace Tolbarrows::Data::Parse {

/// The base of data read from a table.
class ParseableData : public Component {
public:
    COMPONENT(ParseableData, Component);
    ~ParseableData() override = 0;
};

inline ParseableData::~ParseableData() = default;

/// The channel list of the name-entry easter eggs.
class YoutubersParseable final : public ParseableData {
public:
    COMPONENT(YoutubersParseable, ParseableData);
};

class DataParser final : public Component {
public:
    COMPONENT(DataParser, Component);
};

} // namespace Tolbarrows::Data::Parse
