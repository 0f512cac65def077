// The session manager's commands; see session_commands.h.
#include "client/session_manager/session_commands.h"

#include "client/session/export/session_export.h"
#include "client/session/ui/session_data_object.h"
#include "client/session_manager/session_name.h"
#include "client/session_manager/session_nodes.h"
#include "client/session_manager/session_properties_opener.h"
#include "common/bridge/qt_text.h"
#include "common/mail/mapi_mail.h"
#include "platform/files/temp_file.h"
#include "platform/text/text.h"

#include <QMimeData>
#include <filesystem>

namespace vek::session_manager {
namespace {

using explorer::ExplorerWindow;
using explorer::TVekShellNode;

// The version node shown, its host and the selected session; `item` is nullptr without one.
struct Target {
    TVekNodeVer* ver = nullptr;
    SessionManagerHost* host = nullptr;
    TVekShellNode* item = nullptr;
    // A target needs only a version node and a host. item may still be null, so commands that act
    // on a session check it separately.
    explicit operator bool() const { return ver && host; }
};

Target TargetOf(ExplorerWindow* window)
{
    Target t;
    t.ver = ShownVersionNode(window);
    t.host = t.ver ? t.ver->Host() : nullptr;
    // The selected item is looked up only once a host exists.
    t.item = t.host ? window->SelectedListItem() : nullptr;
    return t;
}

// After a Refresh the nodes are new: selects the session of that name and starts its rename.
void SelectAndRename(ExplorerWindow* window, const std::string& name)
{
    // A fresh target is taken because Refresh replaced the nodes; a name that is not in the list
    // does nothing.
    const Target t = TargetOf(window);
    if (!t)
        return;
    if (TVekNodeSession* item = t.ver->ItemNamed(common::ToQString(name))) {
        window->SelectListItem(item);
        t.host->StartRename(item);
    }
}

std::unique_ptr<session::TVekConfigDragDataObject> DataObjectOf(const Target& t)
{
    auto data = std::make_unique<session::TVekConfigDragDataObject>(t.host->Store());
    // The path comes from the item's caption. Whether User goes along is read from the export
    // setting at the moment of copying.
    data->InitDataObject(
        common::ToQString(t.ver->Keys().SessionPath(common::ToStdString(t.item->Caption))),
        common::ToQString(t.ver->FormatName()), GetExportLogonInfo(t.host->Store()));
    return data;
}

void Show(SessionManagerHost& host, std::string_view caption, std::string_view text,
          common::MessageIcon icon)
{
    // Every simple notice goes through the host's message service with a single OK button.
    host.Messages().Show(caption, text, icon, common::MessageButtons::Ok);
}

// The notice of a session written to a .reg file, when it has anything to tell.
void ShowExportNotice(SessionManagerHost& host, std::vector<session::LeftOutItem> leftOut,
                      std::string_view session, bool includeLogon)
{
    // A SessionExport holding only the left-out list is enough to build the notice.
    session::SessionExport written;
    written.leftOut = std::move(leftOut);
    const std::string notice = session::ExportNotice(written, session, includeLogon);
    if (!notice.empty())
        Show(host, kExportCaption, notice, common::MessageIcon::Information);
}

} // namespace

std::string DeleteQuestionText(std::string_view session)
{
    return "Are you sure you want to delete the \"" + std::string(session) + "\" session.";
}

std::string PasteLeftOutText(std::string_view session, const std::vector<std::string>& leftOut)
{
    std::string text =
        "These values were left out of the pasted session \"" + std::string(session) + "\":";
    // An empty value name is listed as "(default)"; every other name goes through NoticeName.
    for (const auto& name : leftOut)
        text += "\n" + (name.empty() ? std::string("(default)") : session::NoticeName(name));
    return text;
}

std::string SessionMailSubject(std::string_view app, std::string_view version,
                               std::string_view attachment)
{
    // App "Korvane", version "2.0" and attachment "Main.reg" give "VEK Korvane 2.0 Session
    // (Main.reg)".
    return "VEK " + std::string(app) + " " + std::string(version) + " Session (" +
           std::string(attachment) + ")";
}

std::string SessionMailBody(std::string_view app, std::string_view version,
                            std::string_view attachment)
{
    return "Open the attached (" + std::string(attachment) + ") file " +
           "(by right-clicking on attachment, in most email readers). " +
           "When asked what would you like to do with this file, " + "select " + "\"open it\"" +
           " and the VEK " + std::string(app) + " " + std::string(version) + " " +
           "session information will be added to the " + "Windows Registry database." + "\r\n\r\n" +
           "Contact your email administrator for alternative " +
           "methods if required, and avoid having spaces in the " +
           "session name and/or file path if the attachment is " + "saved to disk.";
}

void NewSession(ExplorerWindow* window)
{
    const Target t = TargetOf(window);
    if (!t)
        return;
    std::string name;
    try {
        // A registry failure stops here, before any refresh.
        name = t.ver->Keys().NewSession();
    } catch (const platform::RegistryError&) {
        return;
    }
    // Refresh rebuilds the nodes, so the target is taken again below.
    t.host->ClickRefresh();
    const Target after = TargetOf(window);
    if (!after)
        return;
    // The only session there is (the list could not be read before) becomes the default.
    const explorer::TVekObjectCollection* children = after.ver->Children();
    // Exactly one child after the creation means the new session is the only one.
    if (children && children->Count() == 1) {
        window->SelectListItem(children->Get(0));
        SetDefaultSession(window);
    }
    // The rename starts on the new session whether or not it was made the default.
    SelectAndRename(window, name);
}

void PasteSession(ExplorerWindow* window)
{
    const Target t = TargetOf(window);
    if (t)
        PasteSessionData(window, t.host->Clipboard());
}

bool HoldsSession(ExplorerWindow* window, const QMimeData* data)
{
    const Target t = TargetOf(window);
    // Only the private session type counts; plain text on the clipboard does not.
    return t && data &&
           data->hasFormat(session::SessionMimeType(common::ToQString(t.ver->FormatName())));
}

void PasteSessionData(ExplorerWindow* window, const QMimeData* data)
{
    const Target t = TargetOf(window);
    if (!t)
        return;
    std::optional<QByteArray> blob;
    // Without the private type, blob and bytes stay empty and Paste receives std::nullopt.
    if (HoldsSession(window, data))
        blob = data->data(session::SessionMimeType(common::ToQString(t.ver->FormatName())));
    std::optional<std::span<const std::uint8_t>> bytes;
    if (blob)
        bytes = std::span(reinterpret_cast<const std::uint8_t*>(blob->constData()),
                          static_cast<std::size_t>(blob->size()));
    PasteResult pasted;
    try {
        // Only korvane's sessions carry ACL templates of their own.
        pasted = t.ver->Keys().Paste(bytes, t.ver->Level() == 0);
    } catch (const session::SessionBlobError& e) {
        // A blob error is reported with its own text; a registry error is dropped silently below.
        Show(*t.host, kPasteErrorCaption,
             std::string("The data holds no session that can be pasted: ") + e.what() + ".",
             common::MessageIcon::Error);
        return;
    } catch (const platform::RegistryError&) {
        return;
    }
    t.host->ClickRefresh();
    // Told before the rename starts, so the box does not take the rename box's focus.
    if (!pasted.leftOut.empty())
        Show(*t.host, kPasteCaption, PasteLeftOutText(pasted.name, pasted.leftOut),
             common::MessageIcon::Information);
    SelectAndRename(window, pasted.name);
}

void CopySession(ExplorerWindow* window)
{
    const Target t = TargetOf(window);
    if (!t || !t.item)
        return;
    auto data = DataObjectOf(t);
    // The notice is taken before the object is moved to the host's clipboard, which then owns it.
    const std::string notice = data->ExportNotice();
    t.host->SetClipboard(std::move(data));
    if (!notice.empty())
        Show(*t.host, kExportCaption, notice, common::MessageIcon::Information);
}

void CutSession(ExplorerWindow* window)
{
    // If the delete is refused (the default session) or not confirmed, the session still stays on
    // the clipboard.
    CopySession(window);
    DeleteSession(window);
}

void DeleteSession(ExplorerWindow* window)
{
    const Target t = TargetOf(window);
    if (!t)
        return;
    // While a rename is open, Delete acts on the rename box's text, not on the session.
    if (t.host->Renaming()) {
        t.host->DeleteInRenameBox();
        return;
    }
    if (!t.item)
        return;
    const std::string name = common::ToStdString(t.item->Caption);
    const TSessionKeys keys = t.ver->Keys();
    // The default session cannot be deleted.
    if (keys.IsDefault(name)) {
        Show(*t.host, kDeleteErrorCaption, kDeleteDefaultText, common::MessageIcon::Error);
        return;
    }
    // The question defaults to No.
    if (t.host->Messages().Show(
            kDeleteConfirmCaption, DeleteQuestionText(name), common::MessageIcon::Question,
            common::MessageButtons::YesNoDefaultNo) != common::MessageAnswer::Yes)
        return;
    try {
        keys.Delete(name);
    } catch (const platform::RegistryError&) {
        // Not reported: the Refresh shows what the store holds.
    }
    t.host->ClickRefresh();
}

void SetDefaultSession(ExplorerWindow* window)
{
    const Target t = TargetOf(window);
    if (!t || !t.item)
        return;
    // Every child is first reset to the plain icon, so only the selected session shows the default
    // icon. The icons change even if the store write below fails.
    if (const explorer::TVekObjectCollection* children = t.ver->Children())
        for (int i = 0; i < children->Count(); ++i)
            children->Get(i)->ImageIndex = kImgSession;
    t.item->ImageIndex = kImgDefaultSession;
    try {
        t.ver->Keys().SetDefault(common::ToStdString(t.item->Caption));
    } catch (const platform::RegistryError&) {
        // Not reported.
    }
    // The list is redrawn even when SetDefault failed.
    t.host->ListChanged();
}

void RenameSession(ExplorerWindow* window)
{
    const Target t = TargetOf(window);
    if (t && t.item)
        t.host->StartRename(t.item);
}

void ExportSessionDialog(ExplorerWindow* window)
{
    const Target t = TargetOf(window);
    if (!t || !t.item)
        return;
    const std::string name = common::ToStdString(t.item->Caption);
    // The suggested file name is the session name passed through SessionFileName, plus ".reg".
    const auto file = t.host->ChooseExportFile(SessionFileName(name) + ".reg");
    if (!file)
        return;
    const SessionPlace place = t.ver->Place();
    try {
        const bool includeLogon = GetExportLogonInfo(t.host->Store());
        ShowExportNotice(*t.host,
                         session::ExportSessionToRegFile(t.host->Store(), includeLogon, place.app,
                                                         place.version, *file, name),
                         name, includeLogon);
    } catch (const std::exception& e) {
        common::ShowMessage(t.host->Messages(), common::MessageIcon::Error, e.what());
    }
}

void EmailSession(ExplorerWindow* window)
{
    const Target t = TargetOf(window);
    if (!t)
        return;
    if (!t.item) {
        t.host->Beep();
        return;
    }
    const std::string name = common::ToStdString(t.item->Caption);
    const SessionPlace place = t.ver->Place();
    // The temporary name must exist as a regular file before anything is written; otherwise the
    // command does nothing.
    const std::string temp = platform::MakeTempFileName(false);
    try {
        if (!temp.empty() && std::filesystem::is_regular_file(temp)) {
            const bool includeLogon = GetExportLogonInfo(t.host->Store());
            // Told before the composer opens, so the mail is not sent believing it whole.
            ShowExportNotice(*t.host,
                             session::ExportSessionToRegFile(t.host->Store(), includeLogon,
                                                             place.app, place.version, temp, name),
                             name, includeLogon);
            // The mail layer hands the composer a private copy that stays until the program
            // ends, since the composer reads it after this call has returned.
            const std::string attachment = SessionFileName(platform::Trim(name)) + ".reg";
            common::MapiSendMail(t.host->Messages(), temp, attachment,
                                 SessionMailSubject(place.app, place.version, attachment),
                                 SessionMailBody(place.app, place.version, attachment));
        }
    } catch (const session::SessionNameError& e) {
        // A session name that cannot become a file name is shown with its text.
        common::ShowMessage(t.host->Messages(), common::MessageIcon::Error, e.what());
    } catch (const std::exception&) {
        // Mail failures are reported by the mail layer; the rest are swallowed.
    }
    // The temporary file is removed on every path. The error_code overloads keep this cleanup from
    // throwing.
    std::error_code ec;
    if (!temp.empty() && std::filesystem::is_regular_file(temp, ec))
        std::filesystem::remove(temp, ec);
}

void SessionProperties(ExplorerWindow* window)
{
    const Target t = TargetOf(window);
    if (t && t.item)
        t.item->OpenItem(nullptr, t.item);
}

void BindSessionCommands(ExplorerWindow* window)
{
    SessionManagerHost* host = SessionManagerHostOf(window);
    if (!host)
        return;
    // A null handler binds an empty function with the given enabled flag.
    const auto bind = [&](SessionCommand command, void (*handler)(ExplorerWindow*), bool enabled) {
        host->Bind(command,
                   handler ? std::function<void()>([window, handler] { handler(window); })
                           : std::function<void()>(),
                   enabled);
    };
    bind(SessionCommand::New, &NewSession, true);
    // Properties gets no handler here; it is enabled only when a properties opener exists.
    bind(SessionCommand::Properties, nullptr, HasSessionPropertiesOpener());
    bind(SessionCommand::Delete, &DeleteSession, true);
    // Email is enabled only when MAPI is available.
    bind(SessionCommand::EmailTo, &EmailSession, common::IsMapiAvailable());
    bind(SessionCommand::Export, &ExportSessionDialog, true);
    bind(SessionCommand::SetDefault, &SetDefaultSession, true);
    bind(SessionCommand::Copy, &CopySession, true);
    bind(SessionCommand::Paste, &PasteSession, true);
}

void UnbindSessionCommands(ExplorerWindow* window)
{
    // Without a host nothing is unbound; otherwise each command in kSessionCommands is unbound.
    if (SessionManagerHost* host = SessionManagerHostOf(window))
        for (const SessionCommand command : kSessionCommands)
            host->Unbind(command);
}

void BuildSessionPopup(TVekShellNode* shown, explorer::PopupItems& menu)
{
    ExplorerWindow* window = shown ? shown->Window() : nullptr;
    const Target t = TargetOf(window);
    // The popup is built only for the version node that its window is showing.
    if (!t || t.ver != shown)
        return;
    const auto item = [window](const char* caption, void (*handler)(ExplorerWindow*)) {
        explorer::PopupItem entry;
        entry.caption = QString::fromLatin1(caption);
        entry.action = [window, handler] { handler(window); };
        return entry;
    };
    // A default-constructed PopupItem stands for a separator in this menu.
    const auto separator = [] { return explorer::PopupItem{}; };
    const bool selected = t.item != nullptr;

    explorer::PopupItem create = item("&New", &NewSession);
    explorer::PopupItem createSeparator = separator();
    // New and its separator stay in the menu but are hidden when a session is selected.
    create.visible = createSeparator.visible = !selected;
    menu.push_back(create);
    menu.push_back(createSeparator);
    explorer::PopupItem paste = item("&Paste", &PasteSession);
    // Paste is enabled only when the clipboard holds this program's session type.
    paste.enabled = HoldsSession(window, t.host->Clipboard());
    menu.push_back(paste);
    if (!selected)
        return;
    explorer::PopupItem mail = item("&Email To...", &EmailSession);
    mail.enabled = common::IsMapiAvailable();
    // Email and a separator go at the front, before the hidden New.
    menu.insert(menu.begin(), {mail, separator()});
    explorer::PopupItem cut = item("Cu&t", &CutSession);
    // Cut is in the menu but never visible.
    cut.visible = false;
    menu.push_back(cut);
    menu.push_back(item("&Copy", &CopySession));
    menu.push_back(separator());
    menu.push_back(item("&Delete", &DeleteSession));
    menu.push_back(item("E&xport...", &ExportSessionDialog));
    menu.push_back(item("Re&name", &RenameSession));
    menu.push_back(separator());
    explorer::PopupItem makeDefault = item("Set As De&fault", &SetDefaultSession);
    // Checked when the selected session is the default.
    makeDefault.checked = t.ver->Keys().IsDefault(common::ToStdString(t.item->Caption));
    menu.push_back(makeDefault);
    menu.push_back(separator());
    explorer::PopupItem properties = item("P&roperties", &SessionProperties);
    properties.enabled = HasSessionPropertiesOpener();
    menu.push_back(properties);
}

} // namespace vek::session_manager
