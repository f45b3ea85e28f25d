// The desktop's light or dark preference as the program reads it: the desktop portal's answer
// over GNOME's setting, at start and as the user switches.
//
// The test runs a session bus of its own, which knows only a fake portal (fake_portal.py, a
// separate process: the program's blocking read of a running portal would wait forever on a
// portal that answers from the program's own thread, and the bus can start a process on
// demand, as it starts the real portal). The bus's configuration is the test's own because the
// standard session configuration would start the machine's real portal. GNOME's setting lives
// in GSettings' memory backend; gsettings-desktop-schemas provides its schema.

// GIO's headers first: they name struct members `signals`, which Qt's headers define away.
#include <gio/gio.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "platform/desktop_colour_scheme.h"

using tallisk::colour_scheme;
using tallisk::desktop_colour_scheme;

namespace {

const QString portal_service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portal_path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString control_interface = QStringLiteral("org.tallisk.test.FakePortal");
constexpr char gnome_schema[] = "org.gnome.desktop.interface";

QString name_of(colour_scheme scheme) {
    switch (scheme) {
        case colour_scheme::dark:
            return QStringLiteral("dark");
        case colour_scheme::light:
            return QStringLiteral("light");
        case colour_scheme::no_preference:
            return QStringLiteral("no preference");
    }
    return QStringLiteral("(%1)").arg(int(scheme));
}

// The schemes that a spy on `changed` saw, in order.
QStringList seen(const QSignalSpy& spy) {
    QStringList names;
    for (const QList<QVariant>& emission : spy) {
        names.append(name_of(emission.constFirst().value<colour_scheme>()));
    }
    return names;
}

QDBusMessage call_bus(const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call);
}

QDBusMessage call_portal(const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(portal_service, portal_path, control_interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call);
}

bool portal_running() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(portal_service);
}

}  // namespace

class desktop_colour_scheme_test : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    QProcess bus_;
    GSettings* gnome_ = nullptr;
    bool gnome_seen_ = false;

    QString answer_file() const { return folder_.filePath(QStringLiteral("answer")); }
    QString service_file() const {
        return folder_.filePath(QStringLiteral("services/portal.service"));
    }

    // How the portal is there when the program starts: "running", "on demand" (the bus starts
    // it at the program's read), or "none" (the bus knows no portal). `answer` is the
    // fake_portal.py answer to Read.
    void set_up_portal(const QString& presence, const QString& answer) {
        QFile::remove(service_file());
        if (presence == QLatin1String("none")) return;
        QFile answer_out(answer_file());
        QVERIFY(answer_out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        answer_out.write(answer.toUtf8());
        answer_out.close();
        QFile service(service_file());
        QVERIFY(service.open(QIODevice::WriteOnly));
        service.write(
            QStringLiteral("[D-BUS Service]\nName=%1\nExec=/usr/bin/python3 \"%2\" \"%3\"\n")
                .arg(portal_service, QStringLiteral(FAKE_PORTAL), answer_file())
                .toUtf8());
        service.close();
        if (presence == QLatin1String("running")) start_portal();
    }

    void start_portal() {
        const QDBusMessage started =
            call_bus(QStringLiteral("StartServiceByName"), {portal_service, 0u});
        QVERIFY2(started.type() == QDBusMessage::ReplyMessage, qPrintable(started.errorMessage()));
        QVERIFY(portal_running());
    }

    // Sets GNOME's setting and waits until its watchers have been told.
    void set_gnome(const QString& value) {
        gchar* now = g_settings_get_string(gnome_, "color-scheme");
        const bool same = value == QString::fromUtf8(now);
        g_free(now);
        if (same) return;
        gnome_seen_ = false;
        QVERIFY(g_settings_set_string(gnome_, "color-scheme", value.toUtf8().constData()));
        QTRY_VERIFY(gnome_seen_);
    }

    // Returns once the program's read at its start has had its answer: the portal's, or the
    // bus's where no portal is there. The bus and the portal each answer one connection's
    // calls in order, so an answer to a later call of the test (on the program's connection)
    // comes after it; the posted events then deliver it.
    void wait_for_read_answer(const QString& presence) {
        if (presence == QLatin1String("none")) {
            QVERIFY(call_bus(QStringLiteral("GetId")).type() == QDBusMessage::ReplyMessage);
        } else {
            QTRY_VERIFY(call_portal(QStringLiteral("Reads")).arguments().value(0).toUInt() > 0);
        }
        QCoreApplication::sendPostedEvents();
    }

    static void gnome_changed(GSettings*, gchar*, gpointer self) {
        static_cast<desktop_colour_scheme_test*>(self)->gnome_seen_ = true;
    }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        QVERIFY(QDir(folder_.path()).mkpath(QStringLiteral("services")));
        const QString config = folder_.filePath(QStringLiteral("bus.conf"));
        QFile config_out(config);
        QVERIFY(config_out.open(QIODevice::WriteOnly));
        config_out.write(
            QStringLiteral("<busconfig><type>session</type>"
                           "<listen>unix:tmpdir=%1</listen><servicedir>%1/services</servicedir>"
                           "<policy context=\"default\"><allow send_destination=\"*\" "
                           "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                           "</policy></busconfig>\n")
                .arg(folder_.path())
                .toUtf8());
        config_out.close();

        bus_.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address")});
        QVERIFY2(bus_.waitForStarted(), qPrintable(bus_.errorString()));
        while (!bus_.canReadLine()) QVERIFY(bus_.waitForReadyRead());
        const QByteArray address = bus_.readLine().trimmed();
        // Before the first use of the session bus and of GSettings.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        qputenv("GSETTINGS_BACKEND", "memory");
        // GNOME's setting counts in GNOME's session only.
        qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), address.constData());

        GSettingsSchema* schema = g_settings_schema_source_lookup(
            g_settings_schema_source_get_default(), gnome_schema, TRUE);
        QVERIFY2(schema != nullptr, "GNOME's desktop schemas (gsettings-desktop-schemas)");
        g_settings_schema_unref(schema);
        gnome_ = g_settings_new(gnome_schema);
        g_free(g_settings_get_string(gnome_, "color-scheme"));
        g_signal_connect(gnome_, "changed::color-scheme", G_CALLBACK(&gnome_changed), this);
    }

    void cleanup() {
        if (portal_running()) {
            call_portal(QStringLiteral("Quit"));
            QTRY_VERIFY(!portal_running());
        }
        g_settings_reset(gnome_, "color-scheme");
    }

    void cleanupTestCase() {
        if (gnome_ != nullptr) g_object_unref(gnome_);
        bus_.terminate();
        bus_.waitForFinished();
    }

    void at_start_data() {
        QTest::addColumn<QString>("portal");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("gnome");
        QTest::addColumn<QString>("expected");

        QTest::newRow("portal dark") << "running"
                                     << "nested 1"
                                     << "default"
                                     << "dark";
        QTest::newRow("portal light") << "running"
                                      << "nested 2"
                                      << "default"
                                      << "light";
        QTest::newRow("portal no preference") << "running"
                                              << "nested 0"
                                              << "default"
                                              << "no preference";
        QTest::newRow("portal dark in one variant") << "running"
                                                    << "plain 1"
                                                    << "default"
                                                    << "dark";
        QTest::newRow("portal started on demand, dark") << "on demand"
                                                        << "nested 1"
                                                        << "default"
                                                        << "dark";
        QTest::newRow("portal started on demand, light in one variant") << "on demand"
                                                                        << "plain 2"
                                                                        << "default"
                                                                        << "light";
        QTest::newRow("no portal, GNOME prefers dark") << "none"
                                                       << ""
                                                       << "prefer-dark"
                                                       << "dark";
        QTest::newRow("no portal, GNOME default") << "none"
                                                  << ""
                                                  << "default"
                                                  << "no preference";
        QTest::newRow("no portal, GNOME prefers light") << "none"
                                                        << ""
                                                        << "prefer-light"
                                                        << "light";
        QTest::newRow("portal light over GNOME dark") << "running"
                                                      << "nested 2"
                                                      << "prefer-dark"
                                                      << "light";
        QTest::newRow("portal no preference over GNOME dark") << "running"
                                                              << "nested 0"
                                                              << "prefer-dark"
                                                              << "no preference";
        QTest::newRow("portal started on demand, dark over GNOME light") << "on demand"
                                                                         << "plain 1"
                                                                         << "prefer-light"
                                                                         << "dark";
        QTest::newRow("portal error, GNOME dark") << "running"
                                                  << "error org.freedesktop.portal.Error.NotFound"
                                                  << "prefer-dark"
                                                  << "dark";
        QTest::newRow("portal started on demand, error, GNOME light")
            << "on demand"
            << "error org.freedesktop.portal.Error.NotFound"
            << "prefer-light"
            << "light";
    }

    void at_start() {
        QFETCH(QString, portal);
        QFETCH(QString, answer);
        QFETCH(QString, gnome);
        QFETCH(QString, expected);
        set_up_portal(portal, answer);
        set_gnome(gnome);
        if (QTest::currentTestFailed()) return;

        desktop_colour_scheme scheme;
        QSignalSpy changed(&scheme, &desktop_colour_scheme::changed);
        // The first window's value, asked before any event is handled.
        if (portal != QLatin1String("on demand")) QCOMPARE(name_of(scheme.current()), expected);
        wait_for_read_answer(portal);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(name_of(scheme.current()), expected);
        // A read that was not answered at the start reports its answer where it differs from
        // GNOME's.
        const QString gnome_scheme = gnome == QLatin1String("prefer-dark")    ? "dark"
                                     : gnome == QLatin1String("prefer-light") ? "light"
                                                                              : "no preference";
        const QStringList reported =
            portal == QLatin1String("on demand") && expected != gnome_scheme ? QStringList{expected}
                                                                             : QStringList{};
        QCOMPARE(seen(changed), reported);
    }

    // GNOME's setting is the desktop's preference only in GNOME's session or one built on it.
    void gnome_session_data() {
        QTest::addColumn<QByteArray>("desktops");
        QTest::addColumn<QString>("expected");
        QTest::newRow("GNOME") << QByteArray("GNOME") << "dark";
        QTest::newRow("GNOME Flashback") << QByteArray("GNOME-Flashback:GNOME") << "dark";
        QTest::newRow("KDE") << QByteArray("KDE") << "no preference";
        QTest::newRow("Xfce") << QByteArray("XFCE") << "no preference";
        QTest::newRow("no desktop named") << QByteArray() << "no preference";
    }

    void gnome_session() {
        QFETCH(QByteArray, desktops);
        QFETCH(QString, expected);
        set_up_portal(QStringLiteral("none"), QString());
        set_gnome(QStringLiteral("prefer-dark"));
        if (QTest::currentTestFailed()) return;
        const QByteArray before = qgetenv("XDG_CURRENT_DESKTOP");
        if (desktops.isEmpty()) {
            qunsetenv("XDG_CURRENT_DESKTOP");
        } else {
            qputenv("XDG_CURRENT_DESKTOP", desktops);
        }
        // The session's desktop holds for the whole start, GNOME's setting being read only
        // once the portal has not answered.
        desktop_colour_scheme scheme;
        const QString seen = name_of(scheme.current());
        qputenv("XDG_CURRENT_DESKTOP", before);
        QCOMPARE(seen, expected);
    }

    // The portal's SettingChanged, each "NAMESPACE KEY VALUE". The last change of every row
    // switches the scheme, so that once it is seen every change before it has been handled.
    void portal_switch_data() {
        QTest::addColumn<QString>("portal");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("gnome");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("expected");

        const QString appearance = QStringLiteral("org.freedesktop.appearance color-scheme ");
        QTest::newRow("to dark and back")
            << "running"
            << "nested 2"
            << "default" << QStringList{appearance + "1", appearance + "2"}
            << QStringList{"dark", "light"};
        QTest::newRow("to no preference over GNOME dark")
            << "running"
            << "nested 2"
            << "prefer-dark" << QStringList{appearance + "0"} << QStringList{"no preference"};
        QTest::newRow("the same scheme again")
            << "running"
            << "nested 1"
            << "default" << QStringList{appearance + "1", appearance + "2"} << QStringList{"light"};
        QTest::newRow("portal started on demand")
            << "on demand"
            << "plain 1"
            << "prefer-light" << QStringList{appearance + "2", appearance + "0"}
            << QStringList{"light", "no preference"};
        QTest::newRow("portal started after the program")
            << "later"
            << "nested 2"
            << "default" << QStringList{appearance + "1"} << QStringList{"dark"};
        QTest::newRow("other settings")
            << "running"
            << "nested 2"
            << "default"
            << QStringList{"org.freedesktop.appearance accent-color 1",
                           "org.freedesktop.appearance contrast 1",
                           "org.gnome.desktop.interface color-scheme 1", appearance + "0"}
            << QStringList{"no preference"};
    }

    void portal_switch() {
        QFETCH(QString, portal);
        QFETCH(QString, answer);
        QFETCH(QString, gnome);
        QFETCH(QStringList, changes);
        QFETCH(QStringList, expected);
        set_up_portal(portal == QLatin1String("later") ? QStringLiteral("none") : portal, answer);
        set_gnome(gnome);
        if (QTest::currentTestFailed()) return;

        desktop_colour_scheme scheme;
        QSignalSpy changed(&scheme, &desktop_colour_scheme::changed);
        if (portal == QLatin1String("later")) {
            wait_for_read_answer(QStringLiteral("none"));
            set_up_portal(QStringLiteral("running"), answer);
        } else {
            wait_for_read_answer(portal);
        }
        if (QTest::currentTestFailed()) return;
        changed.clear();

        for (const QString& change : changes) {
            const QStringList parts = change.split(QLatin1Char(' '));
            const QDBusMessage sent =
                call_portal(QStringLiteral("Change"), {parts[0], parts[1], parts[2].toUInt()});
            QVERIFY2(sent.type() == QDBusMessage::ReplyMessage, qPrintable(sent.errorMessage()));
        }
        QTRY_VERIFY(!changed.isEmpty() && seen(changed).constLast() == expected.constLast());
        QCOMPARE(seen(changed), expected);
        QCOMPARE(name_of(scheme.current()), expected.constLast());
    }

    // GNOME's setting switched while the program runs.
    void gnome_switch_data() {
        QTest::addColumn<QString>("portal");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("no portal") << "none"
                                   << "" << QStringList{"prefer-dark", "prefer-light", "default"}
                                   << QStringList{"dark", "light", "no preference"};
        QTest::newRow("portal answered")
            << "running"
            << "nested 2" << QStringList{"prefer-dark", "prefer-light"} << QStringList{};
        QTest::newRow("portal started on demand answered")
            << "on demand"
            << "plain 1" << QStringList{"prefer-light"} << QStringList{};
        QTest::newRow("portal answered an error")
            << "running"
            << "error org.freedesktop.portal.Error.NotFound" << QStringList{"prefer-dark"}
            << QStringList{"dark"};
    }

    void gnome_switch() {
        QFETCH(QString, portal);
        QFETCH(QString, answer);
        QFETCH(QStringList, switches);
        QFETCH(QStringList, expected);
        set_up_portal(portal, answer);
        set_gnome(QStringLiteral("default"));
        if (QTest::currentTestFailed()) return;

        desktop_colour_scheme scheme;
        QSignalSpy changed(&scheme, &desktop_colour_scheme::changed);
        wait_for_read_answer(portal);
        if (QTest::currentTestFailed()) return;
        const colour_scheme before = scheme.current();
        changed.clear();

        for (const QString& value : switches) {
            set_gnome(value);
            if (QTest::currentTestFailed()) return;
        }
        QCOMPARE(seen(changed), expected);
        QCOMPARE(name_of(scheme.current()),
                 expected.isEmpty() ? name_of(before) : expected.constLast());
    }
};

QTEST_GUILESS_MAIN(desktop_colour_scheme_test)
#include "desktop_colour_scheme_test.moc"
