// The user property window's values.
#include "client/properties/user_properties.h"

#include "client/nsk/nsk_query.h"
#include "common/nsk/nsk_names.h"
#include "common/nsk/security_vector.h"
#include "platform/text/text.h"

#include <charconv>

namespace vek::properties {

namespace {

// Parses the whole of `text` as a decimal int. An empty text, trailing characters or a value
// outside int all give no value.
std::optional<int> Number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::string UserSecurityText(std::uint16_t code)
{
    // The list of choices is built once, on the first call, and shared by later calls.
    static const std::vector<std::string> choices = [] {
        std::vector<std::string> list;
        common::FillSecurityChoices(list);
        return list;
    }();
    // A code above 7 becomes a blank letter, which SecurityDisplayText receives like any other
    // letter.
    const char letter =
        code <= 7 ? common::SecurityCodeToChar(static_cast<std::uint8_t>(code)) : ' ';
    return common::SecurityDisplayText(choices, letter);
}

std::string OssUidText(std::string_view userId)
{
    // Only a numeric identifier of a group and a user gives a number, computed as group times 256
    // plus user. For example, "255,255" gives 65535 and "1,2" gives 258.
    const auto parsed = common::ParseUserName(userId);
    if (!parsed || !parsed->numeric)
        return {};
    const auto group = Number(parsed->group);
    const auto user = Number(parsed->user);
    if (!group || !user)
        return {};
    return std::to_string(*group * 256 + *user);
}

TUserPropertyView UserPropertyView(std::string_view system, std::string_view name, bool alias,
                                   const std::optional<TUserRecord>& record,
                                   const std::optional<TPersonnelRecord>& personnel)
{
    TUserPropertyView view;
    view.Caption = std::string(system) + "." + std::string(name) + " Personal Properties";
    // The name stands in the header even when the record cannot be read.
    view.LogonName = std::string(name.substr(0, kLogonNameSize - 1));
    if (record) {
        view.LogonName = record->LogonName;
        view.UserId = record->UserId;
        // A blank default subvolume stays empty rather than showing the system name with a dot.
        if (!platform::Trim(record->DefaultSubvol).empty())
            view.DefaultSubvol = std::string(system) + "." + record->DefaultSubvol;
        for (std::size_t i = 0; i < view.Security.size(); ++i)
            view.Security[i] = UserSecurityText(record->DefaultSecurity[i]);
        view.OssUid = OssUidText(record->UserId);
        view.OssProgram = record->OssProgram;
        view.OssDirectory = record->OssDirectory;
    }
    // The personnel record's Kind, when it was read, decides between user and alias over the
    // caller's `alias` flag. Any non-zero Kind means alias.
    const bool isAlias = personnel ? personnel->Kind != 0 : alias;
    view.TypeText = isAlias ? "Alias" : "User";
    view.TypePicture = isAlias ? "IDB_32_ALIAS" : "IDB_32_USER";
    if (personnel) {
        view.PersonnelPages = true;
        view.Personnel = personnel->Texts;
        view.LastUpdated = nsk::FormatJulianTimestamp("c", personnel->LastUpdate);
        // A zero timestamp hides the Last Updated row, whatever text the formatting produced.
        view.LastUpdatedVisible = personnel->LastUpdate != 0;
    }
    return view;
}

TUserPropertyView LoadUserPropertyView(nsk::NskEngine& engine, std::string_view system,
                                       std::string_view name, bool alias)
{
    // Both optionals are built in place so the readers can write into them. A failed read resets
    // them, so UserPropertyView sees no record rather than a partly filled one. The user record is
    // read first with its errors shown, then the personnel record.
    std::optional<TUserRecord> record(std::in_place);
    if (!ReadUserRecord(engine, system, name, *record, true))
        record.reset();
    std::optional<TPersonnelRecord> personnel(std::in_place);
    if (!ReadPersonnelRecord(engine, system, name, alias, *personnel))
        personnel.reset();
    return UserPropertyView(system, name, alias, record, personnel);
}

} // namespace vek::properties
