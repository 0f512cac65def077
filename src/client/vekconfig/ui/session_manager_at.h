// vekConfig's session manager window, opened at the product, application or version level.
#pragma once

#include "client/explorer/ui/explorer_window.h"
#include "client/vekconfig/start_record.h"
#include "common/identity/app_record.h"
#include "common/window/message_service.h"
#include "platform/registry/registry_store.h"
#include "platform/secrets/secret_store.h"

#include <QString>
#include <memory>

namespace vek::vekconfig::ui {

inline constexpr const char* kSessionManagerTitle = "VEK Session Manager";
inline constexpr const char* kProductRootText = "VEK Client Applications";

// The root's text and the window's caption at a level, for the record kept with the window.
struct RootTexts {
    QString caption;
    QString rootText;
};
RootTexts RootTextsAt(const common::AppRecord& record, StartView level);

// Makes the explorer window a session manager over `store` with the record as its tag, and
// opens it on a root of the level's class whose caption is its final text, so the root lists
// the right key at once. The window is shown; closing it ends the program's main loop. The
// sessions' remembered passwords in `secrets` follow their renames and deletes.
std::unique_ptr<explorer::TfrmVekExplorer>
ShowSessionManagerAt(const common::AppRecord& record, StartView level,
                     const platform::RegistryStore& store, common::MessageService& messages,
                     platform::SecretStore* secrets = nullptr);

} // namespace vek::vekconfig::ui
