// A key of the settings store and its values; see registry_store.h.
#include "platform/registry/registry_db.h"
#include "platform/registry/registry_store.h"
#include "platform/text/byte_order.h"

namespace vek::platform {
namespace {

using detail::Stmt;

// Indexed by the stored type number. An empty entry means that number has no name here, and Typed
// then writes "type N" instead.
constexpr const char* kTypeNames[] = {"", "text", "", "binary", "dword"};

} // namespace

// Only holds the store and the path. Nothing is looked up, so a key may name a path that does not
// exist yet.
RegKey::RegKey(std::shared_ptr<detail::RegistryDb> db, std::vector<std::string> components)
    : db_(std::move(db)), components_(std::move(components))
{}

std::string RegKey::Path() const
{
    return detail::JoinKeyPath(components_);
}

bool RegKey::Exists() const
{
    // An empty path is the root, which counts as existing even when Find has no database to look
    // in (a read-only store with no file).
    return components_.empty() || db_->Find(components_).has_value();
}

std::optional<RegKey> RegKey::OpenSubKey(std::string_view path) const
{
    RegKey key(db_, detail::AppendKeyPath(components_, path));
    // A missing subkey gives nullopt, not a NotFound error.
    if (!key.Exists())
        return std::nullopt;
    return key;
}

RegKey RegKey::CreateSubKey(std::string_view path) const
{
    RegKey key(db_, detail::AppendKeyPath(components_, path));
    // Ensure runs inside a transaction, as it requires. On a store opened read-only, Transaction
    // throws ReadOnly before anything is looked up.
    db_->Transaction([&] { db_->Ensure(key.components_); });
    return key;
}

namespace {

std::vector<std::string> Names(detail::RegistryDb& db, const detail::KeyPath& key, const char* sql)
{
    std::vector<std::string> names;
    // A key that does not exist lists no names instead of failing.
    if (const auto id = db.Find(key)) {
        Stmt s(db, sql);
        s.Bind(1, *id);
        while (s.Step())
            names.push_back(s.Text(0));
    }
    return names;
}

} // namespace

std::vector<std::string> RegKey::SubKeyNames() const
{
    // Sorted by the column's NOCASE collation, so ASCII letter case does not affect the order.
    return Names(*db_, components_, "SELECT name FROM keys WHERE parent = ? ORDER BY name");
}

std::vector<std::string> RegKey::ValueNames() const
{
    // Ordered by row id, which is creation order, because an update keeps its row.
    return Names(*db_, components_, "SELECT name FROM vals WHERE key = ? ORDER BY id");
}

std::vector<RegValue> RegKey::Values() const
{
    std::vector<RegValue> out;
    if (const auto id = db_->Find(components_)) {
        Stmt s(*db_, "SELECT name, type, data FROM vals WHERE key = ? ORDER BY id");
        s.Bind(1, *id);
        while (s.Step())
            out.push_back({s.Text(0), static_cast<std::uint32_t>(s.Integer(1)), s.Blob(2)});
    }
    return out;
}

std::optional<RegValue> RegKey::Value(std::string_view name) const
{
    detail::CheckValueName(name);
    const auto id = db_->Find(components_);
    if (!id)
        return std::nullopt;
    // The name is matched by case folding, and the row is then read by id. The name returned is
    // the stored spelling, not the one asked for.
    const auto row = db_->FindValueRow(*id, name);
    if (!row)
        return std::nullopt;
    Stmt s(*db_, "SELECT name, type, data FROM vals WHERE id = ?");
    s.Bind(1, *row);
    if (!s.Step())
        return std::nullopt;
    return RegValue{s.Text(0), static_cast<std::uint32_t>(s.Integer(1)), s.Blob(2)};
}

std::optional<RegValueInfo> RegKey::ValueInfo(std::string_view name) const
{
    const auto v = Value(name);
    if (!v)
        return std::nullopt;
    // The size is the one ReportedSize gives for the type, which need not be the byte count.
    return RegValueInfo{v->type, ReportedSize(v->type, v->data.size())};
}

namespace {

// The value when it has the type asked for (and, when given, that many bytes).
std::optional<RegValue> Typed(const RegKey& key, std::string_view name, std::uint32_t type,
                              std::optional<std::size_t> bytes = std::nullopt)
{
    auto v = key.Value(name);
    // A missing value passes through as nullopt. A wrong type, or a wrong byte count when one is
    // asked for, throws WrongType: a dword value stored with 3 bytes reads "is dword of 3 bytes
    // where dword was expected".
    if (v && (v->type != type || (bytes && v->data.size() != *bytes))) {
        std::string found = v->type < std::size(kTypeNames) && *kTypeNames[v->type]
                                ? kTypeNames[v->type]
                                : "type " + std::to_string(v->type);
        throw RegistryError(RegistryErrc::WrongType,
                            "value \"" + v->name + "\" of key \"" + key.Path() + "\" is " + found +
                                " of " + std::to_string(v->data.size()) + " bytes where " +
                                kTypeNames[type] + " was expected");
    }
    return v;
}

} // namespace

std::optional<std::string> RegKey::ReadText(std::string_view name) const
{
    const auto v = Typed(*this, name, kRegText);
    if (!v)
        return std::nullopt;
    // The bytes are copied as stored; no terminator is added or removed.
    return std::string(v->data.begin(), v->data.end());
}

std::optional<std::uint32_t> RegKey::ReadDword(std::string_view name) const
{
    // Exactly 4 bytes are required, so DwordOf never sees a shorter or longer value.
    const auto v = Typed(*this, name, kRegDword, 4);
    return v ? DwordOf(*v) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> RegKey::ReadBinary(std::string_view name) const
{
    auto v = Typed(*this, name, kRegBinary);
    if (!v)
        return std::nullopt;
    return std::move(v->data);
}

void RegKey::WriteText(std::string_view name, std::string_view text) const
{
    WriteValue(name, kRegText,
               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void RegKey::WriteDword(std::string_view name, std::uint32_t number) const
{
    std::uint8_t bytes[4];
    // Gives the same four bytes whatever the host's byte order, so the stored form does not depend
    // on the machine.
    StoreLe32(bytes, number);
    WriteValue(name, kRegDword, bytes);
}

void RegKey::WriteBinary(std::string_view name, std::span<const std::uint8_t> bytes) const
{
    WriteValue(name, kRegBinary, bytes);
}

void RegKey::WriteValue(std::string_view name, std::uint32_t type,
                        std::span<const std::uint8_t> data) const
{
    detail::CheckValueName(name);
    // The reported size of a text counts its terminator and must still fit 32 bits.
    if (data.size() >= 0xFFFFFFFFu)
        throw RegistryError(RegistryErrc::Failed, "value data is too large");
    // Need throws NotFound for a missing key, so writing a value never creates its key. The lookup
    // and the update or insert share one transaction.
    db_->Transaction([&] {
        const auto id = db_->Need(components_);
        // A value of that name (in any letter case) keeps its row, its place and its spelling.
        if (const auto row = db_->FindValueRow(id, name)) {
            // The name column is left alone. Writing "Width" over a stored "width" keeps "width"
            // and its place in the order.
            Stmt(*db_, "UPDATE vals SET type = ?, data = ? WHERE id = ?")
                .Bind(1, static_cast<std::int64_t>(type))
                .BindBlob(2, data)
                .Bind(3, *row)
                .Run();
            return;
        }
        // A new row gets a larger id, so the value lists last in ValueNames and Values.
        Stmt(*db_, "INSERT INTO vals (key, name, type, data) VALUES (?, ?, ?, ?)")
            .Bind(1, id)
            .Bind(2, name)
            .Bind(3, static_cast<std::int64_t>(type))
            .BindBlob(4, data)
            .Run();
    });
}

bool RegKey::DeleteValue(std::string_view name) const
{
    detail::CheckValueName(name);
    bool deleted = false;
    // Even a delete of nothing needs a writable store, since Transaction checks that first.
    db_->Transaction([&] {
        if (const auto id = db_->Find(components_))
            if (const auto row = db_->FindValueRow(*id, name)) {
                // The row found by folding is removed, so any letter case of the name deletes it.
                Stmt(*db_, "DELETE FROM vals WHERE id = ?").Bind(1, *row).Run();
                deleted = true;
            }
    });
    return deleted;
}

} // namespace vek::platform
