// One running copy per session; see session_semaphore.h.
#include "client/session/cache/session_semaphore.h"

#include "client/session/cache/app_session_table.h"
#include "platform/files/private_folder.h"
#include "platform/text/text.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QTimer>
#include <unistd.h>

namespace vek::session {
namespace {

// A probe is the session name (two bytes of length, big-endian, then the bytes); the answer is
// one byte, 1 or 0. Session names are short: a longer probe is answered 0 unread.
constexpr qint64 kMaxProbeName = 1024;
// Attempts at registering while other copies keep changing the row.
constexpr int kClaimAttempts = 4;

} // namespace

TfrmVekSemaphore::TfrmVekSemaphore(const TdmVekCache& cache, common::MessageService& messages,
                                   Options options, QObject* parent)
    : QObject(parent), cache_(cache), messages_(messages), options_(std::move(options)),
      handle_(options_.handle != 0 ? options_.handle : static_cast<std::int64_t>(::getpid())),
      server_(this)
{
    const QString name = ProbeServerName(options_.programName, handle_);
    // A server of that name is a leftover of an ended process that had this copy's id.
    QLocalServer::removeServer(name);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection())
            Answer(socket);
    });
    server_.listen(name);
}

TfrmVekSemaphore::~TfrmVekSemaphore() = default;

QString TfrmVekSemaphore::ProbeServerName(std::string_view programName, std::int64_t handle)
{
    // Without a runtime folder of the session the probe lives in a private folder of the
    // user's own, so that a second copy is still found.
    const QString folder = QString::fromStdString(platform::PrivateRuntimeFolder().string());
    return folder + QStringLiteral("/vek-") +
           QString::fromUtf8(programName.data(), static_cast<qsizetype>(programName.size())) +
           QLatin1Char('-') + QString::number(handle);
}

std::string TfrmVekSemaphore::OwnSessionKey() const
{
    std::string key = AppSessionKey(options_.sessionName ? options_.sessionName() : "");
    if (key.empty() && options_.settingsSession)
        key = AppSessionKey(options_.settingsSession());
    return key;
}

int TfrmVekSemaphore::WMCopyData(std::string_view session) const
{
    return platform::SameText(session, OwnSessionKey()) ? 1 : 0;
}

void TfrmVekSemaphore::Answer(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A peer that never finishes its probe is dropped.
    QTimer::singleShot(options_.probeTimeoutMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        char head[2];
        if (socket->peek(head, 2) < 2)
            return;
        const qint64 length =
            (static_cast<unsigned char>(head[0]) << 8) | static_cast<unsigned char>(head[1]);
        char answer = 0;
        if (length <= kMaxProbeName) {
            if (socket->bytesAvailable() < 2 + length)
                return;
            const QByteArray probe = socket->read(2 + length).mid(2);
            answer = static_cast<char>(
                WMCopyData(std::string_view(probe.constData(), static_cast<std::size_t>(length))));
        }
        socket->write(&answer, 1);
        socket->flush();
        socket->disconnectFromServer();
    });
}

std::optional<bool> TfrmVekSemaphore::Probe(std::int64_t holder, const std::string& key) const
{
    QLocalSocket socket;
    socket.connectToServer(ProbeServerName(options_.programName, holder));
    QDeadlineTimer deadline(options_.probeTimeoutMs);
    if (!socket.waitForConnected(deadline.remainingTime()))
        return std::nullopt;
    QByteArray probe(2, '\0');
    const auto length = std::min<std::size_t>(key.size(), 0xFFFF);
    probe[0] = static_cast<char>(length >> 8);
    probe[1] = static_cast<char>(length & 0xFF);
    probe.append(key.data(), static_cast<qsizetype>(length));
    socket.write(probe);
    socket.flush();
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(deadline.remainingTime()))
            return std::nullopt;
    }
    char answer = 0;
    socket.read(&answer, 1);
    return answer != 0;
}

void TfrmVekSemaphore::ShowRefusal()
{
    const std::string& title = options_.programTitle;
    messages_.Show(title + " Session Error",
                   "You cannot run more than one " + title +
                       " session concurrently on this machine. "
                       "Please select another session that is not already running.",
                   common::MessageIcon::Error, common::MessageButtons::Ok);
}

bool TfrmVekSemaphore::RegisterAppSession()
{
    // A cache that was refused has said so once; the copy then runs without registering.
    if (!cache_.IsOpen())
        return false;
    const std::string key = OwnSessionKey();
    try {
        CacheConnection db(TdmVekCache::CacheConnectionString(cache_.CacheDatabasePath()));
        for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
            const auto row = FindAppSession(db, key);
            // The probe waits for the other copy, so it is made outside any transaction: that
            // copy may itself be waiting to write.
            if (row && row->holder != 0 && row->holder != handle_ &&
                Probe(row->holder, key).value_or(false)) {
                ShowRefusal();
                return true;
            }
            if (const auto id = ClaimAppSession(db, key, row, handle_)) {
                appSessionId_ = static_cast<std::int32_t>(*id);
                return false;
            }
        }
        throw CacheError("The session " + key + " is being registered by another copy.");
    } catch (const CacheError& e) {
        messages_.Show(kSessionInUseErrorCaption, e.what(), common::MessageIcon::Error,
                       common::MessageButtons::Ok);
        return false;
    }
}

std::int32_t TfrmVekSemaphore::GetAppSessionId()
{
    if (appSessionId_ == 0)
        RegisterAppSession();
    return appSessionId_;
}

} // namespace vek::session
