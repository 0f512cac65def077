// The logic of the password-quality window: the session's systems, the rules of the selected one
// as its value boxes show them, the rows the window lays out, the sample mask and its Update,
// and the window's renderings for copy and print. The window forwards its events here and
// renders what comes back.
#pragma once

#include "client/quality/pwd_quality_reply.h"
#include "common/window/message_service.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::quality {

inline constexpr const char* kPwdQualityCaption = "Password Quality Settings";
inline constexpr const char* kPwdQualityCtxLabel = "frmVekPwdQuality";
inline constexpr int kPwdQualityHelpContext = 10;
inline constexpr const char* kUpdateMaskHint =
    "Update session configurarion mask with this sample mask";
inline constexpr const char* kUpdateMaskQuestion =
    "Update session configuration mask with this sample mask?";

// The value boxes below the quality switch: the "General Constraints" page in its order, then
// the "Numerical Constraints" page.
enum class QualityBox : std::size_t {
    PwdNotMatchUser,
    PwdSubNotMatchUser,
    PwdNotDictionary,
    PwdSubNotDictionary,
    NoSequence,
    NoRepeat,
    NotCurrent,
    PasswordUpLowCase,
    Dictionary,
    MinChar,
    MinAlphaChar,
    MinNumericChar,
    MinSpecialChar,
    MaxSameChar,
    MaxSameConsecChar,
    MinUpperCase,
    MinLowerCase,
    MinCharsMustChange,
    Mask,
};
inline constexpr std::size_t kQualityBoxCount = static_cast<std::size_t>(QualityBox::Mask) + 1;
inline constexpr std::size_t kFirstNumericalBox = static_cast<std::size_t>(QualityBox::MinChar);

struct QualityRow {
    const char* box;     // the value box's control name
    const char* caption; // the row's caption
};
const QualityRow& RowOf(QualityBox box);

struct PwdQualityEnvironment {
    common::MessageService& messages;
    // Message 7010 to the node; nothing on a failure, which the request has shown.
    std::function<std::optional<TPwdQualityView>(std::string_view node)> requestQuality;
    // Stores the mask as the running session's PasswordMask; throws on a failed write.
    std::function<void(std::string_view mask)> storeMask;
};

class TPwdQuality {
public:
    explicit TPwdQuality(PwdQualityEnvironment env) : env_(std::move(env)) {}

    // What ShowPasswordQuality does before it selects a system: the row layout by whether the
    // host lists the "GE" feature, the systems from `readNodes` (ordered by name; whatever it
    // throws is swallowed and leaves the tree empty), and the system to select: the home node
    // (compared trimmed and upper-cased), else the first one, none for an empty tree.
    std::optional<std::size_t> Prepare(bool hasGE,
                                       const std::function<std::vector<std::string>()>& readNodes,
                                       std::string_view homeNode);

    // A system selected in the tree: the boxes cleared (then `cleared` runs, so the window shows
    // that while the request waits), 7010 sent to it, the reply shown.
    void tvSystemsChange(std::size_t system, const std::function<void()>& cleared = {});
    // Update: asks, then stores the sample mask (trimmed). True when it was stored.
    bool btnUpdateMaskClick();

    // The systems as the tree shows them.
    std::size_t SystemCount() const { return systems_.size(); }
    std::string SystemText(std::size_t system) const;
    std::optional<std::size_t> Selected() const { return selected_; }

    const std::string& LabelText() const { return label_; }     // lblPwdQuality
    const std::string& QualityText() const { return quality_; } // txtPwdQuality
    const std::string& Text(QualityBox box) const { return texts_[static_cast<std::size_t>(box)]; }
    bool UpdateEnabled() const { return updateEnabled_; } // btnUpdateMask

    // Without "GE" the row "Password can equal current password:" is hidden.
    bool RowVisible(QualityBox box) const { return box != QualityBox::NotCurrent || hasGE_; }
    // The rows of the "General Constraints" page from top to bottom; without "GE" the upper
    // and lower case row and the dictionary move up into the places left.
    std::vector<QualityBox> GeneralRows() const;

    // The renderings of copy and print (lines ended by CR LF; texts UTF-8; every inserted value
    // escaped in the HTML).
    std::string QualityAsText() const;
    std::string QualityAsHtml() const;

private:
    void Clear(std::string_view nodeText);
    void Fill(const TPwdQualityView& view);
    void SetText(QualityBox box, std::string text)
    {
        texts_[static_cast<std::size_t>(box)] = std::move(text);
    }

    PwdQualityEnvironment env_;
    bool hasGE_ = true;
    std::vector<std::string> systems_; // as the cache holds them (host texts)
    std::optional<std::size_t> selected_;
    std::string label_ = "Password Quality is:";
    std::string quality_ = "Off";
    std::array<std::string, kQualityBoxCount> texts_;
    bool updateEnabled_ = false;
};

} // namespace vek::quality
