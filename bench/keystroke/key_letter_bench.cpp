// Times what a key costs when it is claimed for its turn: the key combinations Qt's key mapper
// offers for it, and, for an Alt chord whose own layout group has no letter on its key, the
// read of the X server's keymap that finds the key's letter in the Latin group.
//
// Needs an X server whose layouts put no letter on W in the first group, for example:
//   xvfb-run -a sh -c 'setxkbmap -layout il,us && build/default/bench/tallisk_key_letter_bench'
#include <benchmark/benchmark.h>

#include <QtGui/private/qkeymapper_p.h>
#include <QGuiApplication>
#include <QKeyEvent>

#include "platform/physical_key_letter.h"

namespace {

constexpr quint32 w_key = 25;  // the evdev keycode of the key that carries W on a US keyboard

void key_mapper_combinations(benchmark::State& state) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Apostrophe, Qt::AltModifier, w_key, 0x27, 0x8,
                  QStringLiteral("'"));
    for (auto _ : state) benchmark::DoNotOptimize(QKeyMapper::possibleKeys(&key));
}
BENCHMARK(key_mapper_combinations);

void latin_letter_of_the_w_key(benchmark::State& state) {
    if (tallisk::latin_letter_of_physical_key(w_key) != Qt::Key_W) {
        state.SkipWithError("no W in a Latin group of this keymap");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(tallisk::latin_letter_of_physical_key(w_key));
}
BENCHMARK(latin_letter_of_the_w_key)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    int qt_argc = 1;
    QGuiApplication application(qt_argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
