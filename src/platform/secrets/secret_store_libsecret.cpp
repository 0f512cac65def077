// The Secret Service backend of the secret store, through libsecret's synchronous calls.
#include "platform/secrets/secret_store.h"
#include "platform/text/text.h"

#include <cstdlib>
#include <libsecret/secret.h>
#include <string>
#include <sys/stat.h>

namespace vek::platform {

namespace {

// Items of the suite, one per (maker, application, version, session).
const SecretSchema* PasswordSchema()
{
    // The four string attributes are the lookup key; every call below passes all four, in this
    // order, and ends the list with a null. The null-named entry closes the schema's attribute
    // list. The function-local static is built once, on the first call.
    static const SecretSchema schema = {
        "com.orvalent.vek.LogonPassword",
        SECRET_SCHEMA_NONE,
        {
            {"maker", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"version", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"session", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &schema;
}

// Attribute values as the service sees them.
struct Attributes {
    // Application and session go through UpperCase, while maker and version are kept as given.
    // Store, Lookup and Erase all build their attribute values here, so an item written under one
    // key is found again under the same key.
    explicit Attributes(const SecretKey& key)
        : maker(key.maker), application(UpperCase(key.application)), version(key.version),
          session(UpperCase(key.session))
    {}
    // These strings live as long as the Attributes object. That keeps the c_str() pointers handed
    // to libsecret valid for the whole synchronous call.
    std::string maker, application, version, session;
};

// Frees the GError on every return path. This happens after FromError has already copied the
// message into its result.
struct ErrorHolder {
    GError* error = nullptr;
    ~ErrorHolder()
    {
        if (error)
            g_error_free(error);
    }
};

// A session bus to talk to: named in the environment, or the per-user bus socket.
bool HaveSessionBus()
{
    // A non-empty DBUS_SESSION_BUS_ADDRESS counts as a bus without any check that it can be
    // reached. Otherwise "bus" under XDG_RUNTIME_DIR must exist and be a socket.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    return runtime && *runtime && ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 &&
           S_ISSOCK(st.st_mode);
}

// Reads the error's domain, code and message, so it must not be null. Every G_IO_ERROR code counts
// as Unavailable, whatever the code.
SecretResult FromError(const GError* error)
{
    // A bus without a secret service, or no bus at all, means passwords cannot be remembered
    // here; anything else is a failure of the service itself.
    const bool noService =
        (error->domain == G_DBUS_ERROR && (error->code == G_DBUS_ERROR_SERVICE_UNKNOWN ||
                                           error->code == G_DBUS_ERROR_NAME_HAS_NO_OWNER ||
                                           error->code == G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND ||
                                           error->code == G_DBUS_ERROR_NOT_SUPPORTED)) ||
        error->domain == G_IO_ERROR;
    if (noService)
        return {SecretOutcome::Unavailable,
                std::string("No desktop secret service is available: ") + error->message};
    return {SecretOutcome::Failed,
            std::string("The desktop secret service failed: ") + error->message};
}

// Returned by each method before any libsecret call when HaveSessionBus finds no bus.
SecretResult NoBus()
{
    return {SecretOutcome::Unavailable,
            "No desktop secret service is available: there is no session bus "
            "(DBUS_SESSION_BUS_ADDRESS is not set)."};
}

// Each method checks for a session bus first and returns an empty SecretResult{} on success.
// Libsecret errors are mapped through FromError.
class DesktopSecretStore final : public SecretStore {
public:
    SecretResult Availability() override
    {
        if (!HaveSessionBus())
            return NoBus();
        ErrorHolder e;
        // The proxy reference obtained here is released below with g_object_unref, before the
        // result is judged, so both outcomes release it.
        SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &e.error);
        if (!service)
            return FromError(e.error);
        // Getting the proxy does not start or reach the service; listing collections does.
        const gboolean loaded = secret_service_load_collections_sync(service, nullptr, &e.error);
        g_object_unref(service);
        return loaded ? SecretResult{} : FromError(e.error);
    }

    SecretResult Store(const SecretKey& key, std::string_view password) override
    {
        if (!HaveSessionBus())
            return NoBus();
        const Attributes a(key);
        // The label is built from the key fields as given, not from the upper-cased attribute
        // values.
        const std::string label = key.maker + " " + key.application + " " + key.version +
                                  ": logon password of session " + key.session;
        // libsecret takes a NUL-terminated text, so the copy passes through a wiped buffer.
        const SecretString copy(password);
        ErrorHolder e;
        // Stores into the default collection. Libsecret replaces the secret of an item whose
        // attributes already match, so storing twice for one key leaves one item.
        const gboolean stored = secret_password_store_sync(
            PasswordSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), copy.View().data(), nullptr,
            &e.error, "maker", a.maker.c_str(), "application", a.application.c_str(), "version",
            a.version.c_str(), "session", a.session.c_str(), nullptr);
        return stored ? SecretResult{} : FromError(e.error);
    }

    SecretResult Lookup(const SecretKey& key, SecretString& password) override
    {
        // Cleared first, so that every outcome other than success leaves the caller with an empty
        // password.
        password.Clear();
        if (!HaveSessionBus())
            return NoBus();
        const Attributes a(key);
        ErrorHolder e;
        gchar* found = secret_password_lookup_sync(
            PasswordSchema(), nullptr, &e.error, "maker", a.maker.c_str(), "application",
            a.application.c_str(), "version", a.version.c_str(), "session", a.session.c_str(),
            nullptr);
        // Libsecret returns null both when nothing matches and when the call fails. The error is
        // therefore checked first, and NotFound is reported only when no error was set.
        if (e.error)
            return FromError(e.error);
        if (!found)
            return {SecretOutcome::NotFound, "No password is stored for this session."};
        // Assign copies into a fresh buffer of its own before libsecret's string is freed.
        password.Assign(found);
        secret_password_free(found); // wipes libsecret's copy
        return {};
    }

    SecretResult Erase(const SecretKey& key) override
    {
        if (!HaveSessionBus())
            return NoBus();
        const Attributes a(key);
        ErrorHolder e;
        // The gboolean result is ignored, so erasing an item that does not exist counts as
        // success. Only a set error is reported.
        secret_password_clear_sync(PasswordSchema(), nullptr, &e.error, "maker", a.maker.c_str(),
                                   "application", a.application.c_str(), "version",
                                   a.version.c_str(), "session", a.session.c_str(), nullptr);
        return e.error ? FromError(e.error) : SecretResult{};
    }
};

} // namespace

// The class is local to this file, so this factory is the only way other code obtains one.
std::unique_ptr<SecretStore> MakeDesktopSecretStore()
{
    return std::make_unique<DesktopSecretStore>();
}

} // namespace vek::platform
