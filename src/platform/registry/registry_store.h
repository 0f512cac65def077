// The settings store: a tree of keys holding named, typed values, kept in one SQLite file per
// user (and one read-only machine-wide file) that several processes share safely.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vek::platform {

// Value type codes as stored and as exchanged in session exports. Any other code is legal and
// its data is kept as opaque bytes.
inline constexpr std::uint32_t kRegText = 1;   // UTF-8 text, stored without a terminating zero
inline constexpr std::uint32_t kRegBinary = 3; // bytes
inline constexpr std::uint32_t kRegDword = 4;  // 32-bit number, 4 bytes little-endian

enum class RegistryErrc {
    InvalidName,   // empty path component, NUL in a name, name or path too long, root misused
    NotFound,      // the key an operation needs does not exist
    AlreadyExists, // the destination of a copy or move exists
    WrongType,     // a typed read of a value of another type (or a dword not 4 bytes long)
    ReadOnly,      // a write to a store opened read-only
    BadFile,       // the store file is corrupt, unreadable or of another schema
    Busy,          // another process held the store locked for too long
    Failed,        // any other failure of the file or the database engine
};

// Everything the store throws. Messages about the file name the file.
class RegistryError : public std::runtime_error {
public:
    RegistryError(RegistryErrc code, const std::string& message)
        : std::runtime_error(message), code_(code)
    {}
    RegistryErrc Code() const { return code_; }

private:
    RegistryErrc code_;
};

struct RegValue {
    std::string name;               // with the letter case it was created with
    std::uint32_t type = 0;         // kRegText, kRegBinary, kRegDword or any other code
    std::vector<std::uint8_t> data; // text: its bytes without the terminating zero

    friend bool operator==(const RegValue&, const RegValue&) = default;
};

// The size the registry reports for a value: a text counts its terminating zero.
std::uint32_t ReportedSize(std::uint32_t type, std::size_t dataBytes);

// The number of a dword value (4 bytes, little-endian); nothing for any other type or length.
std::optional<std::uint32_t> DwordOf(const RegValue& value);

struct RegValueInfo {
    std::uint32_t type = 0;
    std::uint32_t size = 0; // as ReportedSize
};

namespace detail {
class RegistryDb;
}

// A key, named by its path from the root. Every call looks the path up afresh, so a key that
// another process deleted reads as empty, and writing to it fails with NotFound. A key (like its
// store) belongs to the thread that opened the store, and not to a child process after fork.
class RegKey {
public:
    // Backslash-separated path from the root, in the letter case it was opened with.
    std::string Path() const;
    bool Exists() const;

    // `path` is relative to this key; a leading backslash makes it relative to the root.
    std::optional<RegKey> OpenSubKey(std::string_view path) const;
    RegKey CreateSubKey(std::string_view path) const;

    std::vector<std::string> SubKeyNames() const; // name order, letter case ignored
    std::vector<std::string> ValueNames() const;  // creation order
    std::vector<RegValue> Values() const;         // creation order
    std::optional<RegValue> Value(std::string_view name) const;
    std::optional<RegValueInfo> ValueInfo(std::string_view name) const;
    bool HasValue(std::string_view name) const { return ValueInfo(name).has_value(); }

    // Typed reads: nothing when the value is missing; WrongType when it has another type.
    std::optional<std::string> ReadText(std::string_view name) const;
    std::optional<std::uint32_t> ReadDword(std::string_view name) const;
    std::optional<std::vector<std::uint8_t>> ReadBinary(std::string_view name) const;

    // Writing a value that exists (letter case ignored) replaces its type and data and keeps its
    // name and its place in the creation order. Data of a text is given without its terminating
    // zero (a pasted record's data less its last byte).
    void WriteText(std::string_view name, std::string_view text) const;
    void WriteDword(std::string_view name, std::uint32_t number) const;
    void WriteBinary(std::string_view name, std::span<const std::uint8_t> bytes) const;
    void WriteValue(std::string_view name, std::uint32_t type,
                    std::span<const std::uint8_t> data) const;
    bool DeleteValue(std::string_view name) const; // false when there was no such value

private:
    friend class RegistryStore;
    RegKey(std::shared_ptr<detail::RegistryDb> db, std::vector<std::string> components);

    std::shared_ptr<detail::RegistryDb> db_;
    std::vector<std::string> components_;
};

enum class RegistryAccess {
    ReadWrite, // creates the file and its folder when missing
    ReadOnly,  // never creates or writes; a file missing when opened is an empty store
};

// Key paths are backslash-separated names below the root, such as
// `Software\Orvalent Inc.\Korvane\2.3.0\Sessions`; one leading backslash is allowed, an empty
// path (or a lone backslash) is the root, and an empty component anywhere else is refused.
// Names compare without letter case (ASCII letters only) and keep the case they were created
// with; a key name may hold anything but a backslash and NUL, a value name anything but NUL.
class RegistryStore {
public:
    // $VEK_REGISTRY, else $XDG_CONFIG_HOME/orvalent/registry.sqlite, else under ~/.config.
    static std::filesystem::path UserStorePath();
    // $VEK_REGISTRY_MACHINE, else /etc/xdg/orvalent/registry.sqlite.
    static std::filesystem::path MachineStorePath();

    static RegistryStore OpenUser(RegistryAccess access = RegistryAccess::ReadWrite);
    static RegistryStore OpenMachine(); // always read-only
    static RegistryStore Open(const std::filesystem::path& file, RegistryAccess access);

    const std::filesystem::path& File() const;
    bool ReadOnly() const;

    RegKey Root() const;
    std::optional<RegKey> OpenKey(std::string_view path) const;
    RegKey CreateKey(std::string_view path) const; // creates missing parents too
    bool KeyExists(std::string_view path) const;
    bool DeleteKey(std::string_view path) const; // with all subkeys; false when missing

    // Copy (or move) a key with all its values and subkeys to a new key at `to`, whose parents
    // are created when missing. The source must exist, the destination must not, and neither may
    // lie inside the other (a move that changes only the letter case of the name is allowed).
    void CopyKey(std::string_view from, std::string_view to) const;
    void MoveKey(std::string_view from, std::string_view to) const;

    // Runs `body` as one transaction holding the store's write lock, so a read-modify-write is
    // safe against other processes. An exception from `body` undoes its changes and propagates.
    // Transactions nest; an inner one that fails undoes only its own part.
    void Transaction(const std::function<void()>& body) const;

private:
    explicit RegistryStore(std::shared_ptr<detail::RegistryDb> db);
    std::shared_ptr<detail::RegistryDb> db_;
};

} // namespace vek::platform
