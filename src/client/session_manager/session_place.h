// Which program version's sessions a version node lists, and the name of the clipboard format its
// sessions travel under. In korvane the version node is the tree's root and both come from the
// program's application record; in vekConfig it lies below a product and an application node and
// both come from the tree.
#pragma once

#include "common/identity/app_record.h"

#include <optional>
#include <string>
#include <string_view>

namespace vek::session_manager {

struct SessionPlace {
    std::string app;     // application key, such as "Korvane"
    std::string version; // version key, such as "2.3.0"

    friend bool operator==(const SessionPlace&, const SessionPlace&) = default;
};

// The caption of a version node: "Version " and the version key.
std::string VersionNodeCaption(std::string_view versionKey);

// The place of the root version node: the record's application key and version key.
SessionPlace PlaceOfRecord(const common::AppRecord& record);
// The place of a deeper version node: the caption of its parent (the application) and its own
// caption from the ninth character on.
SessionPlace PlaceOfVersionNode(std::string_view applicationCaption,
                                std::string_view versionCaption);
// The place of a version node at `level` of the tree (0: the root).
SessionPlace PlaceOfLevel(int level, const common::AppRecord& record,
                          std::string_view applicationCaption, std::string_view versionCaption);

// The clipboard format name of the sessions of a version node at `level`: the record's
// InternalName at the root, "VEK" and the application key deeper. Both programs lower-case it
// into one MIME type (session::SessionMimeType), so they name one format.
std::string SessionFormatName(int level, const common::AppRecord& record, std::string_view app);

// Store paths of a place, from the root; nothing when the application key or the version key is
// not one key name, so a caption can never address another key.
std::optional<std::string> VersionKeyPathOf(const SessionPlace& place);
std::optional<std::string> SessionsKeyPathOf(const SessionPlace& place);

} // namespace vek::session_manager
