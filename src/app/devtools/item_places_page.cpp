// The overlay's page for placing items in the level's design mode: one item and one of its locations at a time, laid
// out as copies, changed where the designer looks, kept or discarded, imported from a table and written to a file.

#include "app/devtools/item_places.h"
#include "app/devtools/qa_tool.h"
#include "environment/parse/csv_reader.h"
#include "platform/physics/physics.h"
#include "platform/storage/files.h"
#include "player/api/player.h"
#include "puzzles/items/item_placement.h"

namespace Tolbarrows::Utils {

using ::Tolbarrows::Data::Parse::CSVReader;
using ::Tolbarrows::Data::Parse::CSVRow;

using ::Tolbarrows::Game::Items::Spawn::IItemSpawnEditor;
using ::Tolbarrows::Game::Items::Spawn::ItemEditorInfo;
using ::Tolbarrows::Game::Items::Spawn::ItemSpawnLocation;

namespace {

/// How far the centre ray looks for a surface or a copy.
constexpr float lookDistance = 30;

// Reads one coordinate or angle of an imported row. A missing column and a cell that holds text
// both give 0, while a cell held as the int 3 gives 3.0.
float Number(const CSVRow& row, const std::string& column) {
    const auto found = row.find(column);
    if (found == row.end())
        return 0;
    if (const int* whole = std::get_if<int>(&found->second))
        return static_cast<float>(*whole);
    if (const float* decimal = std::get_if<float>(&found->second))
        return *decimal;
    return 0;
}

// Gives a cell as text for comparing with names, so a name made only of digits still matches: the
// int 12 gives "12". A missing column gives an empty string, which Import takes as no holder.
std::string TextOf(const CSVRow& row, const std::string& column) {
    const auto found = row.find(column);
    if (found == row.end())
        return {};
    if (const std::string* text = std::get_if<std::string>(&found->second))
        return *text;
    if (const int* whole = std::get_if<int>(&found->second))
        return std::to_string(*whole);
    // With text and int ruled out, a float is left; std::get would throw for any other type the
    // cell might hold.
    return fmt::format("{}", std::get<float>(found->second));
}

} // namespace

/// Lays out, changes and keeps the places of one item at one of its locations, and writes the whole table to the data
/// folder for the designer to copy into the content. It acts only on copies; the stored places change at Keep.
class QAItemPlacesSection final : public QASection {
    Ref<SceneObject> page;
    Ref<Text> itemText;
    Ref<Text> locationText;
    Ref<Text> statusText;
    Ref<Button> previousItemButton;
    Ref<Button> nextItemButton;
    Ref<Button> previousLocationButton;
    Ref<Button> nextLocationButton;
    Ref<Button> layOutButton;
    Ref<Button> addButton;
    Ref<Button> removeButton;
    Ref<Button> holderButton;
    Ref<Button> keepButton;
    Ref<Button> keepEveryCopyButton;
    Ref<Button> discardButton;
    Ref<Button> importButton;
    Ref<Button> writeButton;
    // May be null: Table() then gives null too, and the page shows "none" for the item and the
    // location.
    Ref<IItemsFacade> itemsFacade;
    Ref<IPlayer> player;

public:
    COMPONENT(QAItemPlacesSection, QASection, FIELD(page), FIELD(itemText), FIELD(locationText), FIELD(statusText),
              FIELD(previousItemButton), FIELD(nextItemButton), FIELD(previousLocationButton),
              FIELD(nextLocationButton), FIELD(layOutButton), FIELD(addButton), FIELD(removeButton),
              FIELD(holderButton), FIELD(keepButton), FIELD(keepEveryCopyButton), FIELD(discardButton),
              FIELD(importButton), FIELD(writeButton), SERVICE(itemsFacade), SERVICE(player), OPERATION(NextItem),
              OPERATION(PreviousItem), OPERATION(NextLocation), OPERATION(PreviousLocation), OPERATION(LayOut),
              OPERATION(AddWhereILook), OPERATION(RemoveLookedAt), OPERATION(ToNearestHolder), OPERATION(Keep),
              OPERATION(KeepEveryCopy), OPERATION(Discard), OPERATION(Import), OPERATION(Write));

    // QATool::Start calls this directly and QASection::Show calls it as well, so `prepared` guards
    // the subscriptions: with two of them, one click on the next-item button could step twice and
    // skip an item.
    void PrepareSection() override {
        const std::pair<Ref<Button>, void (QAItemPlacesSection::*)()> bindings[] = {
            {previousItemButton, &QAItemPlacesSection::PreviousItem},
            {nextItemButton, &QAItemPlacesSection::NextItem},
            {previousLocationButton, &QAItemPlacesSection::PreviousLocation},
            {nextLocationButton, &QAItemPlacesSection::NextLocation},
            {layOutButton, &QAItemPlacesSection::LayOut},
            {addButton, &QAItemPlacesSection::AddWhereILook},
            {removeButton, &QAItemPlacesSection::RemoveLookedAt},
            {holderButton, &QAItemPlacesSection::ToNearestHolder},
            {keepButton, &QAItemPlacesSection::Keep},
            {keepEveryCopyButton, &QAItemPlacesSection::KeepEveryCopy},
            {discardButton, &QAItemPlacesSection::Discard},
            {importButton, &QAItemPlacesSection::Import},
            {writeButton, &QAItemPlacesSection::Write},
        };
        if (prepared)
            return;
        prepared = true;
        for (const auto& [button, operation] : bindings)
            if (button)
                button->onClick.Subscribe(this, operation);
        ShowChoice();
    }
    // Replaces the base method without calling it, so it has to raise OnOpenSection itself: QATool
    // shows the page's container on that event.
    void OpenSection() override {
        OnOpenSection(qaSectionData);
        if (page)
            page->SetActive(true);
        ShowChoice();
    }
    // Runs whenever the overlay goes back to its list, even if this page was never opened. The
    // copies laid out and the choice are left alone, so a reopened page goes on where it stopped.
    void CloseSection() override {
        OnCloseSection();
        if (page)
            page->SetActive(false);
    }

    const std::string& Status() const { return status; }
    /// The record of the item chosen, or none when the level has no table.
    ItemSpawnLocation* Item() const {
        const List<int> items = ItemIndices();
        // The modulo keeps the index in range if the list has become shorter since the last step:
        // index 5 with 4 items left picks number 1.
        return items.Empty() ? nullptr : &Table()->Items()[items[itemIndex % items.Count()]];
    }
    std::string Location() const {
        const List<std::string> locations = LocationNames();
        return locations.Empty() ? std::string() : locations[locationIndex % locations.Count()];
    }
    void NextItem() { Step(itemIndex, ItemIndices().Count(), 1, true); }
    void PreviousItem() { Step(itemIndex, ItemIndices().Count(), -1, true); }
    void NextLocation() { Step(locationIndex, LocationNames().Count(), 1, false); }
    void PreviousLocation() { Step(locationIndex, LocationNames().Count(), -1, false); }

    void LayOut() {
        if (!Chosen())
            return;
        // Refused before Spawn is called, so that changes not yet kept are not mixed with a second
        // set of copies.
        if (Item()->ItemAvailableInEditor(Location()))
            return Tell("Already laid out: Keep or Discard first");
        if (!Item()->Spawn(Location()))
            return Tell("Nothing to lay out here");
        Tell(Format("Laid out {0} copies", Item()->EditorCopies(Location()).Count()));
    }

    void AddWhereILook() {
        if (!Chosen())
            return;
        // The ray is cast before anything is laid out, so looking at nothing leaves the level as
        // it was.
        const std::optional<RaycastHit> hit = LookedAt();
        if (!hit)
            return Tell("Look at a surface to add a copy there");
        // The stored places are laid out first, so that the new copy joins them. The result of
        // Spawn is not checked, because a location with nothing to lay out may still get its first
        // copy.
        if (!Item()->ItemAvailableInEditor(Location()))
            Item()->Spawn(Location());
        const Ref<ItemEditorInfo> copy = Item()->SpawnNew(Location());
        if (!copy)
            return Tell("No copy could be made");
        copy->Owner().SetPosition(hit->point);
        lastAdded = copy;
        Tell(Format("Added a copy at {0}", ToString(hit->point)));
    }

    void RemoveLookedAt() {
        if (!Chosen())
            return;
        const Ref<ItemEditorInfo> copy = CopyLookedAt();
        if (!copy)
            return Tell("Look at a copy of " + Item()->itemAsset->Name() + " to remove it");
        // Marked before it is destroyed: CopyLookedAt and ToNearestHolder pass over a copy by this
        // mark.
        copy->Retire();
        copy->Owner().Destroy();
        Tell("Removed a copy");
    }

    /// The copy looked at, or else the one added last, goes under its nearest holder.
    void ToNearestHolder() {
        if (!Chosen())
            return;
        Ref<ItemEditorInfo> copy = CopyLookedAt();
        if (!copy)
            copy = lastAdded && !lastAdded->Retired() ? lastAdded : nullptr;
        if (!copy)
            return Tell("Look at a copy to put it under a holder");
        // Checked before the move, because the message below reads the copy's parent and so needs
        // one to exist.
        if (Scenes::FindAll<Game::Items::Spawn::ItemSpawnHolderInfo>().Empty())
            return Tell("The level has no holder");
        copy->ParentInNearHolder();
        Tell("Put the copy under " + copy->Owner().Parent()->Path());
    }

    void Keep() { KeepCopies(false); }
    void KeepEveryCopy() { KeepCopies(true); }

    void Discard() {
        if (!Chosen())
            return;
        if (!Item()->ItemAvailableInEditor(Location()))
            return Tell("Nothing is laid out here");
        Item()->Cancel(Location());
        Tell("Discarded the copies; the places are as they were");
    }

    /// The rows of the level's table for this item and location become copies, to be kept like any other.
    void Import() {
        if (!Chosen())
            return;
        const std::string table = "data/item_places/" + ItemPlaces::CleanSceneName(Table()->SceneName());
        List<CSVRow> rows;
        // The table is read before anything is laid out, so when reading throws, the copies stay
        // as they were and the error's text becomes the status.
        try {
            rows = CSVReader::Read(table);
        } catch (const std::exception& error) {
            return Tell(error.what());
        }
        if (!Item()->ItemAvailableInEditor(Location()))
            Item()->Spawn(Location());
        int imported = 0;
        for (const CSVRow& row : rows) {
            if (TextOf(row, "item") != Item()->itemAsset->Name() || TextOf(row, "location") != Location())
                continue;
            const Ref<ItemEditorInfo> copy = Item()->SpawnNew(Location());
            if (!copy)
                break;
            const std::string holderPath = TextOf(row, "holder path");
            const Ref<SceneObject> holder = holderPath.empty() ? nullptr : Scenes::FindObject(holderPath);
            // The parent is set before the position and rotation, so these are applied with the
            // copy already under its final parent.
            copy->Owner().SetParent(holder, false);
            copy->SetPositionAndRotation({Number(row, "x"), Number(row, "y"), Number(row, "z")},
                                         {Number(row, "rx"), Number(row, "ry"), Number(row, "rz")});
            ++imported;
        }
        // The second number counts the whole table, rows of other items included: 3 matching rows
        // in a table of 40 read "Imported 3 of the 40 rows".
        Tell(Format("Imported {0} of the {1} rows of {2}", imported, rows.Count(), table));
    }

    // Asks for a table only, not for a chosen item and location, since the text covers the whole
    // table. Building the text and writing the file share one try, so a failure of either ends up
    // in the status.
    void Write() {
        if (!Table())
            return Tell("The level has no item table");
        const std::filesystem::path file = ItemPlaces::OutputFile(Table()->SceneName());
        try {
            Files::Write(file, ItemPlaces::ContentText(*Table()));
        } catch (const std::exception& error) {
            return Tell(error.what());
        }
        Tell("Wrote " + file.string());
    }

private:
    Ref<IItemSpawnEditor> Table() const { return itemsFacade ? itemsFacade->SpawnData() : nullptr; }

    // Positions in the table of the records that have an item asset; itemIndex counts in this
    // list, not in the table. With three records of which the second has no asset, the list is 0,
    // 2, and itemIndex 1 means record 2.
    List<int> ItemIndices() const {
        List<int> indices;
        if (const Ref<IItemSpawnEditor> table = Table())
            for (int index = 0; index < table->Items().Count(); ++index)
                if (table->Items()[index].itemAsset)
                    indices.Add(index);
        return indices;
    }
    // The item's asset is read unchecked, since Item() comes from ItemIndices, which leaves out
    // records without one.
    List<std::string> LocationNames() const {
        List<std::string> names;
        if (const ItemSpawnLocation* item = Item())
            for (const ItemSpawnLocationData& record : item->itemAsset->LocationsInUse())
                if (record.locationAsset)
                    names.Add(record.locationAsset->LocationName());
        return names;
    }
    // The guard at the head of the operations on copies. After true they may use Item() and
    // Location() unchecked; after false the reason is already in the status.
    bool Chosen() {
        if (Item() && !Location().empty())
            return true;
        Tell(Item() ? "This item has no location" : "The level has no item table");
        return false;
    }

    void Step(int& index, int count, int by, bool item) {
        if (count == 0)
            return;
        // Wraps at both ends. The second modulo is for stepping back, as % keeps the sign in C++:
        // from 0 by -1 with 3 entries gives -1, then 2, and 2 stays 2.
        index = ((index + by) % count + count) % count;
        // Locations belong to an item, so a new item starts at its first one.
        if (item)
            locationIndex = 0;
        ShowChoice();
    }
    void ShowChoice() {
        const ItemSpawnLocation* item = Item();
        if (itemText)
            itemText->SetText("Item: " + (item ? item->itemAsset->Name() : std::string("none")));
        if (locationText) {
            const std::string location = Location();
            const bool laidOut = item && item->ItemAvailableInEditor(location);
            locationText->SetText("Location: " + (location.empty() ? std::string("none") : location) +
                                  (laidOut ? " (laid out)" : ""));
        }
    }
    // Refreshes the choice as well, so that the "(laid out)" mark follows each operation that ends
    // here.
    void Tell(std::string text) {
        status = std::move(text);
        if (statusText)
            statusText->SetText(status);
        ShowChoice();
    }

    // The record is looked for after Clear has run, so the number told is that of the places now
    // stored. Should two records share the location's name, the last one is counted.
    void KeepCopies(bool everyCopy) {
        if (!Chosen())
            return;
        if (!Item()->Clear(Location(), everyCopy))
            return Tell("Nothing is laid out here to keep; the places are as they were");
        const ItemSpawnLocationData* record = nullptr;
        for (ItemSpawnLocationData& each : Item()->itemAsset->LocationsInUse())
            if (each.locationAsset && each.locationAsset->LocationName() == Location())
                record = &each;
        Tell(Format("Kept {0} places", record ? record->positions.Count() : 0));
    }

    // Triggers are ignored, so a zone's volume between the camera and a surface does not stop the
    // ray.
    std::optional<RaycastHit> LookedAt() const {
        const Ref<Transform> eye = player->PlayerCamera()->Transform();
        return Physics::Raycast({eye->Position(), eye->Forward()}, lookDistance, LayerMask::All(),
                                QueryTriggers::Ignore);
    }
    // The ray may hit a collider on a child, so the copy is searched for upwards from there.
    // Item() is read unchecked: call this only after Chosen().
    Ref<ItemEditorInfo> CopyLookedAt() const {
        const std::optional<RaycastHit> hit = LookedAt();
        const Ref<ItemEditorInfo> copy = hit && hit->object ? hit->object->FindInParent<ItemEditorInfo>() : nullptr;
        return copy && !copy->Retired() && copy->ItemName() == Item()->itemAsset->Name() ? copy : nullptr;
    }

    // Set by AddWhereILook alone, for ToNearestHolder to fall back on when no copy is looked at;
    // imported copies do not change it.
    Ref<ItemEditorInfo> lastAdded;
    int itemIndex = 0;
    int locationIndex = 0;
    bool prepared = false;
    std::string status;
};

} // namespace Tolbarrows::Utils
