// The file property window's values and decisions; see file_properties.h.
#include "client/properties/file_properties.h"

#include "client/nsk/file_attributes.h"
#include "client/nsk/nsk_query.h"
#include "client/session/road/host_header.h"
#include "common/bridge/qt_text.h"
#include "common/nsk/security_vector.h"
#include "platform/text/text.h"

#include <QLocale>
#include <algorithm>
#include <cstdio>

namespace vek::properties {

namespace {

// A maximum-extents value of 0xFFFF marks a file with no maximum; the window hides the field, and
// the report shows it empty.
constexpr std::uint16_t kNoMaximum = 0xFFFF;

// The owner text as the host takes it (8-bit).
std::string HostText(std::string_view utf8)
{
    // Latin-1 cannot hold every character a user may type, so such characters do not reach the
    // host as typed.
    const QByteArray bytes = common::ToQString(utf8).toLatin1();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

std::string ThreeDigits(std::int32_t group, std::int32_t user)
{
    char text[16];
    // Each number is padded to three digits, so group 8 and user 5 give "008,005".
    std::snprintf(text, sizeof text, "%.3d,%.3d", group, user);
    return text;
}

// Selects the list's item for `letter`; true when it is a protection's.
bool SelectLetter(SecurityList& list, char letter)
{
    // The standard choices are put in first. A letter whose text is not among them (a Safeguard or
    // OSS protection) is then appended, so the list can still show it.
    common::FillSecurityChoices(list.items);
    const common::SecuritySelection choice = common::SecuritySelectionFor(letter);
    auto found = std::find(list.items.begin(), list.items.end(), choice.text);
    if (found == list.items.end()) {
        list.items.push_back(choice.text);
        found = list.items.end() - 1;
    }
    // Setting tag to the same index marks the list as unchanged; cmdOKClick only sends security
    // when some list's selection has moved away from its tag.
    list.selected = list.tag = static_cast<int>(found - list.items.begin());
    return choice.special;
}

} // namespace

std::uint8_t SecurityCode(const SecurityList& list)
{
    // A cleared selection (-1) or an index past the items sends the "no code" value rather than
    // reading outside the list.
    if (list.selected < 0 || static_cast<std::size_t>(list.selected) >= list.items.size())
        return common::kNoSecurityCode;
    return common::SecurityTextToCode(list.items[static_cast<std::size_t>(list.selected)]);
}

common::window::PropertyReport FilePropertiesReport(const FileProperties& view)
{
    const auto shown = [](const SecurityList& list) {
        // An index of -1 shows as empty text; any other index is one that Select or SelectLetter
        // has kept within the items.
        return list.selected < 0 ? std::string()
                                 : list.items[static_cast<std::size_t>(list.selected)];
    };
    return {view.caption,
            {{"General",
              {{"File Name: ", view.fileName},
               {"Code: ", view.code},
               {"EOF: ", view.eof},
               {"Last Modified: ", view.modified},
               {"State: ", view.state},
               {"Type: ", view.type}}},
             {"Extents",
              {{"Primary: ", view.primary},
               {"Secondary: ", view.secondary},
               {"Maximum: ", view.maximum}}},
             {"Security",
              {{"Owner ID: ", view.owner},
               {"Read: ", shown(view.security[0])},
               {"Write: ", shown(view.security[1])},
               {"Execute: ", shown(view.security[2])},
               {"Purge: ", shown(view.security[3])},
               {"Prog ID: ", view.progId ? "YES" : "NO"}}}}};
}

FileProperties ReadFileProperties(std::string_view fullName, std::span<const std::uint8_t> record)
{
    const nsk::FileAttributesView fields(record);
    FileProperties view;
    view.fileName = session::HostTextToUtf8(fullName);
    view.caption = view.fileName + " Properties";
    view.modified = nsk::FormatJulianTimestamp(kModifiedPattern, fields.ModifiedTime());
    view.code = std::to_string(fields.FileCode());
    view.type = platform::UpperCase(nsk::FormatFileType(fields.FileType()));
    view.state = platform::UpperCase(nsk::FormatFileState(fields.FileState()));
    // QLocale groups the digits by the current locale, so an EOF of 1234567 shows as "1,234,567"
    // in an English locale.
    view.eof = common::ToStdString(QLocale().toString(static_cast<qlonglong>(fields.Eof())));
    view.owner = nsk::FormatOwnerId(fields.Owner());
    view.primary = std::to_string(fields.PrimaryExtent());
    view.secondary = std::to_string(fields.SecondaryExtent());
    view.maximumShown = fields.MaxExtents() != kNoMaximum;
    if (view.maximumShown)
        view.maximum = std::to_string(fields.MaxExtents());

    const std::string letters = fields.Vector();
    bool protectedFile = false;
    for (std::size_t i = 0; i < kSecurityPositions; ++i) {
        // A vector with fewer than four letters gives '\0' for the missing positions. SelectLetter
        // runs before the || so every list is filled even after a protected one is found.
        const char letter = i < letters.size() ? letters[i] : '\0';
        protectedFile = SelectLetter(view.security[i], letter) || protectedFile;
    }
    view.progId = (fields.Security() & nsk::kProgIdFlag) != 0;
    // progIdTag records the box as first shown, so OK sends the program-id flag only when the user
    // changed it.
    view.progIdTag = view.progId ? 1 : 0;
    // A file whose access Safeguard or OSS governs can only be looked at: a change in any one
    // list would send "no code" for the protected positions.
    if (protectedFile) {
        for (SecurityList& list : view.security)
            list.enabled = false;
        view.ownerEnabled = view.progIdEnabled = false;
    }
    return view;
}

void FilePropertiesLogic::Fill(nsk::TVekNskFile& node)
{
    node_ = &node;
    // The owner is kept as its numeric word, so OK can tell whether the typed text still equals
    // this owner's formatting.
    owner_ = nsk::FileAttributesView(node.Attributes).Owner();
    view_ = ReadFileProperties(node.FullName, node.Attributes);
}

void FilePropertiesLogic::SetOwnerText(std::string_view text)
{
    if (view_.ownerEnabled)
        view_.owner = std::string(text);
}

void FilePropertiesLogic::Select(SecurityPosition position, int index)
{
    SecurityList& list = view_.security[static_cast<std::size_t>(position)];
    // An index of -1 is accepted and clears the selection, which SecurityCode then turns into "no
    // code".
    if (list.enabled && index >= -1 && index < static_cast<int>(list.items.size()))
        list.selected = index;
}

void FilePropertiesLogic::SetProgId(bool checked)
{
    if (view_.progIdEnabled)
        view_.progId = checked;
}

std::string FilePropertiesLogic::OwnerNodeFilter() const
{
    // The filter is the file's system with its backslash, such as "\\SYS"; without a filled node
    // it is empty.
    return node_ ? nsk::ExtractNodeName(node_->FullName) : std::string();
}

std::string FilePropertiesLogic::OwnerInitialId() const
{
    // For system "\\SYS" and owner "008,005" this gives "\\SYS.008,005". Without a node it is just
    // ".008,005".
    return OwnerNodeFilter() + "." + HostText(view_.owner);
}

void FilePropertiesLogic::OwnerChosen(std::int32_t group, std::int32_t user)
{
    if (group >= 0 && group <= 255 && user >= 0 && user <= 255)
        view_.owner = ThreeDigits(group, user);
}

FileOkOutcome FilePropertiesLogic::cmdOKClick()
{
    // OK before Fill has no node to send through, so the window stays open.
    if (node_ == nullptr)
        return FileOkOutcome::Stay;
    // Any text that differs from the formatted current owner is sent, even another spelling of the
    // same owner.
    if (view_.owner != nsk::FormatOwnerId(owner_)) {
        std::string owner = HostText(view_.owner);
        if (!node_->ChangeOwner(owner))
            return FileOkOutcome::StayOnOwner;
        // ChangeOwner receives a modifiable string, and whatever text it holds after the call is
        // what the box shows.
        view_.owner = session::HostTextToUtf8(owner);
        const common::OwnerIdResult parsed = nsk::ParseOwnerId(owner);
        // owner_ moves only when the new text parses. Otherwise the old word stays, and a later OK
        // would compare against it and send the owner again.
        if (parsed.outcome == common::OwnerIdParse::Ok)
            owner_ = parsed.owner;
    }
    const bool securityChanged =
        std::any_of(view_.security.begin(), view_.security.end(),
                    [](const SecurityList& list) { return list.selected != list.tag; });
    if (securityChanged) {
        // All four codes go out together, the unchanged positions included, because SetSecurity
        // takes every position at once.
        std::array<std::uint8_t, kSecurityPositions> codes{};
        for (std::size_t i = 0; i < kSecurityPositions; ++i)
            codes[i] = SecurityCode(view_.security[i]);
        const std::array<char, 5> vector = common::BuildSecurityString(
            common::SecurityCodeToChar(codes[0]), common::SecurityCodeToChar(codes[1]),
            common::SecurityCodeToChar(codes[2]), common::SecurityCodeToChar(codes[3]));
        if (!node_->SetSecurity(codes[0], codes[1], codes[2], codes[3],
                                std::string_view(vector.data(), 4)))
            return FileOkOutcome::Stay;
    }
    if ((view_.progId ? 1 : 0) != view_.progIdTag && !node_->SetProgId(view_.progId))
        return FileOkOutcome::Stay;
    return FileOkOutcome::Close;
}

} // namespace vek::properties
