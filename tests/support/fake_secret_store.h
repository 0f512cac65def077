// An in-memory secret store for tests: it can be made unavailable or failing, and shows what it
// holds.
#pragma once

#include "platform/secrets/secret_store.h"
#include "platform/text/text.h"

#include <map>
#include <string>
#include <tuple>

namespace vek::test {

class FakeSecretStore final : public platform::SecretStore {
public:
    // With a reason set, every call answers Unavailable with it.
    std::string unavailableReason;
    // With this set, the next Store answers Failed.
    bool failNextStore = false;

    platform::SecretResult Availability() override { return Check(); }

    platform::SecretResult Store(const platform::SecretKey& key, std::string_view password) override
    {
        if (auto r = Check(); !r.Ok())
            return r;
        if (failNextStore) {
            failNextStore = false;
            return {platform::SecretOutcome::Failed, "The desktop secret service failed: test"};
        }
        items_[Id(key)] = std::string(password);
        return {};
    }

    platform::SecretResult Lookup(const platform::SecretKey& key,
                                  platform::SecretString& password) override
    {
        password.Clear();
        if (auto r = Check(); !r.Ok())
            return r;
        const auto it = items_.find(Id(key));
        if (it == items_.end())
            return {platform::SecretOutcome::NotFound, "No password is stored for this session."};
        password.Assign(it->second);
        return {};
    }

    platform::SecretResult Erase(const platform::SecretKey& key) override
    {
        if (auto r = Check(); !r.Ok())
            return r;
        items_.erase(Id(key));
        return {};
    }

    std::size_t size() const { return items_.size(); }

private:
    using ItemId = std::tuple<std::string, std::string, std::string, std::string>;

    // The same key rule as the desktop store: application and session without case.
    static ItemId Id(const platform::SecretKey& k)
    {
        return {k.maker, platform::UpperCase(k.application), k.version,
                platform::UpperCase(k.session)};
    }
    platform::SecretResult Check() const
    {
        if (!unavailableReason.empty())
            return {platform::SecretOutcome::Unavailable, unavailableReason};
        return {};
    }

    std::map<ItemId, std::string> items_;
};

} // namespace vek::test
