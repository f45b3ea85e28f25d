// GIO's headers first: they name struct members `signals`, which Qt's headers define away.
#include <gio/gio.h>

#include "platform/gnome_colour_scheme.h"

#include <cstring>

namespace tallisk {
namespace {

constexpr char schema_id[] = "org.gnome.desktop.interface";
constexpr char key[] = "color-scheme";

colour_scheme scheme_of(const char* value) {
    if (std::strcmp(value, "prefer-dark") == 0) return colour_scheme::dark;
    if (std::strcmp(value, "prefer-light") == 0) return colour_scheme::light;
    return colour_scheme::no_preference;
}

// GNOME or built on it ("ubuntu:GNOME"); elsewhere the setting is not the desktop's preference.
bool in_gnome_session() {
    const gchar* desktops = g_getenv("XDG_CURRENT_DESKTOP");
    if (desktops == nullptr) return false;
    gchar** names = g_strsplit(desktops, ":", -1);
    const bool gnome = g_strv_contains(names, "GNOME");
    g_strfreev(names);
    return gnome;
}

// Null unless the schema has the key (GNOME 42+); looked up first, as GSettings aborts on an
// unknown schema.
GSettings* open_settings() {
    if (!in_gnome_session()) return nullptr;
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) return nullptr;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schema_id, TRUE);
    if (schema == nullptr) return nullptr;
    const bool has_key = g_settings_schema_has_key(schema, key);
    g_settings_schema_unref(schema);
    return has_key ? g_settings_new(schema_id) : nullptr;
}

colour_scheme read(GSettings* settings) {
    if (settings == nullptr) return colour_scheme::no_preference;
    gchar* value = g_settings_get_string(settings, key);
    const colour_scheme scheme = scheme_of(value);
    g_free(value);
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
    watch_->handler = g_signal_connect(watch_->settings, "changed::color-scheme",
                                       G_CALLBACK(&watch::on_changed), watch_.get());
}

gnome_colour_scheme::~gnome_colour_scheme() {
    if (watch_->settings == nullptr) return;
    g_signal_handler_disconnect(watch_->settings, watch_->handler);
    g_object_unref(watch_->settings);
}

colour_scheme gnome_colour_scheme::current() const {
    return read(watch_->settings);
}

}  // namespace tallisk
