// One running copy per session: every copy of the program keeps a probe server that only its
// user can reach, and registers its session in the cache database with what names that server.
// A later copy with the same session asks the registered copy whether it still runs that
// session; a yes refuses the start, anything else (no server, another session, no answer) lets
// the later copy take the row over, so a crashed copy never blocks its session.
#pragma once

#include "client/session/cache/cache_database.h"
#include "common/window/message_service.h"

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QLocalSocket;

namespace vek::session {

inline constexpr const char* kSessionInUseErrorCaption = "Session In Use Error";

class TfrmVekSemaphore : public QObject {
    Q_OBJECT

public:
    struct Options {
        std::string programName;  // names the probe server: "korvane"
        std::string programTitle; // shown in the refusal: "VEK Korvane"
        // The session's name, and the settings object's current session for when that is empty.
        std::function<std::string()> sessionName;
        std::function<std::string()> settingsSession;
        std::int64_t handle = 0;   // what identifies this copy; 0 for its process id
        int probeTimeoutMs = 3000; // how long a probe waits for the other copy's answer
    };

    // Starts this copy's probe server at once; a server that cannot start leaves the copy
    // unreachable, so a later copy with the same session takes it over.
    TfrmVekSemaphore(const TdmVekCache& cache, common::MessageService& messages, Options options,
                     QObject* parent = nullptr);
    ~TfrmVekSemaphore() override;

    // Registers this copy's session; true when it is refused because another running copy has
    // it (after the box that says so). A database error is shown as "Session In Use Error" and
    // does not refuse.
    bool RegisterAppSession();
    // This run's AppSessionId, registering first while it is still 0.
    std::int32_t GetAppSessionId();

    // The answer to another copy's probe for `session` (trimmed, upper-cased): 1 when it is this
    // copy's session, else 0.
    int WMCopyData(std::string_view session) const;

    // What the hWnd column holds for this copy.
    std::int64_t Handle() const { return handle_; }
    bool IsListening() const { return server_.isListening(); }

    // The probe server of copy `handle` of `programName`, in the user's runtime folder.
    static QString ProbeServerName(std::string_view programName, std::int64_t handle);

private:
    std::string OwnSessionKey() const;
    // Whether the copy `holder` runs `key`; nothing when no copy answers there.
    std::optional<bool> Probe(std::int64_t holder, const std::string& key) const;
    void Answer(QLocalSocket* socket);
    void ShowRefusal();

    const TdmVekCache& cache_;
    common::MessageService& messages_;
    Options options_;
    std::int64_t handle_;
    QLocalServer server_;
    std::int32_t appSessionId_ = 0;
};

} // namespace vek::session
