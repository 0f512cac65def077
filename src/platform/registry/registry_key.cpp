// A key of the settings store and its values; see registry_store.h.
#include "platform/registry/registry_db.h"
#include "platform/registry/registry_store.h"
#include "platform/text/byte_order.h"

namespace vek::platform {
namespace {

using detail::Stmt;

constexpr const char* kTypeNames[] = {"", "text", "", "binary", "dword"};

} // namespace

RegKey::RegKey(std::shared_ptr<detail::RegistryDb> db, std::vector<std::string> components)
    : db_(std::move(db)), components_(std::move(components))
{}

std::string RegKey::path() const
{
    return detail::JoinKeyPath(components_);
}

bool RegKey::exists() const
{
    return components_.empty() || db_->find(components_).has_value();
}

std::optional<RegKey> RegKey::openSubKey(std::string_view path) const
{
    RegKey key(db_, detail::AppendKeyPath(components_, path));
    if (!key.exists())
        return std::nullopt;
    return key;
}

RegKey RegKey::createSubKey(std::string_view path) const
{
    RegKey key(db_, detail::AppendKeyPath(components_, path));
    db_->transaction([&] { db_->ensure(key.components_); });
    return key;
}

namespace {

std::vector<std::string> Names(detail::RegistryDb& db, const detail::KeyPath& key, const char* sql)
{
    std::vector<std::string> names;
    if (const auto id = db.find(key)) {
        Stmt s(db, sql);
        s.bind(1, *id);
        while (s.step())
            names.push_back(s.text(0));
    }
    return names;
}

} // namespace

std::vector<std::string> RegKey::subKeyNames() const
{
    return Names(*db_, components_, "SELECT name FROM keys WHERE parent = ? ORDER BY name");
}

std::vector<std::string> RegKey::valueNames() const
{
    return Names(*db_, components_, "SELECT name FROM vals WHERE key = ? ORDER BY id");
}

std::vector<RegValue> RegKey::values() const
{
    std::vector<RegValue> out;
    if (const auto id = db_->find(components_)) {
        Stmt s(*db_, "SELECT name, type, data FROM vals WHERE key = ? ORDER BY id");
        s.bind(1, *id);
        while (s.step())
            out.push_back({s.text(0), static_cast<std::uint32_t>(s.integer(1)), s.blob(2)});
    }
    return out;
}

std::optional<RegValue> RegKey::value(std::string_view name) const
{
    detail::CheckValueName(name);
    const auto id = db_->find(components_);
    if (!id)
        return std::nullopt;
    const auto row = db_->findValueRow(*id, name);
    if (!row)
        return std::nullopt;
    Stmt s(*db_, "SELECT name, type, data FROM vals WHERE id = ?");
    s.bind(1, *row);
    if (!s.step())
        return std::nullopt;
    return RegValue{s.text(0), static_cast<std::uint32_t>(s.integer(1)), s.blob(2)};
}

std::optional<RegValueInfo> RegKey::valueInfo(std::string_view name) const
{
    const auto v = value(name);
    if (!v)
        return std::nullopt;
    return RegValueInfo{v->type, ReportedSize(v->type, v->data.size())};
}

namespace {

// The value when it has the type asked for (and, when given, that many bytes).
std::optional<RegValue> Typed(const RegKey& key, std::string_view name, std::uint32_t type,
                              std::optional<std::size_t> bytes = std::nullopt)
{
    auto v = key.value(name);
    if (v && (v->type != type || (bytes && v->data.size() != *bytes))) {
        std::string found = v->type < std::size(kTypeNames) && *kTypeNames[v->type]
                                ? kTypeNames[v->type]
                                : "type " + std::to_string(v->type);
        throw RegistryError(RegistryErrc::WrongType,
                            "value \"" + v->name + "\" of key \"" + key.path() + "\" is " + found +
                                " of " + std::to_string(v->data.size()) + " bytes where " +
                                kTypeNames[type] + " was expected");
    }
    return v;
}

} // namespace

std::optional<std::string> RegKey::readText(std::string_view name) const
{
    const auto v = Typed(*this, name, kRegText);
    if (!v)
        return std::nullopt;
    return std::string(v->data.begin(), v->data.end());
}

std::optional<std::uint32_t> RegKey::readDword(std::string_view name) const
{
    const auto v = Typed(*this, name, kRegDword, 4);
    return v ? DwordOf(*v) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> RegKey::readBinary(std::string_view name) const
{
    auto v = Typed(*this, name, kRegBinary);
    if (!v)
        return std::nullopt;
    return std::move(v->data);
}

void RegKey::writeText(std::string_view name, std::string_view text) const
{
    writeValue(name, kRegText,
               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void RegKey::writeDword(std::string_view name, std::uint32_t number) const
{
    std::uint8_t bytes[4];
    StoreLe32(bytes, number);
    writeValue(name, kRegDword, bytes);
}

void RegKey::writeBinary(std::string_view name, std::span<const std::uint8_t> bytes) const
{
    writeValue(name, kRegBinary, bytes);
}

void RegKey::writeValue(std::string_view name, std::uint32_t type,
                        std::span<const std::uint8_t> data) const
{
    detail::CheckValueName(name);
    // The reported size of a text counts its terminator and must still fit 32 bits.
    if (data.size() >= 0xFFFFFFFFu)
        throw RegistryError(RegistryErrc::Failed, "value data is too large");
    db_->transaction([&] {
        const auto id = db_->need(components_);
        // A value of that name (in any letter case) keeps its row, its place and its spelling.
        if (const auto row = db_->findValueRow(id, name)) {
            Stmt(*db_, "UPDATE vals SET type = ?, data = ? WHERE id = ?")
                .bind(1, static_cast<std::int64_t>(type))
                .bindBlob(2, data)
                .bind(3, *row)
                .run();
            return;
        }
        Stmt(*db_, "INSERT INTO vals (key, name, type, data) VALUES (?, ?, ?, ?)")
            .bind(1, id)
            .bind(2, name)
            .bind(3, static_cast<std::int64_t>(type))
            .bindBlob(4, data)
            .run();
    });
}

bool RegKey::deleteValue(std::string_view name) const
{
    detail::CheckValueName(name);
    bool deleted = false;
    db_->transaction([&] {
        if (const auto id = db_->find(components_))
            if (const auto row = db_->findValueRow(*id, name)) {
                Stmt(*db_, "DELETE FROM vals WHERE id = ?").bind(1, *row).run();
                deleted = true;
            }
    });
    return deleted;
}

} // namespace vek::platform
