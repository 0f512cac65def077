// What the session properties dialog shows: one plain record of every control's value, which the
// dialog copies its controls into and renders from, and which the session values are read into
// and written from.
#pragma once

#include "client/session_properties/session_profile.h"
#include "platform/secrets/secret_string.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vek::session_properties {

// A time-out slider: its position, and the stored milliseconds it was read from, which go back
// unchanged unless the user moved the slider.
struct TimeoutSlider {
    int position = 0;
    std::uint32_t storedMs = 0;
    bool moved = false;
};

enum class JobAttachmentChoice {
    TextOnly,  // rbTextOnly ".TXT"
    TextPages, // rbTextPages ".DOC"
    WebPage,   // rbWebPage ".HTM"
    RichText,  // rbRichText ".RTF" (vekConfig)
};

// The eight sound events, in their order.
inline constexpr std::size_t kSoundEvents = 8;
struct SoundEvent {
    bool enabled = false;
    std::string file;
};

// The five Tarnock features, in box order: Safeguard Management, Policy Management, Cinderley,
// QRM, Holmgrave.
inline constexpr std::size_t kFeatures = 5;
// The ten command confirmations, in box order: Add, Alter, Delete, Next File, Release, Freeze,
// Thaw, Restore, List (`CONFIRM_CONTINUE`), Submit.
inline constexpr std::size_t kConfirmations = 10;

struct SessionFormState {
    // General
    std::string appName;    // txtAppName
    std::string appVersion; // txtAppVersion
    std::string comment;    // txtComments
    std::string user;       // txtSessUserId
    bool savePassword = false;
    platform::SecretString password; // txtUserPwd
    std::string passwordMask;        // txtPwdMask
    int zoneIndex = -1;              // cboTimeZone; -1 none
    std::string zoneName;            // the selected zone's display name, for the summary
    bool privateData = true;         // cbPrivateData
    bool encryption = false;         // vekConfig's hidden chkEncryption
    // `Encryption` as stored (nothing when missing): an unchanged box writes it back as it was.
    std::optional<std::string> encryptionStored;

    // TCP / IP
    std::string server;      // txtServerProc
    std::string hostAddress; // txtGateAddress
    int port = 1024;         // spnGatePort
    TimeoutSlider gateTimeout;
    bool autoLogoffEnabled = false; // chkEnableAutoOff
    int autoLogoff = 0;             // spnAutoLogoff
    std::string emailProvider;      // cboEmailProviders' text

    // Email
    bool emailEnabled = false;
    bool transportMapi = true; // rbMapi, else rbSmtp
    std::string emailName;
    std::string emailAddress;
    std::string replyAddress;
    std::string smtpAddress;
    int smtpPort = 25;
    TimeoutSlider smtpTimeout;

    // Memory Pool: the buffer, and the figures as shown
    int memoryEntries = 2500;
    std::string memoryLoad, availPhys, availPageFile, availTotal, totalPhys, totalPageFile,
        totalTotal, memAlloc;

    // Spooler
    bool showGroup = false;
    bool showAll = false;
    JobAttachmentChoice jobAttachment = JobAttachmentChoice::TextOnly;
    bool gridLines = false;
    std::string collector; // edtDefaultCollector

    // Sound Scheme
    std::array<SoundEvent, kSoundEvents> sounds{};

    // Options
    bool allFeatures = false;
    std::array<bool, kFeatures> features{};
    std::array<bool, kConfirmations> confirmations{};
    bool disableUserDeletes = false;
    bool disableObjectDeletes = false;
    bool completeDelete = false;
    int policyOpenMode = 3; // 1 always this policy, 2 the last one, 3 never
    std::string loadPolicy; // edtLoadPolicy
    std::string holmgraveLoc;

    // Broadcast
    int multiCommand = 2; // 0 Add, 1 Alter, 2 Both
    int multiAcl = 0;     // 0 Add, 1 Replace
    bool confirmMulti = true;
    bool broadcastSelect = false;
    bool confirmBroadcast = false;
    std::string policyName;

    // Default Subvolume (vekConfig: ACL Template)
    std::string owner; // cboOwner
    std::vector<TAclEntry> acls;
    bool generateAcl = true; // vekConfig's box shows the opposite
};

// Names of the sound values and the captions of their events.
struct SoundEventInfo {
    const char* value;       // "Snd CI"; its file is value + " Play"
    const char* caption;     // "Console - Information"
    const char* defaultFile; // below the program folder
    const char* objectName;  // the check box; file box and button add "File" and "Try"
};
const std::array<SoundEventInfo, kSoundEvents>& SoundEvents();

} // namespace vek::session_properties
