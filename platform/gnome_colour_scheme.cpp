// GIO's headers first: they name struct members `signals`, which Qt's headers define away.
#include <gio/gio.h>

#include "platform/gnome_colour_scheme.h"

#include "library_symbols.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace tallisk {
namespace {

constexpr char schema_id[] = "org.gnome.desktop.interface";
constexpr char key[] = "color-scheme";

// GIO, opened only in a GNOME session: elsewhere, linking it would cost every start the
// mapping and relocation of GIO and the seven libraries it pulls in.
struct gio_functions {
    decltype(&g_settings_schema_source_get_default) schema_source_get_default;
    decltype(&g_settings_schema_source_lookup) schema_source_lookup;
    decltype(&g_settings_schema_has_key) schema_has_key;
    decltype(&g_settings_schema_unref) schema_unref;
    decltype(&g_settings_new) settings_new;
    decltype(&g_settings_get_string) settings_get_string;
    decltype(&g_free) free;
    decltype(&g_signal_connect_data) signal_connect_data;
    decltype(&g_signal_handler_disconnect) signal_handler_disconnect;
    decltype(&g_object_unref) object_unref;
};

// Null where GIO is missing; opened once and never closed, as GObject types cannot be unloaded.
const gio_functions* gio() {
    static const gio_functions* const loaded = []() -> const gio_functions* {
        void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return nullptr;
        static gio_functions functions;
        const bool complete =
            find_symbol(library, "g_settings_schema_source_get_default",
                        functions.schema_source_get_default) &&
            find_symbol(library, "g_settings_schema_source_lookup",
                        functions.schema_source_lookup) &&
            find_symbol(library, "g_settings_schema_has_key", functions.schema_has_key) &&
            find_symbol(library, "g_settings_schema_unref", functions.schema_unref) &&
            find_symbol(library, "g_settings_new", functions.settings_new) &&
            find_symbol(library, "g_settings_get_string", functions.settings_get_string) &&
            find_symbol(library, "g_free", functions.free) &&
            find_symbol(library, "g_signal_connect_data", functions.signal_connect_data) &&
            find_symbol(library, "g_signal_handler_disconnect",
                        functions.signal_handler_disconnect) &&
            find_symbol(library, "g_object_unref", functions.object_unref);
        return complete ? &functions : nullptr;
    }();
    return loaded;
}

colour_scheme scheme_of(const char* value) {
    if (std::strcmp(value, "prefer-dark") == 0) return colour_scheme::dark;
    if (std::strcmp(value, "prefer-light") == 0) return colour_scheme::light;
    return colour_scheme::no_preference;
}

// GNOME or built on it ("ubuntu:GNOME"); elsewhere the setting is not the desktop's preference.
bool in_gnome_session() {
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    if (desktops == nullptr) return false;
    std::string_view rest = desktops;
    while (true) {
        const std::size_t colon = rest.find(':');
        if (rest.substr(0, colon) == "GNOME") return true;
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

// Null unless the schema has the key (GNOME 42+); looked up first, as GSettings aborts on an
// unknown schema.
GSettings* open_settings() {
    if (!in_gnome_session()) return nullptr;
    const gio_functions* g = gio();
    if (g == nullptr) return nullptr;
    GSettingsSchemaSource* source = g->schema_source_get_default();
    if (source == nullptr) return nullptr;
    GSettingsSchema* schema = g->schema_source_lookup(source, schema_id, TRUE);
    if (schema == nullptr) return nullptr;
    const bool has_key = g->schema_has_key(schema, key);
    g->schema_unref(schema);
    return has_key ? g->settings_new(schema_id) : nullptr;
}

// Only called with settings, which exist only once GIO is open.
colour_scheme read(GSettings* settings) {
    if (settings == nullptr) return colour_scheme::no_preference;
    gchar* value = gio()->settings_get_string(settings, key);
    const colour_scheme scheme = scheme_of(value);
    gio()->free(value);
    return scheme;
}

}  // namespace

struct gnome_colour_scheme::watch {
    std::function<void(colour_scheme)> changed;
    GSettings* settings = open_settings();
    gulong handler = 0;

    static void on_changed(GSettings* settings, gchar*, gpointer self) {
        static_cast<watch*>(self)->changed(read(settings));
    }
};

gnome_colour_scheme::gnome_colour_scheme(std::function<void(colour_scheme)> changed)
    : watch_(std::make_unique<watch>()) {
    watch_->changed = std::move(changed);
    if (watch_->settings == nullptr) return;
    // GSettings reports a change only for a key read before; the main loop delivers it.
    read(watch_->settings);
    watch_->handler = gio()->signal_connect_data(watch_->settings, "changed::color-scheme",
                                                 G_CALLBACK(&watch::on_changed), watch_.get(),
                                                 nullptr, GConnectFlags(0));
}

gnome_colour_scheme::~gnome_colour_scheme() {
    if (watch_->settings == nullptr) return;
    gio()->signal_handler_disconnect(watch_->settings, watch_->handler);
    gio()->object_unref(watch_->settings);
}

colour_scheme gnome_colour_scheme::current() const {
    return read(watch_->settings);
}

}  // namespace tallisk
