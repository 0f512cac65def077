// The personnel record of a user or alias as host message 75 returns it: its kind, name, last
// update and the 22 texts the user window's personnel pages show.
#pragma once

#include "client/nsk/nsk_engine.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vek::properties {

inline constexpr std::uint16_t kMsgPersonnelRecord = 75;
inline constexpr std::size_t kPersonnelRequestSize = 58;
inline constexpr std::size_t kPersonnelReplySize = 1818;
inline constexpr std::size_t kPersonnelKindAt = 22; // request: 0 user, 1 alias
inline constexpr std::size_t kPersonnelNameAt = 24; // request: the name, NUL-padded
inline constexpr std::size_t kPersonnelNameSize = 34;

// The record starts at reply offset 22; the offsets below are into the record.
inline constexpr std::size_t kPersonnelRecordAt = 22;
inline constexpr std::size_t kPersonnelRecordSize = 1796;
inline constexpr std::size_t kPersonnelRecordKindAt = 0;
inline constexpr std::size_t kPersonnelRecordNameAt = 2;
inline constexpr std::size_t kPersonnelRecordNameSize = 34;
inline constexpr std::size_t kPersonnelUpdatedAt = 36; // Julian microseconds
inline constexpr std::size_t kPersonnelTextsAt = 44;
static_assert(kPersonnelRecordAt + kPersonnelRecordSize == kPersonnelReplySize);
static_assert(kPersonnelUpdatedAt == kPersonnelRecordNameAt + kPersonnelRecordNameSize);

// The page of the user window a text is shown on.
enum class TPersonnelPage { Personal, AddressAndTelephone, NotesAndRemarks };

// One text field: where it lies in the record, how wide it is, and the control that shows it.
struct TPersonnelField {
    std::size_t at;
    std::size_t width;
    const char* control;
    TPersonnelPage page;
};

inline constexpr std::size_t kPersonnelFieldCount = 22;
inline constexpr std::array<TPersonnelField, kPersonnelFieldCount> kPersonnelFields{{
    {44, 82, "txtEeName", TPersonnelPage::Personal},
    {126, 22, "txtEeNumber", TPersonnelPage::Personal},
    {148, 82, "txtDept", TPersonnelPage::Personal},
    {230, 82, "txtJobTitle", TPersonnelPage::Personal},
    {312, 22, "txtOffice", TPersonnelPage::AddressAndTelephone},
    {334, 22, "txtPager", TPersonnelPage::AddressAndTelephone},
    {356, 22, "txtFax", TPersonnelPage::AddressAndTelephone},
    {378, 22, "txtMobile", TPersonnelPage::AddressAndTelephone},
    {400, 22, "txtHome", TPersonnelPage::AddressAndTelephone},
    {422, 82, "txtLine1", TPersonnelPage::AddressAndTelephone},
    {504, 82, "txtLine2", TPersonnelPage::AddressAndTelephone},
    {586, 42, "txtCity", TPersonnelPage::AddressAndTelephone},
    {628, 42, "txtStateProv", TPersonnelPage::AddressAndTelephone},
    {670, 42, "txtCountry", TPersonnelPage::AddressAndTelephone},
    {712, 22, "txtPostalCode", TPersonnelPage::AddressAndTelephone},
    {734, 82, "txtAltName", TPersonnelPage::Personal},
    {816, 22, "txtAltPhone", TPersonnelPage::Personal},
    {838, 256, "txtEmail", TPersonnelPage::AddressAndTelephone},
    {1094, 26, "txtTcpIpAddr", TPersonnelPage::Personal},
    {1120, 82, "txtField1", TPersonnelPage::NotesAndRemarks},
    {1202, 82, "txtField2", TPersonnelPage::NotesAndRemarks},
    {1284, 512, "memNotes", TPersonnelPage::NotesAndRemarks},
}};

// The fields follow one another without a gap from the texts' start to the record's end.
constexpr bool PersonnelFieldsTile()
{
    std::size_t at = kPersonnelTextsAt;
    for (const TPersonnelField& field : kPersonnelFields) {
        if (field.at != at)
            return false;
        at += field.width;
    }
    return at == kPersonnelRecordSize;
}
static_assert(PersonnelFieldsTile());

// The record with its numbers in this machine's order and every text ended at its field's last
// byte at the latest; the texts in the order of kPersonnelFields.
struct TPersonnelRecord {
    std::uint16_t Kind = 0; // 0 user, else alias
    std::string Name;
    std::int64_t LastUpdate = 0;
    std::array<std::string, kPersonnelFieldCount> Texts;
};

// The record from its bytes as they arrived (from the record's first byte on); what did not
// arrive reads as zero and empty.
TPersonnelRecord NormalizePersonnelRecord(std::span<const std::uint8_t> record);

// Asks `system` for the personnel record of `name`. Never shows an error: a user without one is
// normal. On failure `out` is left as it was.
bool ReadPersonnelRecord(nsk::NskEngine& engine, std::string_view system, std::string_view name,
                         bool alias, TPersonnelRecord& out);

} // namespace vek::properties
