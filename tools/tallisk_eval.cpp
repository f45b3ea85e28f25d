// tallisk-eval: one answer line per input line OP<TAB>ARG1[<TAB>ARG2]: ok<TAB>TEXT or
// err<TAB>NUMBER (-1: unknown operation or wrong argument count). Only "\n" ends a line.
// `--separator ,` sets the decimal separator.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <span>
#include <string>
#include <string_view>

#include "compute/conversions.h"
#include "compute/operations.h"
#include "compute/run_time_error.h"

namespace {

using tallisk::binary_operation;
using tallisk::unary_function;

// Raises tallisk::run_time_error when the number model fails.
using evaluator = std::string (*)(std::span<const std::string_view> arguments,
                                  std::string_view separator);

template <binary_operation operation>
std::string evaluate_binary(std::span<const std::string_view> arguments,
                            std::string_view separator) {
    return tallisk::number_to_text(
        tallisk::apply_binary_operation(operation, arguments[0], arguments[1], separator),
        separator);
}

template <unary_function function>
std::string evaluate_unary(std::span<const std::string_view> arguments,
                           std::string_view separator) {
    return tallisk::number_to_text(tallisk::apply_unary_function(function, arguments[0], separator),
                                   separator);
}

std::string evaluate_is_numeric(std::span<const std::string_view> arguments,
                                std::string_view separator) {
    return tallisk::is_numeric_text(arguments[0], separator) ? "true" : "false";
}

std::string evaluate_to_decimal(std::span<const std::string_view> arguments,
                                std::string_view separator) {
    return tallisk::number_to_text(tallisk::text_to_decimal(arguments[0], separator), separator);
}

std::string evaluate_to_double(std::span<const std::string_view> arguments,
                               std::string_view separator) {
    return tallisk::number_to_text(tallisk::text_to_double(arguments[0], separator), separator);
}

struct operation_entry {
    std::string_view name;
    std::size_t argument_count;
    evaluator evaluate;
};

constexpr std::array operation_table{
    operation_entry{"add", 2, &evaluate_binary<binary_operation::add>},
    operation_entry{"subtract", 2, &evaluate_binary<binary_operation::subtract>},
    operation_entry{"multiply", 2, &evaluate_binary<binary_operation::multiply>},
    operation_entry{"divide", 2, &evaluate_binary<binary_operation::divide>},
    operation_entry{"power", 2, &evaluate_binary<binary_operation::power>},
    operation_entry{"and", 2, &evaluate_binary<binary_operation::bit_and>},
    operation_entry{"or", 2, &evaluate_binary<binary_operation::bit_or>},
    operation_entry{"xor", 2, &evaluate_binary<binary_operation::bit_xor>},
    operation_entry{"negate", 1, &evaluate_unary<unary_function::change_sign>},
    operation_entry{"square", 1, &evaluate_unary<unary_function::square>},
    operation_entry{"cube", 1, &evaluate_unary<unary_function::cube>},
    operation_entry{"root_double", 1, &evaluate_unary<unary_function::square_root>},
    operation_entry{"root_decimal", 1, &evaluate_unary<unary_function::decimal_square_root>},
    operation_entry{"sin", 1, &evaluate_unary<unary_function::sine>},
    operation_entry{"cos", 1, &evaluate_unary<unary_function::cosine>},
    operation_entry{"tan", 1, &evaluate_unary<unary_function::tangent>},
    operation_entry{"is_numeric", 1, &evaluate_is_numeric},
    operation_entry{"to_decimal", 1, &evaluate_to_decimal},
    operation_entry{"to_double", 1, &evaluate_to_double},
};

const operation_entry* find_operation(std::string_view name) {
    for (const operation_entry& entry : operation_table) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

constexpr std::int32_t request_error = -1;
// The name and the arguments.
constexpr std::size_t most_fields = [] {
    std::size_t most = 0;
    for (const operation_entry& entry : operation_table)
        most = std::max(most, entry.argument_count + 1);
    return most;
}();

void append_error(std::string& answers, std::int32_t number) {
    std::array<char, 16> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    answers += "err\t";
    answers.append(digits.data(), end);
    answers += '\n';
}

// Appends the answer to one line (without its "\n") to `answers`.
void answer_line(std::string_view line, std::string_view separator, std::string& answers) {
    // One spare field, so a surplus argument is noticed.
    std::array<std::string_view, most_fields + 1> fields;
    std::size_t field_count = 0;
    std::size_t start = 0;
    while (field_count < fields.size()) {
        const std::size_t tab = line.find('\t', start);
        fields[field_count++] = line.substr(start, tab - start);
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }

    const operation_entry* entry = find_operation(fields[0]);
    if (entry == nullptr || field_count != entry->argument_count + 1) {
        append_error(answers, request_error);
        return;
    }
    try {
        const std::string text =
            entry->evaluate(std::span(fields).subspan(1, entry->argument_count), separator);
        answers += "ok\t";
        answers += text;
        answers += '\n';
    } catch (const tallisk::run_time_error& error) {
        append_error(answers, error.number());
    }
}

bool write_all(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

int usage() {
    std::fputs("usage: tallisk-eval [--separator TEXT] < lines\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string separator = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--separator" && i + 1 < argc) {
            separator = argv[++i];
        } else {
            return usage();
        }
    }

    try {
        // Answered chunk by chunk, so long inputs stream and interactive lines answer at once.
        std::string pending;
        std::string answers;
        std::array<char, 1 << 16> chunk;
        std::size_t searched = 0;  // bytes of `pending` already known to hold no "\n"
        for (;;) {
            const ssize_t got = ::read(STDIN_FILENO, chunk.data(), chunk.size());
            if (got < 0) {
                if (errno == EINTR) continue;
                std::fprintf(stderr, "tallisk-eval: cannot read input: %s\n", std::strerror(errno));
                return 1;
            }
            if (got == 0) break;
            pending.append(chunk.data(), static_cast<std::size_t>(got));

            std::size_t line_start = 0;
            for (std::size_t end; (end = pending.find('\n', searched)) != std::string::npos;) {
                answer_line(std::string_view(pending).substr(line_start, end - line_start),
                            separator, answers);
                line_start = end + 1;
                searched = line_start;
            }
            pending.erase(0, line_start);
            searched = pending.size();

            if (!write_all(answers)) return 1;
            answers.clear();
        }
        // A last line without its "\n" still gets an answer.
        if (!pending.empty()) answer_line(pending, separator, answers);
        if (!write_all(answers)) return 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tallisk-eval: %s\n", failure.what());
        return 1;
    }
    return 0;
}
