// The settings store: where its files are, and the operations on whole keys; see registry_store.h.
#include "platform/registry/registry_store.h"

#include "platform/files/xdg_folders.h"
#include "platform/registry/registry_db.h"
#include "platform/text/byte_order.h"

#include <cstdlib>

namespace vek::platform {
namespace {

using detail::KeyId;
using detail::KeyPath;
using detail::ParseKeyPath;
using detail::RegistryDb;
using detail::Stmt;

// A variable that is set but empty counts as unset, so the default path is used.
std::optional<std::string> Env(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

// Copies key `from` with its values (in their order) and its subkeys as `name` under `parent`.
void CopyTree(RegistryDb& db, KeyId from, KeyId parent, const std::string& name)
{
    Stmt(db, "INSERT INTO keys (parent, name) VALUES (?, ?)").Bind(1, parent).Bind(2, name).Run();
    // The new key's row id is read back at once, because its values and children must point at it.
    // The value insert below does not change it before it is used.
    const KeyId copy = sqlite3_last_insert_rowid(db.Handle());
    // INSERT ... SELECT copies the values in row-id order, which keeps their creation order in the
    // copy.
    Stmt(db, "INSERT INTO vals (key, name, type, data) "
             "SELECT ?, name, type, data FROM vals WHERE key = ? ORDER BY id")
        .Bind(1, copy)
        .Bind(2, from)
        .Run();
    // The child list is read to its end before any recursive call runs its own inserts and
    // queries. The children are then copied in their own id order.
    std::vector<std::pair<KeyId, std::string>> children;
    Stmt list(db, "SELECT id, name FROM keys WHERE parent = ? ORDER BY id");
    list.Bind(1, from);
    while (list.Step())
        children.emplace_back(list.Integer(0), list.Text(1));
    for (const auto& [child, childName] : children)
        CopyTree(db, child, copy, childName);
}

} // namespace

std::uint32_t ReportedSize(std::uint32_t type, std::size_t dataBytes)
{
    // A text counts one extra byte for its terminating zero. A 3-byte "abc" reports 4, while a
    // 3-byte binary value reports 3.
    return static_cast<std::uint32_t>(type == kRegText ? dataBytes + 1 : dataBytes);
}

std::optional<std::uint32_t> DwordOf(const RegValue& value)
{
    // The type alone is not enough. A dword whose data is not exactly 4 bytes gives nothing, and
    // so do TextOf and NumberOf, which build on this.
    if (value.type != kRegDword || value.data.size() != 4)
        return std::nullopt;
    // Reads the 4 bytes from offset 0; the header gives them as little-endian. For example, bytes
    // 07 00 00 00 give 7.
    return GetLe32(value.data, 0);
}

std::filesystem::path RegistryStore::UserStorePath()
{
    if (auto file = Env("VEK_REGISTRY"))
        return *file;
    const std::filesystem::path base = XdgConfigHome();
    // Without a config folder there is no place to create the store, so this fails instead of
    // using a relative path.
    if (base.empty())
        throw RegistryError(RegistryErrc::Failed, "no home folder to keep the settings store in");
    return base / "orvalent" / "registry.sqlite";
}

std::filesystem::path RegistryStore::MachineStorePath()
{
    if (auto file = Env("VEK_REGISTRY_MACHINE"))
        return *file;
    return "/etc/xdg/orvalent/registry.sqlite";
}

RegistryStore RegistryStore::OpenUser(RegistryAccess access)
{
    return Open(UserStorePath(), access);
}

RegistryStore RegistryStore::OpenMachine()
{
    // The access mode is forced, so no caller can open the machine-wide file for writing.
    return Open(MachineStorePath(), RegistryAccess::ReadOnly);
}

RegistryStore RegistryStore::Open(const std::filesystem::path& file, RegistryAccess access)
{
    // The store and every key made from it hold this same shared database object, so they all see
    // one connection.
    return RegistryStore(std::make_shared<RegistryDb>(file, access));
}

RegistryStore::RegistryStore(std::shared_ptr<detail::RegistryDb> db) : db_(std::move(db)) {}

const std::filesystem::path& RegistryStore::File() const
{
    return db_->File();
}

bool RegistryStore::ReadOnly() const
{
    return db_->ReadOnly();
}

RegKey RegistryStore::Root() const
{
    // An empty component list is the root key.
    return RegKey(db_, {});
}

std::optional<RegKey> RegistryStore::OpenKey(std::string_view path) const
{
    return Root().OpenSubKey(path);
}

RegKey RegistryStore::CreateKey(std::string_view path) const
{
    return Root().CreateSubKey(path);
}

// Goes through OpenKey, so a malformed path throws InvalidName instead of returning false.
bool RegistryStore::KeyExists(std::string_view path) const
{
    return OpenKey(path).has_value();
}

bool RegistryStore::DeleteKey(std::string_view path) const
{
    // The path is parsed before the transaction, so a bad name throws without taking the write
    // lock.
    const KeyPath key = ParseKeyPath(path);
    if (key.empty())
        throw RegistryError(RegistryErrc::InvalidName, "the root key cannot be deleted");
    bool deleted = false;
    // The lookup and the delete run in one transaction, so another process cannot create or remove
    // the key between them. The lambda cannot return a value, so it reports through `deleted`.
    db_->Transaction([&] {
        if (const auto id = db_->Find(key)) {
            Stmt(*db_, "DELETE FROM keys WHERE id = ?").Bind(1, *id).Run();
            deleted = true;
        }
    });
    return deleted;
}

void RegistryStore::CopyKey(std::string_view from, std::string_view to) const
{
    const KeyPath source = ParseKeyPath(from);
    const KeyPath target = ParseKeyPath(to);
    // This refuses a target that is the source or lies below it, such as copying "A" to "A\B". An
    // empty source (the root) contains every path, so copying the root is refused here too.
    if (detail::IsWithin(target, source))
        throw RegistryError(RegistryErrc::InvalidName,
                            "key \"" + std::string(from) + "\" cannot be copied into itself");
    db_->Transaction([&] {
        const KeyId id = db_->Need(source);
        // The target is checked inside the transaction, so another process cannot create it
        // between this check and the insert.
        if (db_->Find(target))
            throw RegistryError(RegistryErrc::AlreadyExists,
                                "key \"" + std::string(to) + "\" exists already");
        const KeyId parent = db_->Ensure(KeyPath(target.begin(), target.end() - 1));
        CopyTree(*db_, id, parent, target.back());
    });
}

void RegistryStore::MoveKey(std::string_view from, std::string_view to) const
{
    const KeyPath source = ParseKeyPath(from);
    const KeyPath target = ParseKeyPath(to);
    if (source.empty())
        throw RegistryError(RegistryErrc::InvalidName, "the root key cannot be moved");
    // The same key under another letter case is a rename in place.
    const bool rename = target.size() == source.size() && detail::IsWithin(target, source);
    if (!rename && detail::IsWithin(target, source))
        throw RegistryError(RegistryErrc::InvalidName,
                            "key \"" + std::string(from) + "\" cannot be moved into itself");
    db_->Transaction([&] {
        const KeyId id = db_->Need(source);
        if (!rename && db_->Find(target))
            throw RegistryError(RegistryErrc::AlreadyExists,
                                "key \"" + std::string(to) + "\" exists already");
        const KeyId parent = db_->Ensure(KeyPath(target.begin(), target.end() - 1));
        // Only the key's own row changes. Its values and subkeys stay attached through its
        // unchanged id, as subkeys are found by their parent id.
        Stmt(*db_, "UPDATE keys SET parent = ?, name = ? WHERE id = ?")
            .Bind(1, parent)
            .Bind(2, target.back())
            .Bind(3, id)
            .Run();
    });
}

void RegistryStore::Transaction(const std::function<void()>& body) const
{
    db_->Transaction(body);
}

} // namespace vek::platform
