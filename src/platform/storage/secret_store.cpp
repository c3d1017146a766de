/*
 * Keeps named secrets in the desktop's secret service through libsecret, or else in a JSON file in
 * the data folder. `SecretSystem` picks the store once, when it is constructed, and the public
 * functions pass their calls to it. Writes go to the picked store alone; a read that finds nothing
 * in the service also looks in the file. A store that fails answers `Unavailable` and not
 * `Absent`, so that a caller does not take a secret for missing when it merely could not be read.
 */
#include "platform/storage/secret_store.h"

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/storage/crypto.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"

#include <fmt/core.h>
#include <gio/gio.h>
#include <libsecret/secret.h>

#include <memory>

namespace Engine {
namespace {

using Status = SecretStore::Answer::Status;

constexpr const char* serviceName = "org.freedesktop.secrets";

// Storing and searching must use the same schema: libsecret matches its name along with the
// attributes, so items stored under another schema name would no longer be found.
const SecretSchema schema = {
    "org.crewmoor.Secret", SECRET_SCHEMA_NONE, {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}}};

// Deleters for the C types. `std::unique_ptr` does not call its deleter for null, so none of them
// checks for it.
struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GVariantUnref {
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
struct HashTableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
struct SecretValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
struct ItemListFree {
    // Drops the reference to each item as well as the list itself.
    void operator()(GList* items) const { g_list_free_full(items, g_object_unref); }
};

using ErrorPointer = std::unique_ptr<GError, GErrorFree>;

// Null if the call fails; the reason is dropped. The call takes over `parameters` when it is fresh
// from `g_variant_new`, so callers do not free it, and -1 means the default timeout.
std::unique_ptr<GVariant, GVariantUnref> AskBus(GDBusConnection* bus, const char* method, GVariant* parameters) {
    return std::unique_ptr<GVariant, GVariantUnref>(
        g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    method, parameters, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
}

// Asks the bus itself, so that "nothing offers a secret service" is told apart from "the service failed".
bool ServiceExists() {
    GError* rawError = nullptr;
    const std::unique_ptr<GDBusConnection, GObjectUnref> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &rawError));
    // Takes ownership so that the error is freed; its text is not used.
    const ErrorPointer error(rawError);
    if (!bus)
        return false;
    // The first question finds a service that runs now, the second one that the bus would start on
    // demand.
    const auto owner = AskBus(bus.get(), "NameHasOwner", g_variant_new("(s)", serviceName));
    const auto activatable = AskBus(bus.get(), "ListActivatableNames", nullptr);
    // A bus that does not answer this much may still have a service, which then says what is wrong.
    if (!owner || !activatable)
        return true;
    gboolean owned = false;
    g_variant_get(owner.get(), "(b)", &owned);
    if (owned)
        return true;
    GVariantIter* names = nullptr;
    // Allocates the iterator, which is why it is freed by hand below. "&s" lends each name out of
    // `activatable`, so the names are not freed.
    g_variant_get(activatable.get(), "(as)", &names);
    const gchar* name = nullptr;
    bool found = false;
    while (g_variant_iter_next(names, "&s", &name))
        found = found || name == std::string_view(serviceName);
    g_variant_iter_free(names);
    return found;
}

// The file store: a JSON object of name to Base64, in the data folder, readable by the user alone.
class FileStore {
public:
    FileStore() : path(Files::DataDir() / "secrets.json") {}

    SecretStore::Answer Get(const std::string& name) const {
        Json secrets;
        // `damage` stays empty if the file could not be opened, and says what is wrong if it was
        // read but not understood.
        if (std::string damage; !Load(secrets, damage))
            return {Status::Unavailable, {}, damage};
        const Json& member = secrets[name];
        // A missing member and one that holds null are both absent, as is every name when there is
        // no file.
        if (member.IsNull())
            return {Status::Absent, {}};
        std::optional<std::string> secret = member.IsString() ? Crypto::FromBase64(member.AsString()) : std::nullopt;
        if (!secret) {
            Log::Warning(fmt::format("The secret \"{}\" in {} is damaged", name, path.string()));
            return {Status::Unavailable, {}, member.IsString() ? "it is not Base64" : "it is not a text"};
        }
        return {Status::Found, std::move(*secret)};
    }

    // If the file as a whole is not understood, it is moved aside whole. Otherwise just the member
    // `name` is renamed inside it, without a test of whether it is damaged, so the caller must
    // have found that out through `Get`.
    std::optional<std::string> SetAsideDamaged(const std::string& name) const {
        Json secrets;
        std::string damage;
        if (!Load(secrets, damage)) {
            // The file could not be opened, which says nothing about its content, so it stays
            // where it is.
            if (damage.empty())
                return std::nullopt;
            try {
                return Files::SetAside(path).filename().string();
            } catch (const FileError& error) {
                Log::Warning(
                    fmt::format("The damaged secrets in {} could not be set aside: {}", path.string(), error.what()));
                return std::nullopt;
            }
        }
        const Json damaged = secrets[name];
        if (damaged.IsNull())
            return std::nullopt;
        std::string kept;
        // `kept` is empty on the first pass, so at least one name is made. For "token", with
        // "token.damaged-1" already there, the second pass settles on "token.damaged-2".
        for (int number = 1; kept.empty() || secrets.Has(kept); ++number)
            kept = fmt::format("{}.damaged-{}", name, number);
        Json rest = Json::MakeObject();
        // Built anew so that the member keeps its value and place and changes only its name.
        for (const auto& [key, member] : secrets.AsObject())
            rest.Set(key == name ? kept : key, member);
        try {
            Files::Write(path, rest.Dump(2));
            return kept;
        } catch (const FileError& error) {
            Log::Warning(fmt::format("The damaged secret \"{}\" could not be set aside: {}", name, error.what()));
            return std::nullopt;
        }
    }

    bool Set(const std::string& name, const std::string& secret) const {
        Json secrets;
        // A damaged file may hold other secrets: it is left as it is rather than replaced.
        if (std::string damage; !Load(secrets, damage))
            return false;
        // Base64 because a secret may be any bytes, while `Dump` refuses a string that is not
        // UTF-8. The whole file was loaded first, so the other secrets are written back with this
        // one.
        secrets.Set(name, Crypto::ToBase64(secret));
        try {
            Files::Write(path, secrets.Dump(2));
            return true;
        } catch (const FileError& error) {
            Log::Warning(fmt::format("The secret \"{}\" was not stored: {}", name, error.what()));
            return false;
        }
    }

    bool Exists() const {
        // With an error code the test does not throw; a failure reads as no file.
        std::error_code ignored;
        return std::filesystem::exists(path, ignored);
    }

private:
    // False if the file exists but cannot be opened, or else understood: then `damage` says what is wrong with it.
    bool Load(Json& secrets, std::string& damage) const {
        std::optional<std::string> text;
        try {
            text = Files::Read(path);
        } catch (const FileError& error) {
            Log::Warning(fmt::format("The secrets cannot be read: {}", error.what()));
            // `damage` is left empty here, which is how callers tell an unreadable file from a
            // damaged one.
            return false;
        }
        try {
            // No file is the same as no secrets, so the first `Set` starts from an empty object.
            secrets = text ? Json::Parse(*text) : Json::MakeObject();
            if (secrets.IsObject())
                return true;
            damage = "it is not a JSON object";
        } catch (const JsonError& error) {
            // `text` holds a value here, since a `JsonError` can only come from parsing it.
            damage = text->empty() ? "it is empty" : error.what();
        }
        Log::Warning(fmt::format("The secrets in {} cannot be read: {}", path.string(), damage));
        return false;
    }

    std::filesystem::path path;
};

// The desktop's secret service. Items are found also when locked, so that a locked keyring reads as unavailable.
class ServiceStore {
public:
    ~ServiceStore() {
        // Drops libsecret's shared connection, and leaves the library alone if no secret was asked
        // for or stored.
        if (used)
            secret_service_disconnect();
    }

    SecretStore::Answer Get(const std::string& name) {
        used = true;
        GError* rawError = nullptr;
        const std::unique_ptr<SecretService, GObjectUnref> service(
            secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &rawError));
        if (!service)
            return Unavailable(name, ErrorPointer(rawError));
        const std::unique_ptr<GHashTable, HashTableUnref> attributes(
            secret_attributes_build(&schema, "name", name.c_str(), nullptr));
        // Without the unlock flag the search does not prompt the user. `SECRET_SEARCH_ALL` returns
        // every match, so that an unlocked item can be found behind a locked one.
        const std::unique_ptr<GList, ItemListFree> items(secret_service_search_sync(
            service.get(), &schema, attributes.get(), SECRET_SEARCH_ALL, nullptr, &rawError));
        // Tested before the list, because a null list can mean a failure as well as no match.
        if (rawError)
            return Unavailable(name, ErrorPointer(rawError));
        if (!items)
            return Nothing(service.get(), name);
        // The first unlocked item decides the answer. Falling out of the loop means that every
        // match was locked.
        for (GList* entry = items.get(); entry; entry = entry->next) {
            auto* item = static_cast<SecretItem*>(entry->data);
            if (secret_item_get_locked(item))
                continue;
            // The search did not ask for the secrets themselves, so the value has to be loaded
            // first.
            if (!secret_item_load_secret_sync(item, nullptr, &rawError))
                return Unavailable(name, ErrorPointer(rawError));
            const std::unique_ptr<SecretValue, SecretValueUnref> value(secret_item_get_secret(item));
            if (!value)
                return Unavailable(name, nullptr);
            gsize length = 0;
            const gchar* bytes = secret_value_get(value.get(), &length);
            // Built with the length, since a secret may contain zero bytes.
            return {Status::Found, std::string(bytes, length)};
        }
        Log::Warning(fmt::format("The secret \"{}\" is in a locked keyring", name));
        return {Status::Unavailable, {}};
    }

    bool Set(const std::string& name, const std::string& secret) {
        used = true;
        const std::unique_ptr<SecretValue, SecretValueUnref> value(
            secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "application/octet-stream"));
        const std::string label = "Crewmoor: " + name;
        GError* rawError = nullptr;
        // An item with the same attributes in that keyring is updated rather than added a second
        // time. The null at the end closes the list of attributes.
        if (secret_password_store_binary_sync(&schema, SECRET_COLLECTION_DEFAULT, label.c_str(), value.get(), nullptr,
                                              &rawError, "name", name.c_str(), nullptr))
            return true;
        const ErrorPointer error(rawError);
        Log::Warning(fmt::format("The secret \"{}\" was not stored: {}", name,
                                 error ? error->message : "the secret service refused"));
        return false;
    }

private:
    // A locked keyring may hide what it holds, so nothing found in it proves nothing.
    static SecretStore::Answer Nothing(SecretService* service, const std::string& name) {
        GError* rawError = nullptr;
        const std::unique_ptr<SecretCollection, GObjectUnref> collection(secret_collection_for_alias_sync(
            service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &rawError));
        if (rawError)
            return Unavailable(name, ErrorPointer(rawError));
        // If there is no default keyring at all, nothing can be hidden in it, and the answer is
        // `Absent`.
        if (collection && secret_collection_get_locked(collection.get())) {
            Log::Warning(fmt::format("The secret \"{}\" cannot be looked for: the keyring is locked", name));
            return {Status::Unavailable, {}};
        }
        return {Status::Absent, {}};
    }

    // Takes over the error and frees it; null is allowed and gets a general text. The answer
    // carries no damage text, unlike one for a damaged file.
    static SecretStore::Answer Unavailable(const std::string& name, ErrorPointer error) {
        Log::Warning(fmt::format("The secret \"{}\" cannot be read: {}", name,
                                 error ? error->message : "the secret service gave no value"));
        return {Status::Unavailable, {}};
    }

    bool used = false;
};

class SecretSystem final : public System {
public:
    SecretSystem() {
        // The option is tested first, so that the bus is not asked at all when secrets belong in
        // the data folder. Without `service` the file is the only store.
        if (!Runtime::Options().secretsInDataDir && ServiceExists())
            service.emplace();
    }

    SecretStore::Answer Get(const std::string& name) {
        if (!service)
            return file.Get(name);
        SecretStore::Answer answer = service->Get(name);
        // One that was kept in the file while no service ran is still there.
        if (answer.status == Status::Absent && file.Exists())
            return file.Get(name);
        return answer;
    }

    bool Set(const std::string& name, const std::string& secret) {
        // No fallback here: a secret that the service refuses is not written to the file, and the
        // caller gets false.
        return service ? service->Set(name, secret) : file.Set(name, secret);
    }

    std::optional<std::string> SetAsideDamaged(const std::string& name) {
        // Only the file keeps content that can be damaged: the service answers whole values or none.
        return !service || file.Exists() ? file.SetAsideDamaged(name) : std::nullopt;
    }

private:
    FileStore file;
    std::optional<ServiceStore> service;
};

} // namespace

SecretStore::Answer SecretStore::Get(const std::string& name) {
    return Runtime::Get<SecretSystem>().Get(name);
}

bool SecretStore::Set(const std::string& name, const std::string& secret) {
    return Runtime::Get<SecretSystem>().Set(name, secret);
}

std::optional<std::string> SecretStore::SetAsideDamaged(const std::string& name) {
    return Runtime::Get<SecretSystem>().SetAsideDamaged(name);
}

} // namespace Engine
