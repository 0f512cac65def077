// The mail programs the desktop knows: the applications whose desktop entries open mailto links,
// and the one the user has chosen as the default for them.
#pragma once

#include <string>
#include <vector>

namespace vek::common {

struct MailClient {
    std::string id;   // desktop id, such as "thunderbird.desktop": what the default is set to
    std::string name; // the entry's Name, what the user picks from; the id when it has none
};

// The desktop entries under $XDG_DATA_HOME/applications and each $XDG_DATA_DIRS/applications
// whose MimeType holds x-scheme-handler/mailto, sorted by name. An id found in several folders
// is taken from the first, as the desktop takes it; an entry marked Hidden is deleted and hides
// the same id further on. Entries marked NoDisplay are listed: mail programs register their link
// handlers that way. Files larger than 64 KiB are skipped.
std::vector<MailClient> ListMailClients();

// True when ListMailClients would list at least one; stops at the first it finds.
bool HasMailClient();

// With `write`: makes the mail program with desktop id `id` the default for mailto links
// (xdg-mime default); an id that is not a plain "*.desktop" file name is refused. Without it:
// `id` becomes the current default's desktop id (xdg-mime query default), empty when there is
// none. False when xdg-mime is missing or fails; `id` is then unchanged.
bool DefaultMailClient(std::string& id, bool write);

// The name of `id` in `clients`, or the id itself when it is not among them.
std::string MailClientName(const std::vector<MailClient>& clients, const std::string& id);

} // namespace vek::common
