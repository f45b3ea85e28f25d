// Times what a long text in an operand field of the real main window costs the user: pasting
// it, one keystroke in that field, one keystroke in the other field, one blink of the caret,
// a repaint of the field with the whole text selected and shown while the field is away, and
// the process's resident memory after the paste and after Reset.
//
// Each timed step includes the repaint that it causes, as the event loop delivers it. The
// platform is offscreen unless QT_QPA_PLATFORM names another one (xcb under an X server).
//
// Usage: tallisk_field_bench [--benchmark_filter=...]
// The 50 and 100 MB rows hold up to 200 MB of text each; --benchmark_filter can leave them out.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QString>

#include "calculator/main_form.h"
#include "linefield/line_field.h"
#include "look/window_look.h"
#include "platform/system_desktop.h"

namespace {

struct window_under_test {
    tallisk::system_desktop desktop;
    tallisk::main_form window{desktop};
    // The operand fields, found once by the names the layout gives them.
    tallisk::line_field& a_textbox{*window.findChild<tallisk::line_field*>("a_textbox")};
    tallisk::line_field& b_textbox{*window.findChild<tallisk::line_field*>("b_textbox")};
};

window_under_test* current = nullptr;

tallisk::line_field& field_a() {
    return current->a_textbox;
}

tallisk::line_field& field_b() {
    return current->b_textbox;
}

// Digits, as a long number copied from elsewhere would bring them.
QString long_text(qsizetype length) {
    const QString pattern = QStringLiteral("1234567890");
    QString text;
    text.reserve(length);
    while (text.size() < length) text += pattern;
    text.truncate(length);
    return text;
}

// Delivers what the last step left queued, the repaint of the window included.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString& text = {}) {
    // The field claims its own keys (Ctrl+V among them) before the window's shortcuts see them.
    QKeyEvent override_event(QEvent::ShortcutOverride, key, modifiers, text);
    QApplication::sendEvent(&widget, &override_event);
    QKeyEvent press_event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &press_event);
    QKeyEvent release_event(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&widget, &release_event);
}

double resident_megabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0.0;
}

// Empties every field, as Reset does, and gives A the focus.
void reset_window() {
    current->window.reset_button_Click();
    field_a().setFocus();
    settle();
}

// A holds the text with the caret at its end and the focus.
void fill_a(qsizetype length) {
    reset_window();
    field_a().set_text_and_signal(long_text(length));
    field_a().setFocus();
    field_a().setCursorPosition(static_cast<int>(length));
    settle();
}

bool holds(const tallisk::line_field& field, qsizetype length) {
    return field.text() == long_text(length);
}

void paste(benchmark::State& state) {
    const qsizetype length = state.range(0);
    QGuiApplication::clipboard()->setText(long_text(length));
    double pasted_rss = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        reset_window();
        state.ResumeTiming();
        press(field_a(), Qt::Key_V, Qt::ControlModifier);
        settle();
        state.PauseTiming();
        if (!holds(field_a(), length)) state.SkipWithError("the paste did not arrive whole");
        pasted_rss = resident_megabytes();
        state.ResumeTiming();
    }
    reset_window();
    state.counters["rss_MB"] = pasted_rss;
    state.counters["rss_after_reset_MB"] = resident_megabytes();
}

void keystroke_in_field(benchmark::State& state) {
    const qsizetype length = state.range(0);
    fill_a(length);
    for (auto _ : state) {
        press(field_a(), Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        settle();
        state.PauseTiming();
        press(field_a(), Qt::Key_Backspace);
        settle();
        state.ResumeTiming();
    }
    if (!holds(field_a(), length)) state.SkipWithError("A does not hold its text");
    state.counters["rss_MB"] = resident_megabytes();
}

void keystroke_in_other_field(benchmark::State& state) {
    const qsizetype length = state.range(0);
    fill_a(length);
    field_b().setFocus();
    settle();
    for (auto _ : state) {
        press(field_b(), Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        settle();
        state.PauseTiming();
        press(field_b(), Qt::Key_Backspace);
        settle();
        state.ResumeTiming();
    }
    if (!holds(field_a(), length)) state.SkipWithError("A does not hold its text");
}

// The caret's blink repaints the caret's rectangle and nothing else.
void caret_blink(benchmark::State& state) {
    const qsizetype length = state.range(0);
    fill_a(length);
    const QRect caret = field_a().inputMethodQuery(Qt::ImCursorRectangle).toRect();
    for (auto _ : state) {
        field_a().update(caret);
        settle();
    }
}

// The whole field drawn with all of its text selected, focused or (argument 1) away, as when
// the window is uncovered.
void repaint_selected(benchmark::State& state) {
    const qsizetype length = state.range(0);
    fill_a(length);
    field_a().selectAll();
    if (state.range(1) != 0) field_b().setFocus();
    settle();
    for (auto _ : state) {
        field_a().update();
        settle();
    }
    if (field_a().selectionLength() != length) state.SkipWithError("the selection was lost");
}

void text_lengths(benchmark::internal::Benchmark* benchmark) {
    for (const int length :
         {10'000, 100'000, 1'000'000, 3'000'000, 10'000'000, 50'000'000, 100'000'000}) {
        benchmark->Arg(length);
    }
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

void text_lengths_focused_and_away(benchmark::internal::Benchmark* benchmark) {
    for (const int length :
         {10'000, 100'000, 1'000'000, 3'000'000, 10'000'000, 50'000'000, 100'000'000}) {
        benchmark->Args({length, 0})->Args({length, 1});
    }
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK(paste)->Apply(text_lengths);
BENCHMARK(keystroke_in_field)->Apply(text_lengths);
BENCHMARK(keystroke_in_other_field)->Apply(text_lengths);
BENCHMARK(caret_blink)->Apply(text_lengths);
BENCHMARK(repaint_selected)->Apply(text_lengths_focused_and_away);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    static int qt_argc = 1;
    static char* qt_argv[] = {argv[0], nullptr};
    QApplication application(qt_argc, qt_argv);
    tallisk::use_window_style();

    window_under_test window;
    current = &window;
    window.window.Form_Load();
    window.window.activateWindow();
    settle();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    current = nullptr;
    return 0;
}
