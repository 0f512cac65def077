// The session properties dialog's logic; see configure_logic.h.
#include "client/session_properties/configure_logic.h"

#include "client/session/export/session_export.h"
#include "client/session/settings/session_password.h"
#include "client/session/settings/settings.h"
#include "client/session/settings/upgrade.h"
#include "client/session_properties/session_summary_text.h"
#include "common/identity/key_paths.h"
#include "common/nsk/nsk_names.h"
#include "platform/text/text.h"

namespace vek::session_properties {
namespace {

// Lower-cases ASCII only. Every other byte, including those of multibyte UTF-8 characters, is kept
// as it is.
std::string LowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// 1 to 3 digits, below 256.
bool IsByteNumber(std::string_view part)
{
    // The length test comes before the sum, so value never exceeds 999. For example, "255" and
    // "025" pass, "256" fails, and "0256" is refused for its length.
    if (part.empty() || part.size() > 3)
        return false;
    int value = 0;
    for (char c : part) {
        if (!platform::IsDigit(c))
            return false;
        value = value * 10 + (c - '0');
    }
    return value < 256;
}

} // namespace

TConfigureLogic::TConfigureLogic(TSessionProfile profile, ConfigureServices services)
    : profile_(std::move(profile)), services_(std::move(services))
{}

TConfigureLogic::~TConfigureLogic()
{
    // Puts the program-wide settings object back where LoadSession found it, whether or not OK was
    // ever pressed.
    RestoreProgramIni();
}

void TConfigureLogic::RestoreProgramIni()
{
    // Acts only after LoadSession moved the object. Clearing iniMoved_ at the end means the
    // restore runs once.
    if (!iniMoved_ || !services_.programIni)
        return;
    session::TIni& ini = *services_.programIni;
    ini.CloseKey();
    // With no saved key the object is left closed, as it stood before the move.
    if (savedIniKey_)
        ini.OpenKey(*savedIniKey_, false);
    ini.SetSessionName(savedIniSession_);
    iniMoved_ = false;
}

bool TConfigureLogic::LoadSession(const common::AppRecord& record)
{
    record_ = record;
    const std::string session = session::SessionKeyName(common::FieldText(record.SessionName));
    // The ACL templates' key beside the sessions is never opened as one.
    if (common::FieldText(record.InternalName).empty() ||
        common::FieldText(record.ProductVersion).empty() || session.empty() ||
        session::IsReservedSessionName(session))
        return false;
    // Runs before any key is opened, and it has already run even when a later check below returns
    // false.
    session::UpgradePreviousVersion(services_.store, record_, &services_.messages);

    appKey_ = common::ApplicationKey(record_);
    versionKey_ = common::VersionKey(common::FieldText(record_.ProductVersion));
    const auto sessionsPath = common::SessionsKeyPath(record_);
    if (!sessionsPath || session.size() > session::kMaxSessionName)
        return false;
    sessionName_ = session;
    state_.appName = appKey_;
    state_.appVersion = versionKey_;

    // emplace replaces any settings object left by an earlier LoadSession.
    ini_.emplace(services_.store, profile_.differences.flavour);
    ini_->SetSessionName(session);
    ini_->SetPcZoneSource(services_.pcZone);
    try {
        // Made only when missing, so a session can be shown from a store that takes no writes.
        if (!ini_->OpenKey(*sessionsPath, false) && !ini_->OpenKey(*sessionsPath, true))
            return false;
        // A session with no section yet gets its defaults written, so the readSession call below
        // finds values to show.
        if (!ini_->SectionExists(session))
            session::EnsureSessionDefaults(*ini_, session);
    } catch (const platform::RegistryError&) {
        return false;
    }

    // Only the first load moves the program-wide object. A later LoadSession keeps the first saved
    // position and leaves the object on the first session's key.
    if (services_.programIni && !iniMoved_) {
        session::TIni& ini = *services_.programIni;
        savedIniKey_ = ini.Key() ? std::optional<std::string>(ini.Key()->Path()) : std::nullopt;
        savedIniSession_ = ini.SessionName();
        ini.CloseKey();
        // Opened with create set, since the sessions key exists by this point.
        ini.OpenKey(*sessionsPath, true);
        ini.SetSessionName(session);
        iniMoved_ = true;
    }

    emailPrograms_ = FillEmailPrograms(services_.mailAvailable, services_.mailClients,
                                       services_.defaultMailClient);
    // Must come before readSession: Io() passes Pages(), which stays empty until row_ is set.
    CustomizeForApplication(appKey_);
    readSession(session);
    // The e-mail list's selected entry overwrites whatever provider readSession left; a selection
    // below 0 leaves it unchanged.
    if (emailPrograms_.selected >= 0)
        state_.emailProvider = emailPrograms_.clients[std::size_t(emailPrograms_.selected)].name;
    // A row showing memory figures fills the memory page from the live memory status. Otherwise
    // memAlloc is derived from the stored entries.
    if (row_ && row_->memoryFigures)
        tabQylMemoryShow(ReadMemoryStatus(), state_);
    else
        state_.memAlloc = spnMemoryChange(state_.memoryEntries);
    return true;
}

void TConfigureLogic::CustomizeForApplication(std::string_view applicationKey)
{
    // row_ points into profile_.tabs, which this object owns, and it is nullptr for a key with no
    // row.
    row_ = FindTabRow(profile_.tabs, applicationKey);
}

SessionIo TConfigureLogic::Io()
{
    // Built fresh on each call, so it carries the current pages, and the secret key is derived
    // from the current record and session name.
    return SessionIo{*ini_,
                     profile_,
                     Pages(),
                     services_.zones,
                     services_.secrets,
                     session::SessionSecretKey(record_, sessionName_),
                     services_.programFolder,
                     services_.mailAvailable};
}

void TConfigureLogic::readSession(std::string_view session)
{
    // Before a successful LoadSession this quietly does nothing, whereas writeSession throws.
    if (!ini_)
        return;
    SessionIo io = Io();
    session_properties::readSession(io, session, state_);
}

WriteResult TConfigureLogic::writeSession(std::string_view session)
{
    if (!ini_)
        throw session::SettingsError("No session is open.");
    SessionIo io = Io();
    return session_properties::writeSession(io, session, state_);
}

bool TConfigureLogic::IsValidOwnerId(std::string_view text)
{
    // The empty text and the placeholder pair pass at once, with the pair compared regardless of
    // case.
    if (text.empty() || platform::SameText(text, "newgroup,newmember"))
        return true;
    std::string owner = LowerCase(text);
    // For example, "newgroup,12" becomes "0,12" and passes, "newgroup5,1" becomes "05,1" and also
    // passes, and "newgroup,abc" becomes "0,abc" and fails.
    if (owner.starts_with("newgroup"))
        owner.replace(0, 8, "0");
    // Only the first comma splits the text, so "1,2,3" fails because "2,3" holds a non-digit.
    const std::size_t comma = owner.find(',');
    if (comma == std::string::npos)
        return false;
    return IsByteNumber(std::string_view(owner).substr(0, comma)) &&
           IsByteNumber(std::string_view(owner).substr(comma + 1));
}

std::optional<OkFault> TConfigureLogic::cmdOkClick()
{
    common::MessageService& messages = services_.messages;
    // The page set is read once. Each check below runs only for a page that is shown, except the
    // port check.
    const PageSet pages = Pages();

    if (pages.Has(Page::TarnockAcl)) {
        // The trimmed, lower-cased owner is written back before the check, so the save below
        // stores that form.
        state_.owner = LowerCase(platform::Trim(state_.owner));
        if (!IsValidOwnerId(state_.owner)) {
            messages.Show("Error",
                          std::string("The OWNER ID specified on the \"") +
                              profile_.differences.aclPageCaption +
                              "\" tab, is invalid.  Please enter a valid OWNER ID.",
                          common::MessageIcon::Error, common::MessageButtons::Ok);
            return OkFault{Page::TarnockAcl, "cboOwner"};
        }
    }

    if (pages.Has(Page::Email) && state_.transportMapi && services_.mailAvailable &&
        services_.resolveName) {
        const ResolvedRecipient r = services_.resolveName(state_.emailName);
        if (r.code == 0) {
            state_.emailName = r.name;
            state_.emailAddress = r.address;
        } else if (r.code == 21) {
            messages.Show("Error Specifying Email Recipient",
                          "The recipient specified has not been or could not be resolved to a "
                          "unique address list entry.",
                          common::MessageIcon::Error, common::MessageButtons::Ok);
            return OkFault{Page::Email, "txtName"};
        }
    }

    // The collector box lies on the Spooler page; a page that is not shown cannot be put right.
    if (profile_.differences.collector && pages.Has(Page::Spooler)) {
        const std::string collector = platform::Trim(state_.collector);
        if (!collector.empty() && !common::IsValidCollectorName(collector, common::ONT_Local)) {
            common::ShowMessage(messages, common::MessageIcon::Error,
                                "Invalid default collector name");
            return OkFault{Page::Spooler, "edtDefaultCollector"};
        }
    }

    // Checked on every OK whatever pages are shown. The box allows up to kGatePortBoxLimit, so
    // 70000 reaches this point and is refused here.
    if (state_.port < kLowestGatePort || state_.port > kHighestGatePort) {
        common::ShowMessage(messages, common::MessageIcon::Error, kGatePortRangeText);
        return OkFault{Page::TcpIp, "spnGatePort"};
    }

    // The session's values first and together; the default mail program, a setting of the
    // desktop, separately and last, so its failure cannot lose them.
    WriteResult written;
    try {
        // Any std::exception from the save is shown, and focus goes to the General page's comments
        // box. Nothing is returned as saved.
        written = writeSession(sessionName_);
    } catch (const std::exception& e) {
        common::ShowMessage(messages, common::MessageIcon::Error,
                            std::string("The session could not be saved: ") + e.what());
        return OkFault{Page::General, "txtComments"};
    }
    // A password notice is a warning only, and OK still succeeds.
    if (!written.passwordNotice.empty())
        common::ShowMessage(messages, common::MessageIcon::Warning,
                            "The password is not remembered. " + written.passwordNotice);

    // Tried only when the chosen provider differs from the last one kept. keptName changes only on
    // success, so a later OK tries again, while this OK still returns no fault after the error
    // box.
    if (emailPrograms_.enabled && state_.emailProvider != emailPrograms_.keptName) {
        const auto id = EmailProgramId(emailPrograms_, state_.emailProvider);
        // A provider missing from the list, no setter, or a setter returning false all give the
        // same error.
        if (!id || !services_.setDefaultMailClient || !services_.setDefaultMailClient(*id))
            messages.Show("E-Mail Provider Error",
                          "Unable to set E-Mail Provider registry key.  Make sure you have "
                          "Administrator rights.",
                          common::MessageIcon::Error, common::MessageButtons::Ok);
        else
            emailPrograms_.keptName = state_.emailProvider;
    }
    return std::nullopt;
}

std::string TConfigureLogic::SessionKeyPath() const
{
    return session::SessionKeyPath(appKey_, versionKey_, sessionName_);
}

std::string TConfigureLogic::SummaryText() const
{
    // The summary covers only the pages the current row shows.
    return BuildSummaryText({sessionName_, Pages(), profile_.differences.summary}, state_);
}

} // namespace vek::session_properties
