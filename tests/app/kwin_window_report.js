// A KWin script: tells what KWin knows of every window it manages, one line per property,
// "tallisk-window PID NAME VALUE", into KWin's output (console.log), then an end line.
// kwin_test.sh loads it over D-Bus and reads the lines of the program's process.
const windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
for (const window of windows) {
    const frame = window.frameGeometry;
    const properties = {
        caption: window.caption,
        desktop_file: window.desktopFileName,
        resource_class: window.resourceClass,
        // Only X11 windows, XWayland's included, carry an X window id.
        window_system: window.windowId ? "x11" : "wayland",
        resizable: window.resizeable,
        maximizable: window.maximizable,
        minimizable: window.minimizable,
        closeable: window.closeable,
        active: window.active,
        // KWin takes a Wayland window's icon from its desktop entry, through the icon theme.
        icon: String(window.icon).includes("QIcon(null)") ? "none" : "yes",
        frame: [frame.x, frame.y, frame.width, frame.height].join(" "),
    };
    for (const name in properties) {
        console.log("tallisk-window " + window.pid + " " + name + " " + properties[name]);
    }
}
console.log("tallisk-window-report-end");
